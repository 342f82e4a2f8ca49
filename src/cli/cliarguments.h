#pragma once

#include "crawl/scan/runsettings.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <atomic>

class QIODevice;

// What the command line asks for.
struct CliRequest
{
    RunSettings run;
    struct Output
    {
        QString path;
        QString format; // txt, csv, xls, json, junit or markdown
    };
    QList<Output> outputs; // one file each
    QString format;        // --format: the format of every output; empty: each by its extension
    QChar separator;
    QString errorsPath;
    bool showHelp = false;
    bool showVersion = false;
    bool quiet = false; // no progress, no summary
};

namespace CliArguments {

QString usageText();
// Parses the arguments (without the program name). Reads --input from the file or `standardInput`
// (at most 64 MiB and 100 000 lines of 64 KiB; a wait for it ends when `running` falls).
// Returns false with `error` set for a usage error.
bool parse(const QStringList &arguments, QIODevice *standardInput, CliRequest *request, QString *error,
           const std::atomic<bool> *running = nullptr);

} // namespace CliArguments

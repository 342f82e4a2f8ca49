#pragma once

#include <QStringList>
#include <atomic>

class QIODevice;
class QTextStream;

// The whole command-line program, with replaceable streams so tests run it in-process.
struct CliStreams
{
    QTextStream &out;
    QTextStream &err;
    QIODevice *in = nullptr;
    bool errIsTerminal = false;
    bool colour = false; // status lines in colour: standard output is a terminal and NO_COLOR is not set
};

namespace CliRun {
// Returns the exit status. `running` is the stop flag; clearing it stops the walk after the current row.
int run(const QStringList &arguments, CliStreams &streams, std::atomic<bool> &running);
} // namespace CliRun

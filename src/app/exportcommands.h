#pragma once

#include "app/appservices.h"

#include <QString>
#include <QStringList>

class ResultsModel;

// Export to TXT, CSV and XLS: each asks for a file name (each format remembers its own last one, and a
// name with another format's suffix gets its own added, so no format is written under another's name) and writes
// the whole list; a failure is shown in a box. Export Again repeats the last format used.
class ExportCommands
{
public:
    // The CSV and XLS cells are separated by the system's list separator.
    ExportCommands(ResultsModel &model, const AppServices &services, QWidget *window);

    void exportTxt();
    void exportCsv();
    void exportXls();
    // The last format used again (its dialog still asks for the name); false when none was used yet.
    bool exportAgain();

private:
    enum class Format { None, Txt, Csv, Xls };
    QString askFileName(const QString &suffix, const QString &filter, QString &lastName);
    void writeLines(const QStringList &lines, const QString &path);

    ResultsModel &m_model;
    AppServices m_services;
    QWidget *m_window;
    QChar m_separator;
    QString m_lastTxtName;
    QString m_lastCsvName;
    QString m_lastXlsName;
    Format m_lastFormat = Format::None;
};

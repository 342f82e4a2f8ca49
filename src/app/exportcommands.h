#pragma once

#include "app/appservices.h"

#include <QString>
#include <QStringList>

class ResultsModel;

// Export to TXT, CSV and XLS: each asks for a file name (TXT remembers its own last name, CSV and XLS
// share one) and writes the whole list; a failure is shown in a box.
class ExportCommands
{
public:
    // The CSV and XLS cells are separated by the system's list separator.
    ExportCommands(ResultsModel &model, const AppServices &services, QWidget *window);

    void exportTxt();
    void exportCsv();
    void exportXls();

private:
    QString askFileName(const QString &suffix, const QString &filter, QString &lastName);
    void writeLines(const QStringList &lines, const QString &path);

    ResultsModel &m_model;
    AppServices m_services;
    QWidget *m_window;
    QChar m_separator;
    QString m_lastTxtName;
    QString m_lastTableName;
};

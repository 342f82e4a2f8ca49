/*
 * Runs the three export commands on the results model's rows along one path: record the format for
 * Export Again, ask the app services for a path, build the lines with TextExport, write them, and
 * show any failure in an error box. Each format keeps its own last file name. XLS is built from
 * the same quoted CSV lines and the system list separator.
 */
#include "app/exportcommands.h"

#include "app/apptexts.h"
#include "app/resultsmodel.h"
#include "export/textexport.h"
#include "export/xlsexport.h"
#include "platform/error.h"
#include "platform/listseparator.h"

namespace {
constexpr QChar kQuote = u'"';
}

ExportCommands::ExportCommands(ResultsModel &model, const AppServices &services, QWidget *window)
    : m_model(model), m_services(services), m_window(window), m_separator(ListSeparator::system())
{
}

QString ExportCommands::askFileName(const QString &suffix, const QString &filter, QString &lastName)
{
    QString path = m_services.saveFileName(m_window, suffix, filter, lastName);
    if (path.isEmpty())
        return path;
    // a name that carries another export format's suffix gets this one's: "list.csv" chosen for a
    // spreadsheet becomes "list.csv.xls"; any other name is the user's choice
    for (const char *other : {"txt", "csv", "xls"}) {
        if (QLatin1String(other) != suffix && path.endsWith(u'.' + QLatin1String(other), Qt::CaseInsensitive)) {
            path += u'.' + suffix;
            break;
        }
    }
    lastName = path;
    return path;
}

void ExportCommands::writeLines(const QStringList &lines, const QString &path)
{
    QString error;
    if (!TextExport::writeFile(path, lines, &error))
        m_services.errorBox(m_window, defaultErrorText(error), AppTexts::Title);
}

void ExportCommands::exportTxt()
{
    // This is recorded before the dialog, so Export Again repeats this format even when the user
    // cancels the name dialog.
    m_lastFormat = Format::Txt;
    const QString path = askFileName(QStringLiteral("txt"), AppTexts::TextFileFilter, m_lastTxtName);
    if (!path.isEmpty())
        writeLines(TextExport::txtLines(m_model.rows()), path);
}

void ExportCommands::exportCsv()
{
    m_lastFormat = Format::Csv;
    const QString path = askFileName(QStringLiteral("csv"), AppTexts::CsvFileFilter, m_lastCsvName);
    if (!path.isEmpty())
        writeLines(TextExport::csvLines(m_model.rows(), m_separator, kQuote), path);
}

void ExportCommands::exportXls()
{
    m_lastFormat = Format::Xls;
    const QString path = askFileName(QStringLiteral("xls"), AppTexts::XlsFileFilter, m_lastXlsName);
    if (path.isEmpty())
        return;
    try {
        // A non-empty returned note is shown in an error box even though nothing was thrown.
        const QString note = XlsExport::SaveAsXLS(TextExport::csvLines(m_model.rows(), m_separator, kQuote), m_separator, path);
        if (!note.isEmpty())
            m_services.errorBox(m_window, note, AppTexts::Title);
    } catch (const OrvantaError &e) {
        m_services.errorBox(m_window, defaultErrorText(e.message()), AppTexts::Title);
    }
}

bool ExportCommands::exportAgain()
{
    switch (m_lastFormat) {
    case Format::Txt:
        exportTxt();
        return true;
    case Format::Csv:
        exportCsv();
        return true;
    case Format::Xls:
        exportXls();
        return true;
    case Format::None:
        break;
    }
    // Only Format::None gets here, when no export has been started since these commands were
    // created.
    return false;
}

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
    const QString path = m_services.saveFileName(m_window, suffix, filter, lastName);
    if (!path.isEmpty())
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
    const QString path = askFileName(QStringLiteral("txt"), AppTexts::TextFileFilter, m_lastTxtName);
    if (!path.isEmpty())
        writeLines(TextExport::txtLines(m_model.rows()), path);
}

void ExportCommands::exportCsv()
{
    const QString path = askFileName(QStringLiteral("csv"), AppTexts::CsvFileFilter, m_lastTableName);
    if (!path.isEmpty())
        writeLines(TextExport::csvLines(m_model.rows(), m_separator, kQuote), path);
}

void ExportCommands::exportXls()
{
    const QString path = askFileName(QStringLiteral("xls"), AppTexts::XlsFileFilter, m_lastTableName);
    if (path.isEmpty())
        return;
    try {
        const QString note = XlsExport::SaveAsXLS(TextExport::csvLines(m_model.rows(), m_separator, kQuote), m_separator, path);
        if (!note.isEmpty())
            m_services.errorBox(m_window, note, AppTexts::Title);
    } catch (const OrvantaError &e) {
        m_services.errorBox(m_window, defaultErrorText(e.message()), AppTexts::Title);
    }
}

/*
 * Turns delimited text lines into a spreadsheet. SplitDelimited breaks each line into fields.
 * SaveAsXLS drives a spreadsheet application through a new workbook and its first worksheet,
 * writes each field into a cell, and saves the sheet. The application comes from the given
 * factory, or from createSpreadsheetApplication when none is given. Texts that are too long and
 * columns past the limit are counted for a note to the user rather than refused.
 */
#include "export/xlsexport.h"

#include "export/biffworkbook.h"
#include "export/spreadsheet.h"
#include "platform/error.h"

namespace XlsExport {

QStringList SplitDelimited(QChar separator, const QString &line)
{
    QStringList fields;
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n) {
        QString field;
        // A quoted field runs to the next lone quote, or to the end of the line when none comes.
        // Text after the closing quote is not added to this field and starts the next one, so
        // "\"a\"b,c" gives "a", "b", "c".
        if (line.at(i) == u'"') {
            ++i;
            while (i < n) {
                if (line.at(i) == u'"') {
                    if (i + 1 < n && line.at(i + 1) == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i; // the closing quote
                    break;
                }
                field += line.at(i++);
            }
        } else {
            // An unquoted field runs up to the next separator, or to the end of the line. With ','
            // the line "a,b" gives "a", and i stops on the comma.
            const qsizetype end = line.indexOf(separator, i);
            const qsizetype stop = end < 0 ? n : end;
            field = line.mid(i, stop - i);
            i = stop;
        }
        fields.append(field);
        // "x," gives "x" and then "", and "," gives "" and "". An empty line never enters the
        // loop, so it has no fields.
        if (i < n && line.at(i) == separator) {
            ++i;
            if (i == n)
                fields.append(QString()); // a separator at the very end opens one more, empty field
        }
    }
    return fields;
}

QString SaveAsXLS(const QStringList &lines, QChar separator, const QString &fileName, const ApplicationFactory &factory,
                  const std::atomic<bool> *running)
{
    std::shared_ptr<SpreadsheetApplication> application =
        factory ? factory(QStringLiteral("Excel.Application")) : createSpreadsheetApplication(QStringLiteral("Excel.Application"));
    std::shared_ptr<SpreadsheetWorkbook> workbook;
    std::shared_ptr<SpreadsheetWorksheet> worksheet;
    qint64 cut = 0, dropped = 0;
    try {
        workbook = application->WorkBooksAdd();
        worksheet = workbook->WorksheetsItem(1);
        worksheet->Activate();
        worksheet->Select();
        // Rows and columns are 1-based to match cells(i, j). Inside the loop the run flag is
        // sampled only on every 1024th row, where (i & 1023) == 0.
        for (qint64 i = 1; i <= lines.size(); ++i) {
            // a stop request ends the export before anything is saved: the previous file stays
            if (running && (i & 1023) == 0 && !running->load())
                throw OrvantaError(QStringLiteral("The export to \"%1\" was stopped.").arg(fileName));
            const QStringList fields = SplitDelimited(separator, lines.at(i - 1));
            for (qint64 j = 1; j <= fields.size(); ++j) {
                const QString &text = fields.at(j - 1);
                // The full text is still passed to setFormula. The count only feeds the note
                // returned at the end.
                if (text.size() > BiffWorkbook::kMaxText)
                    ++cut;
                if (j > BiffWorkbook::kColumns)
                    ++dropped;
                worksheet->cells(i, j).setFormula(text);
            }
        }
        // This covers a stop after the last sampled row; for example, a 500-line export never
        // reaches i = 1024 inside the loop.
        if (running && !running->load())
            throw OrvantaError(QStringLiteral("The export to \"%1\" was stopped.").arg(fileName));
        worksheet->SaveAs(fileName, 1, QString(), QString(), false, false);
    } catch (...) {
        if (workbook)
            workbook->Close();
        throw;
    }
    // The workbook is closed and then released along with the worksheet and the application, in
    // the reverse order of their creation.
    workbook->Close();
    worksheet.reset();
    workbook.reset();
    application.reset();

    // Both notes are joined by a newline; the result is empty when nothing was cut or dropped.
    QStringList notes;
    if (cut)
        notes.append(QStringLiteral("%1 cell texts were longer than 32767 characters and were cut.").arg(cut));
    if (dropped)
        notes.append(QStringLiteral("%1 cells beyond column 256 were left out.").arg(dropped));
    return notes.join(u'\n');
}

} // namespace XlsExport

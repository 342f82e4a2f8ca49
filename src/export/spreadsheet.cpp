/*
 * Serves the spreadsheet object model from an in-memory BIFF8 workbook.
 * createSpreadsheetApplication() accepts only "Excel.Application", each WorkBooksAdd() makes a
 * fresh book, and WorksheetsItem(1) returns worksheet objects that share it. A cell's setFormula()
 * reaches writeFormula(), which stores the text at 0-based coordinates, and SaveAs writes the
 * whole .xls.
 */
#include "export/spreadsheet.h"

#include "export/biffworkbook.h"
#include "platform/atomicfile.h"

void SpreadsheetCell::setFormula(const QString &text)
{
    m_sheet.writeFormula(m_row, m_column, text);
}

namespace {

// The workbook's state, shared by its worksheet: cells go into a BIFF8 writer; SaveAs writes the file
// through a temporary file, so a failed save leaves an existing file whole.
struct BiffBook
{
    BiffWorkbook cells;
    bool closed = false;
};

class BiffWorksheet : public SpreadsheetWorksheet
{
public:
    explicit BiffWorksheet(std::shared_ptr<BiffBook> book) : m_book(std::move(book)) {}
    // Activating and selecting have no effect, as the book has a single worksheet.
    void Activate() override {}
    void Select() override {}
    void writeFormula(qint64 row, qint64 column, const QString &text) override
    {
        if (m_book->closed)
            throw OrvantaError(QStringLiteral("The workbook is closed."));
        if (row < 1 || column < 1)
            throw OrvantaError(QStringLiteral("Cell (%1, %2) does not exist.").arg(row).arg(column));
        // Cell (1, 1) becomes (0, 0); setCell drops a column past 256 without raising an error.
        m_book->cells.setCell(row - 1, column - 1, text); // always text, never evaluated
    }
    // The format and password arguments are ignored; a failed write throws the error text that
    // AtomicFile::write reported.
    void SaveAs(const QString &fileName, int, const QString &, const QString &, bool, bool) override
    {
        QString error;
        if (!AtomicFile::write(fileName, m_book->cells.file(), &error))
            throw OrvantaError(error);
    }

private:
    std::shared_ptr<BiffBook> m_book;
};

class BiffWorkbookObject : public SpreadsheetWorkbook
{
public:
    std::shared_ptr<SpreadsheetWorksheet> WorksheetsItem(int index) override
    {
        if (index != 1)
            throw OrvantaError(QStringLiteral("Worksheet %1 does not exist.").arg(index));
        return std::make_shared<BiffWorksheet>(m_book);
    }
    // After Close, writeFormula throws on every worksheet of this book, since they all share this
    // state.
    void Close() override { m_book->closed = true; }

    std::shared_ptr<BiffBook> m_book = std::make_shared<BiffBook>();
};

class BiffApplication : public SpreadsheetApplication
{
public:
    std::shared_ptr<SpreadsheetWorkbook> WorkBooksAdd() override { return std::make_shared<BiffWorkbookObject>(); }
};

} // namespace

std::shared_ptr<SpreadsheetApplication> createSpreadsheetApplication(const QString &programId)
{
    if (programId == QStringLiteral("Excel.Application"))
        return std::make_shared<BiffApplication>();
    throw OrvantaError(QStringLiteral("Invalid class string"));
}

#pragma once

#include "platform/error.h"

#include <QString>
#include <memory>

// The spreadsheet application's object model as the XLS export drives it: application, workbooks,
// worksheets, cells. Failures are OrvantaError. Row and column numbers are 64-bit and count from 1.
class SpreadsheetWorksheet;

class SpreadsheetCell
{
public:
    SpreadsheetCell(SpreadsheetWorksheet &sheet, qint64 row, qint64 column) : m_sheet(sheet), m_row(row), m_column(column) {}
    void setFormula(const QString &text);

private:
    SpreadsheetWorksheet &m_sheet;
    qint64 m_row, m_column;
};

class SpreadsheetWorksheet
{
public:
    virtual ~SpreadsheetWorksheet() = default;
    virtual void Activate() = 0;
    virtual void Select() = 0;
    SpreadsheetCell cells(qint64 row, qint64 column) { return SpreadsheetCell(*this, row, column); }
    virtual void writeFormula(qint64 row, qint64 column, const QString &text) = 0;
    // Saves the workbook. `fileFormat` 1 is the program's only format.
    virtual void SaveAs(const QString &fileName, int fileFormat, const QString &password,
                        const QString &writeResPassword, bool readOnlyRecommended, bool createBackup) = 0;
};

class SpreadsheetWorkbook
{
public:
    virtual ~SpreadsheetWorkbook() = default;
    virtual std::shared_ptr<SpreadsheetWorksheet> WorksheetsItem(int index) = 0;
    virtual void Close() = 0;
};

class SpreadsheetApplication
{
public:
    virtual ~SpreadsheetApplication() = default;
    virtual std::shared_ptr<SpreadsheetWorkbook> WorkBooksAdd() = 0;
};

// Creates the application registered under `programId`; throws OrvantaError when none is.
// "Excel.Application" is served by the program's own writer of Excel 97-2003 (.xls) files.
std::shared_ptr<SpreadsheetApplication> createSpreadsheetApplication(const QString &programId);

#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <vector>

// An Excel 97-2003 (BIFF8) workbook of text cells. Every cell is stored as a shared string, never as a
// formula or a number. A sheet holds 65 536 rows and 256 columns; rows beyond that continue on further
// sheets ("Sheet2", ...), so nothing is lost; texts beyond 32 767 characters are cut.
class BiffWorkbook
{
public:
    static constexpr qint64 kRowsPerSheet = 65536;
    static constexpr qint64 kColumns = 256;
    static constexpr qsizetype kMaxText = 32767;

    // `row` and `column` count from 0 over the whole workbook.
    void setCell(qint64 row, qint64 column, const QString &text);

    // The "Workbook" stream.
    QByteArray stream() const;
    // The whole .xls file: the stream in its compound-file container.
    QByteArray file() const;

private:
    std::map<qint64, std::vector<QString>> m_rows;
};

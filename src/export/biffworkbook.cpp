/*
 * Writes text cells as a BIFF8 stream of records, each a 16-bit id and length followed by its
 * data. setCell() fills a sparse row map. stream() interns every cell text into one shared string
 * table, then writes the globals: four fonts, fifteen style XFs and one cell XF, one BOUNDSHEET
 * per sheet, and the table with its EXTSST index. After that comes one substream per 65 536 rows.
 * Each BOUNDSHEET offset starts as zero and is patched once its sheet's start is known.
 */
#include "export/biffworkbook.h"

#include "export/compoundfile.h"

#include <QHash>
#include <QtEndian>

namespace {

// The largest data size given to one record here; the string table spills past it into CONTINUE
// records.
constexpr qsizetype kMaxRecordData = 8224;
// The index of the single cell XF: stream() writes fifteen style XFs (0-14) before it.
constexpr quint16 kCellXf = 15;

enum : quint16 {
    BOF = 0x0809, EOFRecord = 0x000A, CODEPAGE = 0x0042, WINDOW1 = 0x003D, FONT = 0x0031, XF = 0x00E0,
    STYLE = 0x0293, BOUNDSHEET = 0x0085, SST = 0x00FC, CONTINUE = 0x003C, EXTSST = 0x00FF,
    DIMENSIONS = 0x0200, WINDOW2 = 0x023E, LABELSST = 0x00FD,
};

struct Bytes
{
    QByteArray data;
    void u8(quint8 v) { data.append(char(v)); }
    void u16(quint16 v) { char b[2]; qToLittleEndian(v, b); data.append(b, 2); }
    void u32(quint32 v) { char b[4]; qToLittleEndian(v, b); data.append(b, 4); }
    void raw(const QByteArray &b) { data.append(b); }
};

void record(QByteArray &out, quint16 id, const QByteArray &data)
{
    Bytes r;
    r.u16(id);
    // The length is written as 16 bits, so callers keep record data within 65 535 bytes.
    r.u16(quint16(data.size()));
    out += r.data;
    out += data;
}

// True when every character is at most U+00FF, which allows the one-byte-per-character string
// form.
bool fitsOneByte(const QString &s)
{
    for (const QChar c : s) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

QByteArray bof(quint16 type)
{
    Bytes b;
    b.u16(0x0600); // BIFF8
    b.u16(type);
    b.u16(0x0DBB);
    b.u16(0x07CC);
    b.u32(0);
    b.u32(0x06);
    return b.data;
}

QByteArray shortString(const QString &s)
{
    Bytes b;
    b.u8(quint8(s.size()));
    b.u8(0); // one byte per character
    b.raw(s.toLatin1());
    return b.data;
}

QByteArray fontRecord()
{
    Bytes b;
    b.u16(200);    // 10 point
    b.u16(0);
    b.u16(0x7FFF); // automatic colour
    b.u16(400);    // normal weight
    b.u16(0);
    b.u8(0);
    b.u8(0);
    b.u8(0);
    b.u8(0);
    b.raw(shortString(QStringLiteral("Arial")));
    return b.data;
}

QByteArray xfRecord(bool style)
{
    Bytes b;
    b.u16(0);                      // font 0
    b.u16(0);                      // General
    b.u16(style ? 0xFFF5 : 0x0001); // style XF, or a cell XF whose parent is style 0
    b.u8(0x20);                    // general alignment, bottom
    b.u8(0);
    b.u8(0);
    b.u8(style ? 0xF4 : 0x00);
    b.u32(0);
    b.u32(0);
    b.u16(0x20C0);
    return b.data;
}

// The shared string table with its CONTINUE records and the EXTSST index that points into it.
void writeStrings(QByteArray &g, const QStringList &strings, quint32 totalRefs)
{
    const quint32 count = quint32(strings.size());
    // This is the number of strings per EXTSST bucket: at least 8, and more once there are over 1
    // 024 strings, so there are never more than 128 buckets. For example, 2 000 strings give
    // (2000+127)/128 = 16.
    const quint16 perBucket = quint16(qMax<quint32>(8, (count + 127) / 128));
    Bytes ext;
    ext.u16(perBucket);

    Bytes cur;
    cur.u32(totalRefs);
    cur.u32(count);
    quint16 id = SST;
    auto flush = [&] {
        record(g, id, cur.data);
        cur.data.clear();
        id = CONTINUE;
    };
    for (quint32 k = 0; k < count; ++k) {
        const QString &s = strings.at(k);
        const bool compressed = fitsOneByte(s);
        // The 3-byte header (length and flags) plus one 1- or 2-byte character must fit; an empty
        // string needs the header alone.
        if (cur.data.size() + 3 + (s.isEmpty() ? 0 : (compressed ? 1 : 2)) > kMaxRecordData)
            flush(); // a string's header and first character never split from each other
        if (k % perBucket == 0) {
            // g holds every record written so far, and 4 is the header of the record being filled,
            // so this gives the string's absolute offset in the stream.
            ext.u32(quint32(g.size() + 4 + cur.data.size())); // the string's stream position
            ext.u16(quint16(4 + cur.data.size()));            // its offset in its record, header included
            ext.u16(0);
        }
        cur.u16(quint16(s.size()));
        cur.u8(compressed ? 0x00 : 0x01);
        const int width = compressed ? 1 : 2;
        qsizetype done = 0;
        while (done < s.size()) {
            // Room is counted in whole characters. With one free byte and two-byte characters it
            // is 0, so a character never straddles two records.
            const qsizetype room = (kMaxRecordData - cur.data.size()) / width;
            if (room == 0) {
                flush();
                cur.u8(compressed ? 0x00 : 0x01); // a continued string repeats its flags
                continue;
            }
            const qsizetype n = qMin(room, s.size() - done);
            for (qsizetype i = done; i < done + n; ++i) {
                if (compressed)
                    cur.u8(quint8(s.at(i).unicode()));
                else
                    cur.u16(s.at(i).unicode());
            }
            done += n;
        }
    }
    // Writes the last piece, or, when there are no strings, the SST alone with its two counts.
    flush();
    record(g, EXTSST, ext.data);
}

} // namespace

void BiffWorkbook::setCell(qint64 row, qint64 column, const QString &text)
{
    if (row < 0 || column < 0)
        return;
    if (column >= kColumns)
        return;
    std::vector<QString> &cells = m_rows[row];
    // Columns missing before this one are filled with empty texts, which stream() also writes as
    // cells.
    if (cells.size() <= size_t(column))
        cells.resize(size_t(column) + 1);
    if (text.size() > kMaxText) {
        QString cut = text.left(kMaxText);
        // After the cut to 32 767 characters, a trailing high surrogate is dropped, leaving 32
        // 766.
        if (cut.back().isHighSurrogate())
            cut.chop(1); // never half a character
        cells[size_t(column)] = cut;
    } else {
        cells[size_t(column)] = text;
    }
}

QByteArray BiffWorkbook::stream() const
{
    // shared strings, in the order cells first use them
    QStringList strings;
    QHash<QString, quint32> index;
    quint32 refs = 0;
    // refs counts every cell, duplicates included, while strings gets each distinct text once, at
    // the index its LABELSST cells later refer to.
    for (const auto &[row, cells] : m_rows) {
        for (const QString &text : cells) {
            ++refs;
            if (!index.contains(text)) {
                index.insert(text, quint32(strings.size()));
                strings.append(text);
            }
        }
    }
    const qint64 lastRow = m_rows.empty() ? -1 : m_rows.rbegin()->first;
    // Example: a last row of 70 000 gives 70000/65536 + 1 = 2 sheets; an empty workbook has
    // lastRow -1, and -1/65536 + 1 = 1 sheet.
    const int sheets = int(qMax<qint64>(1, lastRow / kRowsPerSheet + 1));

    QByteArray g;
    record(g, BOF, bof(0x0005));
    Bytes cp;
    cp.u16(1200); // UTF-16
    record(g, CODEPAGE, cp.data);
    Bytes w1;
    for (quint16 v : {quint16(0), quint16(0), quint16(0x25BC), quint16(0x1572), quint16(0x0038), quint16(0),
                      quint16(0), quint16(1), quint16(0x0258)})
        w1.u16(v);
    record(g, WINDOW1, w1.data);
    for (int i = 0; i < 4; ++i)
        record(g, FONT, fontRecord());
    for (int i = 0; i < 15; ++i)
        record(g, XF, xfRecord(true));
    record(g, XF, xfRecord(false));
    Bytes style;
    style.u16(0x8000);
    style.u8(0);
    style.u8(0xFF);
    record(g, STYLE, style.data);
    std::vector<qsizetype> sheetPositions;
    for (int s = 0; s < sheets; ++s) {
        Bytes bs;
        bs.u32(0); // patched below
        bs.u8(0);
        bs.u8(0);
        bs.raw(shortString(QStringLiteral("Sheet%1").arg(s + 1)));
        // This is the position of the offset field just written, past the 4-byte record header,
        // kept for the patch below.
        sheetPositions.push_back(g.size() + 4);
        record(g, BOUNDSHEET, bs.data);
    }
    writeStrings(g, strings, refs);
    record(g, EOFRecord, QByteArray());

    auto rowIt = m_rows.cbegin();
    for (int s = 0; s < sheets; ++s) {
        // The sheet's BOF starts at the current stream size, and that offset goes into its
        // BOUNDSHEET.
        qToLittleEndian(quint32(g.size()), g.data() + sheetPositions[size_t(s)]);
        const qint64 first = qint64(s) * kRowsPerSheet;
        const qint64 end = first + kRowsPerSheet;
        record(g, BOF, bof(0x0010));
        // the extent of this sheet's cells
        quint32 rowMin = 0, rowMax = 0;
        quint16 colMax = 0;
        bool any = false;
        // Measures this sheet's rows without moving rowIt, which the cell loop below advances. Row
        // 70 000 becomes row 4 464 of the second sheet, and rowMax is one past the last row.
        for (auto it = rowIt; it != m_rows.cend() && it->first < end; ++it) {
            if (!any)
                rowMin = quint32(it->first - first);
            any = true;
            rowMax = quint32(it->first - first + 1);
            colMax = qMax(colMax, quint16(it->second.size()));
        }
        Bytes dim;
        dim.u32(rowMin);
        dim.u32(rowMax);
        dim.u16(0);
        dim.u16(colMax);
        dim.u16(0);
        record(g, DIMENSIONS, dim.data);
        Bytes w2;
        w2.u16(s == 0 ? 0x06B6 : 0x00B6); // the first sheet is selected and shown
        w2.u16(0);
        w2.u16(0);
        w2.u16(0x40);
        w2.u16(0);
        w2.u16(0);
        w2.u16(0);
        w2.u32(0);
        record(g, WINDOW2, w2.data);
        for (; rowIt != m_rows.cend() && rowIt->first < end; ++rowIt) {
            const std::vector<QString> &cells = rowIt->second;
            for (size_t c = 0; c < cells.size(); ++c) {
                Bytes cell;
                cell.u16(quint16(rowIt->first - first));
                cell.u16(quint16(c));
                cell.u16(kCellXf);
                cell.u32(index.value(cells[c]));
                record(g, LABELSST, cell.data);
            }
        }
        record(g, EOFRecord, QByteArray());
    }
    return g;
}

QByteArray BiffWorkbook::file() const
{
    return CompoundFile::build(QStringLiteral("Workbook"), stream());
}

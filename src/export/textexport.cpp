/*
 * Builds the TXT and CSV export lines from result rows, and writes a list of lines through
 * AtomicFile::writeStream. txtLines and csvLines each walk the rows in order and make one line per
 * row. writeFile takes either list and encodes it as UTF-8, with a leading byte-order mark and CR
 * LF after each line.
 */
#include "export/textexport.h"

#include <QIODevice>

#include "crawl/scan/resultrows.h"
#include "platform/atomicfile.h"

namespace TextExport {

QStringList txtLines(const ResultRows &rows)
{
    QStringList lines;
    lines.reserve(rows.count());
    for (qint64 i = 0; i < rows.count(); ++i)
        lines.append(rows.at(i).caption());
    return lines;
}

QString csvLine(const QString &caption, const QStringList &status, QChar separator, QChar quote)
{
    // A caption "a,b" with separator ',' becomes "\"a,b\","; a caption without the separator stays
    // bare.
    QString line = caption.contains(separator) ? quote + caption + quote : caption;
    line += separator;
    if (!status.isEmpty())
        line += status.first();
    return line;
}

QStringList csvLines(const ResultRows &rows, QChar separator, QChar quote)
{
    QStringList lines;
    lines.reserve(rows.count());
    for (qint64 i = 0; i < rows.count(); ++i)
        lines.append(csvLine(rows.at(i).caption(), rows.at(i).status(), separator, quote));
    return lines;
}

bool writeFile(const QString &path, const QStringList &lines, QString *error, const std::atomic<bool> *running)
{
    // encoded and written a block at a time; a stop request between blocks keeps the previous file
    return AtomicFile::writeStream(
        path,
        [&](QIODevice &file) {
            // The mark goes only into the first block, so it is written once, at the start of the
            // file. A block is flushed once it reaches 64 KiB, and the run flag is checked only at
            // those flushes.
            QByteArray block("\xEF\xBB\xBF");
            for (const QString &line : lines) {
                block += line.toUtf8();
                block += "\r\n";
                if (block.size() >= 64 * 1024) {
                    if ((running && !running->load()) || file.write(block) != block.size())
                        return false;
                    block.clear();
                }
            }
            // The last, partial block is written unless a stop came; when `lines` is empty, that
            // block is the mark alone. Returning false lets writeStream cancel and keep the old
            // file.
            return !(running && !running->load()) && file.write(block) == block.size();
        },
        error);
}

} // namespace TextExport

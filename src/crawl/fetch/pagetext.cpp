#include "crawl/fetch/pagetext.h"

#include "platform/error.h"

#include <QBuffer>
#include <QDir>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <memory>
#include <optional>

namespace {

constexpr qint64 kPiece = 1024 * 1024;
constexpr qint64 kKeptInMemory = 4 * 1024 * 1024; // a page up to this size needs no temporary file

// Appends UTF-8 pieces to the text with every line ended by CR LF, up to the first NUL.
class LineEndWriter
{
public:
    explicit LineEndWriter(QByteArray &out) : m_out(out) {}

    void add(QByteArrayView piece)
    {
        const char *p = piece.data();
        const char *end = p + piece.size();
        while (p < end && !m_ended) {
            if (m_afterCr) {
                m_afterCr = false;
                if (*p == '\n') {
                    ++p;
                    continue;
                }
            }
            const char *run = p;
            while (p < end && *p != '\r' && *p != '\n' && *p != '\0')
                ++p;
            if (p > run) {
                m_out.append(run, p - run);
                m_atLineStart = false;
            }
            if (p == end)
                break;
            if (*p == '\0') {
                m_ended = true; // the text ends at the first NUL
                break;
            }
            m_afterCr = *p == '\r';
            m_out.append("\r\n", 2);
            m_atLineStart = true;
            ++p;
        }
    }

    void finish()
    {
        if (!m_out.isEmpty() && !m_atLineStart)
            m_out.append("\r\n", 2);
    }

private:
    QByteArray &m_out;
    bool m_afterCr = false;
    bool m_atLineStart = true;
    bool m_ended = false;
};

enum class Decoding {
    CheckUtf8, // the pieces are only checked, and copied as they are: false at the first invalid byte
    Strict,    // decoded and written as UTF-8: false at the first byte the encoding does not have
    Lenient,   // decoded and written as UTF-8, invalid bytes replaced
};

// Reads the page from `offset` into `out`, piece by piece, as `how` says.
bool decodeFile(QIODevice &file, qint64 offset, QStringDecoder decoder, Decoding how, qint64 reserve, QByteArray &out)
{
    out.clear();
    out.reserve(reserve);
    if (!file.seek(offset))
        throw OrvantaError(file.errorString());
    LineEndWriter writer(out);
    for (;;) {
        const QByteArray piece = file.read(kPiece);
        if (piece.isEmpty())
            break;
        const QString decoded = decoder.decode(piece);
        if (how != Decoding::Lenient && decoder.hasError())
            return false;
        if (how == Decoding::CheckUtf8)
            writer.add(piece);
        else
            writer.add(decoded.toUtf8());
    }
    if (auto *onDisk = qobject_cast<QFileDevice *>(&file); onDisk && onDisk->error() != QFileDevice::NoError)
        throw OrvantaError(onDisk->errorString());
    writer.finish();
    return true;
}

// A UTF-16 page without a byte-order mark, as a browser sniffs it: markup's ASCII with a zero byte
// beside every character at the start. 0: no; 1: little-endian; 2: big-endian.
int utf16WithoutMark(QByteArrayView head)
{
    const qsizetype n = qMin<qsizetype>(head.size(), 64) & ~qsizetype(1);
    if (n < 8)
        return 0;
    int zeroEven = 0;
    int zeroOdd = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        zeroEven += head[i] == 0 ? 1 : 0;
        zeroOdd += head[i + 1] == 0 ? 1 : 0;
    }
    const qsizetype pairs = n / 2;
    if (zeroOdd == pairs && zeroEven == 0)
        return 1;
    if (zeroEven == pairs && zeroOdd == 0)
        return 2;
    return 0;
}

// Where a large page waits while it is decoded, so it is held only once: a temporary file in the
// system's temporary folder, or in /tmp when that folder is unusable; none when neither can be made
// (the page is then decoded from memory, and keeps its links).
std::unique_ptr<QTemporaryFile> spillToDisk(const QByteArray &body)
{
    for (const QString &folder : {QDir::tempPath(), QStringLiteral("/tmp")}) {
        auto file = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/tmpXXXXXX"));
        if (file->open() && file->write(body) == body.size() && file->flush())
            return file;
    }
    return nullptr;
}

// Whether the bytes end inside a UTF-8 sequence (a decoder keeps such bytes back without an error).
bool endsInsideUtf8Sequence(const QByteArray &tail)
{
    for (qsizetype back = 1; back <= tail.size() && back <= 4; ++back) {
        const auto byte = static_cast<unsigned char>(tail.at(tail.size() - back));
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for its lead
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back;
    }
    return false;
}

} // namespace

namespace PageText {

QByteArray fromBody(QByteArray body)
{
    if (body.isEmpty())
        return QByteArray();
    const qint64 size = body.size();
    const QByteArray head = body.left(64);
    const bool cutShort = endsInsideUtf8Sequence(body.right(4));
    // room for the text: a character per byte at most, and one more for each line break
    const qint64 breaks = body.count('\n') + body.count('\r');
    const qint64 room = size + breaks + 2;
    // a small page is decoded where it is; a large one from a temporary file, so its bytes and its
    // text are not held at once
    std::unique_ptr<QTemporaryFile> spilled = size > kKeptInMemory ? spillToDisk(body) : nullptr;
    QBuffer inMemory;
    if (spilled)
        body = QByteArray(); // from here on the page is in the file only
    else
        inMemory.setBuffer(&body);
    QIODevice &file = spilled ? static_cast<QIODevice &>(*spilled) : inMemory;
    if (!spilled)
        inMemory.open(QIODevice::ReadOnly);

    QByteArray text;
    if (const int utf16 = head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF") ? 0 : utf16WithoutMark(head)) {
        decodeFile(file, 0, QStringDecoder(utf16 == 1 ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE), Decoding::Lenient,
                   room + room / 2, text);
        return text;
    }
    // valid UTF-8 is copied as it is, without a byte-order mark
    const qint64 bom = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (!cutShort && decodeFile(file, bom, QStringDecoder(QStringDecoder::Utf8), Decoding::CheckUtf8, room, text))
        return text;
    if (bom) {
        // named UTF-8 but invalid: the bad bytes are replaced
        decodeFile(file, 3, QStringDecoder(QStringDecoder::Utf8), Decoding::Lenient, room, text);
        return text;
    }
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        const auto encoding = head.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE;
        decodeFile(file, 2, QStringDecoder(encoding), Decoding::Lenient, room + room / 2, text);
        return text;
    }
    QStringDecoder ansi("windows-1252");
    if (ansi.isValid() && decodeFile(file, 0, std::move(ansi), Decoding::Strict, room, text))
        return text;
    decodeFile(file, 0, QStringDecoder(QStringDecoder::Utf8), Decoding::Lenient, room, text);
    return text;
}

} // namespace PageText

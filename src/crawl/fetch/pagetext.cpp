#include "crawl/fetch/pagetext.h"

#include "platform/error.h"
#include "platform/folderprobe.h"

#include <QStringDecoder>
#include <QTemporaryFile>
#include <cstring>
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

// Checks UTF-8 as the encoding standard defines it: no overlong forms, no surrogates, nothing above
// U+10FFFF. Returns how many bytes at the end start a sequence the piece cuts off (to be checked with
// what follows), or -1 at the first invalid byte.
qsizetype checkUtf8(QByteArrayView piece)
{
    const auto *p = reinterpret_cast<const uchar *>(piece.data());
    const auto *end = p + piece.size();
    while (p < end) {
        // runs of ASCII, eight bytes at a time
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const uchar lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int follow = 0;
        uchar low = 0x80, high = 0xBF; // the range of the first continuation byte
        if (lead >= 0xC2 && lead <= 0xDF)
            follow = 1;
        else if (lead == 0xE0)
            follow = 2, low = 0xA0;
        else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
            follow = 2;
        else if (lead == 0xED)
            follow = 2, high = 0x9F;
        else if (lead == 0xF0)
            follow = 3, low = 0x90;
        else if (lead >= 0xF1 && lead <= 0xF3)
            follow = 3;
        else if (lead == 0xF4)
            follow = 3, high = 0x8F;
        else
            return -1;
        for (int k = 1; k <= follow; ++k) {
            if (p + k == end)
                return end - p; // cut off here
            const uchar byte = p[k];
            if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF))
                return -1;
        }
        p += follow + 1;
    }
    return 0;
}

// Where the page's bytes are read from in pieces: the body itself, or its temporary file.
class PieceSource
{
public:
    explicit PieceSource(QByteArrayView body) : m_body(body) {}
    explicit PieceSource(QIODevice &file) : m_file(&file) {}

    void seek(qint64 at)
    {
        m_at = at;
        if (m_file && !m_file->seek(at))
            throw OrvantaError(m_file->errorString());
    }
    // The next piece; empty at the end. Valid until the next call.
    QByteArrayView next()
    {
        if (!m_file) {
            const qint64 size = qMin(kPiece, m_body.size() - m_at);
            const QByteArrayView piece = m_body.sliced(m_at, size);
            m_at += size;
            return piece;
        }
        m_buffer = m_file->read(kPiece);
        if (auto *onDisk = qobject_cast<QFileDevice *>(m_file); onDisk && onDisk->error() != QFileDevice::NoError)
            throw OrvantaError(onDisk->errorString());
        m_at += m_buffer.size();
        return m_buffer;
    }
    // The last `bytes` of the piece are read again with the next one.
    void back(qint64 bytes) { seek(m_at - bytes); }

private:
    QByteArrayView m_body;
    QIODevice *m_file = nullptr;
    qint64 m_at = 0;
    QByteArray m_buffer;
};

// Reads the page from `offset` into `out`, piece by piece, as `how` says.
bool decodeFile(PieceSource &source, qint64 offset, QStringDecoder decoder, Decoding how, qint64 reserve, QByteArray &out)
{
    out.clear();
    out.reserve(reserve);
    source.seek(offset);
    LineEndWriter writer(out);
    for (;;) {
        const QByteArrayView piece = source.next();
        if (piece.isEmpty())
            break;
        if (how == Decoding::CheckUtf8) {
            // valid UTF-8 is copied as it is; a sequence cut off at the end of a piece is checked with
            // the next one
            const qsizetype cut = checkUtf8(piece);
            if (cut < 0 || cut == piece.size())
                return false; // an invalid byte, or the text ends inside a sequence
            writer.add(piece.first(piece.size() - cut));
            if (cut > 0)
                source.back(cut);
            continue;
        }
        const QString decoded = decoder.decode(piece);
        if (how != Decoding::Lenient && decoder.hasError())
            return false;
        writer.add(decoded.toUtf8());
    }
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
    for (const QString &folder : {FolderProbe::temporaryFolder(), QStringLiteral("/tmp")}) {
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
    // room for the text: a character per byte at most, and one more for each line break, guessed
    // rather than counted (a line of eight bytes or less is rare); a page of more lines grows its text
    const qint64 room = size + size / 8 + 2;
    // a small page is decoded where it is; a large one from a temporary file, so its bytes and its
    // text are not held at once
    std::unique_ptr<QTemporaryFile> spilled = size > kKeptInMemory ? spillToDisk(body) : nullptr;
    if (spilled)
        body = QByteArray(); // from here on the page is in the file only
    PieceSource file = spilled ? PieceSource(*spilled) : PieceSource(body);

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

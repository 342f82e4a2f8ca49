#include "crawl/fetch/pagetext.h"

#include "platform/error.h"

#include <QDir>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <optional>

namespace {

constexpr qint64 kPiece = 1024 * 1024;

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

// Reads the file from `offset` into `out`, piece by piece, as `how` says.
bool decodeFile(QFile &file, qint64 offset, QStringDecoder decoder, Decoding how, qint64 reserve, QByteArray &out)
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
    if (file.error() != QFileDevice::NoError)
        throw OrvantaError(file.errorString());
    writer.finish();
    return true;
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
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/tmpXXXXXX"));
    if (!file.open())
        throw OrvantaError(file.errorString());
    const qint64 size = body.size();
    const QByteArray head = body.left(3);
    const bool cutShort = endsInsideUtf8Sequence(body.right(4));
    // room for the text: a character per byte at most, and one more for each line break
    const qint64 breaks = body.count('\n') + body.count('\r');
    if (file.write(body) != size || !file.flush())
        throw OrvantaError(file.errorString());
    body = QByteArray(); // from here on the page is in the file only
    const qint64 room = size + breaks + 2;

    QByteArray text;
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

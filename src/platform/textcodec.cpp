/*
 * Decodes bytes by trying strict UTF-8 first, then the byte-order marks, then windows-1252, and
 * finally lenient UTF-8.
 */
#include "platform/textcodec.h"

#include <QStringDecoder>

namespace TextCodec {

QString decodeUtf8Strict(const QByteArray &bytes, bool *ok)
{
    QStringDecoder utf8(QStringDecoder::Utf8); // skips a leading byte-order mark
    QString text = utf8.decode(bytes);
    *ok = !utf8.hasError();
    return text;
}

QString decode(const QByteArray &bytes)
{
    bool ok = false;
    QString text = decodeUtf8Strict(bytes, &ok);
    if (ok)
        return text;
    // This point is reached only when strict decoding failed, so the bytes after a UTF-8 mark hold
    // invalid sequences, and fromUtf8 replaces them.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3)); // named UTF-8 but invalid: replace the bad bytes
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder utf16(QStringDecoder::Utf16LE);
        return utf16.decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16BE);
        return utf16.decode(bytes.mid(2));
    }
    // windows-1252 may be unavailable (isValid is false) or may reject some bytes; in either case
    // lenient UTF-8 is the fallback.
    QStringDecoder ansi("windows-1252");
    if (ansi.isValid()) {
        text = ansi.decode(bytes);
        if (!ansi.hasError())
            return text;
    }
    return QString::fromUtf8(bytes);
}

} // namespace TextCodec

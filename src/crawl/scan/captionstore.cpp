/*
 * Packs each URL behind a base-128 length, low seven bits first, into shared 1 MiB blocks, with
 * one place per row holding block number and offset; reserve finds the room, append writes the
 * length and the bytes, and utf8 reads the length back to return a view into the block.
 */
#include "crawl/scan/captionstore.h"

#include <cstring>

namespace {
constexpr qsizetype kBlockSize = qsizetype(1) << 20;

// the length in front of each URL: seven bits a byte, the high bit set on all but the last
qsizetype lengthBytes(quint64 length)
{
    qsizetype bytes = 1;
    while (length >= 0x80) {
        length >>= 7;
        ++bytes;
    }
    return bytes;
}
} // namespace

char *CaptionStore::reserve(qsizetype bytes, quint64 *place)
{
    // A URL over 256 KiB gets an exact-size block of its own at offset 0, and later short URLs
    // still go into the open block.
    if (bytes > kBlockSize / 4) {
        // a long URL gets a block of its own; the open block stays open
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size_t(bytes)));
        *place = quint64(m_blocks.size() - 1) << 32;
        return m_blocks.back().get();
    }
    if (m_open < 0 || m_openUsed + bytes > kBlockSize) {
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size_t(kBlockSize)));
        m_open = qsizetype(m_blocks.size()) - 1;
        m_openUsed = 0;
    }
    *place = (quint64(m_open) << 32) | quint64(m_openUsed);
    char *at = m_blocks[size_t(m_open)].get() + m_openUsed;
    m_openUsed += bytes;
    return at;
}

void CaptionStore::append(QByteArrayView utf8)
{
    quint64 length = quint64(utf8.size());
    quint64 place = 0;
    char *at = reserve(lengthBytes(length) + utf8.size(), &place);
    // A length of 300 is written as 0xAC (0x80 | 44), then 0x02.
    while (length >= 0x80) {
        *at++ = char(0x80 | (length & 0x7f));
        length >>= 7;
    }
    *at++ = char(length);
    if (!utf8.isEmpty())
        std::memcpy(at, utf8.data(), size_t(utf8.size()));
    m_places.push_back(place);
}

QByteArrayView CaptionStore::utf8(qint64 row) const
{
    const quint64 place = m_places[size_t(row)];
    // Views stay valid while the blocks live, because a block's memory never moves when the vector
    // grows; clear frees them all.
    const char *at = m_blocks[size_t(place >> 32)].get() + (place & 0xffffffffu);
    quint64 length = 0;
    int shift = 0;
    for (;;) {
        const auto byte = quint8(*at++);
        length |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            break;
        shift += 7;
    }
    return QByteArrayView(at, qsizetype(length));
}

QStringList CaptionStore::texts() const
{
    QStringList out;
    out.reserve(count());
    for (qint64 row = 0; row < count(); ++row)
        out.append(text(row));
    return out;
}

void CaptionStore::clear()
{
    m_places.clear();
    m_blocks.clear();
    m_open = -1;
    m_openUsed = 0;
}

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

// The fuzz inputs: raw bytes, read as UTF-8 text, cut into fields at each "\x01" (the seeds stay
// readable that way).
namespace FuzzInput {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

inline QList<QString> fields(const uint8_t *data, size_t size, qsizetype count)
{
    QList<QString> out;
    for (const QByteArray &part : bytes(data, size).split('\x01'))
        out.append(QString::fromUtf8(part));
    while (out.size() < count)
        out.append(QString());
    return out;
}

} // namespace FuzzInput

// A property the target checks; a failure aborts, so the fuzzer keeps the input that shows it.
#define FUZZ_CHECK(condition)                                                                              \
    do {                                                                                                   \
        if (!(condition)) {                                                                                \
            fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);            \
            abort();                                                                                       \
        }                                                                                                  \
    } while (0)

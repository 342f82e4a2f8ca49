#pragma once

#include <QtGlobal>

// What a row stands for, as admission makes it.
enum class RowKind : qint8 {
    Link,     // a URL of the scan: requested, and followed when the scan follows links
    External, // a link to another site: requested once, its body never read, never followed
    Fragment, // a #fragment its document does not hold: never requested, reported broken
};

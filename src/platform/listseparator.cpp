/*
 * Picks the separator by comparing the locale's decimal point with ","; system() applies the same
 * rule to QLocale::system().
 */
#include "platform/listseparator.h"

namespace ListSeparator {

QChar forLocale(const QLocale &locale)
{
    return locale.decimalPoint() == QStringLiteral(",") ? QChar(u';') : QChar(u',');
}

QChar system()
{
    return forLocale(QLocale::system());
}

} // namespace ListSeparator

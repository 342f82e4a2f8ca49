#include "crawl/scan/startrules.h"

#include "crawl/links/texttools.h"

namespace StartRules {

QString pleaseEnterUrlText()
{
    return QStringLiteral("Please enter URL!");
}

bool isBlank(const QString &urlList)
{
    return TextTools::trimControl(urlList).isEmpty();
}

QString withHttpPrefix(const QString &urlList)
{
    if (urlList.left(4) == QStringLiteral("http"))
        return urlList;
    // an e-mail or telephone link is labelled, never requested: "http://mailto:a@b.c" would ask b.c
    if (urlList.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) || urlList.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
        return urlList;
    return QStringLiteral("http://") + urlList;
}

qint64 parseTimeout(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    bool digitsOnly = !t.isEmpty();
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // Only digits pass, plus one leading sign when more follows: "+12" and " -7 " are
        // accepted, while "-" alone, "1 2" and "0x1F" are not.
        if (!(c.unicode() >= u'0' && c.unicode() <= u'9') && !(i == 0 && (c == u'-' || c == u'+') && t.size() > 1))
            digitsOnly = false;
    }
    if (!digitsOnly) {
        *ok = false;
        return 0;
    }
    // A value beyond qint32 sets ok false, so "3000000000" yields 0 and a failure.
    const qint32 value = t.toInt(ok, 10);
    return *ok ? value : 0;
}

QString invalidIntegerText(const QString &text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

} // namespace StartRules

/*
 * Builds the texts a client sends about itself: the system description, the locale tag, and a
 * per-application machine identifier derived with a keyed hash so the raw machine id is never
 * sent.
 */
#include "services/identity.h"

#include "platform/machineid.h"

#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QSysInfo>
#include <QVersionNumber>

namespace Identity {

QString OSDescription()
{
    const QVersionNumber kernel = QVersionNumber::fromString(QSysInfo::kernelVersion());
    QString name = QSysInfo::prettyProductName();
    if (name.isEmpty())
        name = QStringLiteral("Linux");
    // The edition follows the CPU architecture name: "x86_64" or "arm64" counts as 64-bit, and
    // "i386" as 32-bit.
    const QString edition = QSysInfo::currentCpuArchitecture().contains(QStringLiteral("64"))
        ? QStringLiteral("64-bit Edition")
        : QStringLiteral("32-bit Edition");
    // the kernel's release plays the service pack's part: a system names none
    return QStringLiteral("%1 (Version %2.%3, Build %4, %5)")
        .arg(name)
        .arg(kernel.majorVersion())
        .arg(kernel.minorVersion())
        .arg(kernel.microVersion())
        .arg(edition);
}

QString LocaleTag()
{
    const QLocale locale = QLocale::system();
    // The C locale, or a locale with no territory, has no language-COUNTRY form.
    if (locale.language() == QLocale::C || locale.territory() == QLocale::AnyTerritory)
        return QStringLiteral("xx");
    const QString name = locale.name(); // language_COUNTRY
    const qsizetype sep = name.indexOf(u'_');
    if (sep <= 0)
        return QStringLiteral("xx");
    // For example, "en_US" becomes "en-US".
    return name.left(sep) + u'-' + name.mid(sep + 1);
}

QString MachineGuid(const QString &machineIdFile)
{
    const QByteArray id = MachineId::read(machineIdFile);
    if (id.isEmpty())
        return QString();
    const QByteArray mac = QMessageAuthenticationCode::hash(id, QByteArrayLiteral("Orvanta machine identifier v1"),
                                                            QCryptographicHash::Sha256);
    // the registry's form: lower-case hexadecimal groups 8-4-4-4-12, no braces
    const QByteArray hex = mac.left(16).toHex();
    return QStringLiteral("%1-%2-%3-%4-%5")
        .arg(QString::fromLatin1(hex.mid(0, 8)), QString::fromLatin1(hex.mid(8, 4)), QString::fromLatin1(hex.mid(12, 4)),
             QString::fromLatin1(hex.mid(16, 4)), QString::fromLatin1(hex.mid(20, 12)));
}

} // namespace Identity

/*
 * Builds the program's names and version from its version block, falling back to built-in values
 * when the block cannot be read.
 */
#include "app/appidentity.h"

#include "app/versioninfo.h"

AppIdentity AppIdentity::ofProgram(const QString &executablePath)
{
    // Defaults used when no version block is found; the display name is composed after either
    // path.
    AppIdentity id{QStringLiteral("MERIVAX"), QStringLiteral("Orvanta"), {}, QStringLiteral("4.0")};
    try {
        const TEXEVersionData data = GetEXEVersionData(executablePath);
        id.companyName = data.CompanyName;
        id.productName = data.ProductName;
        // Only the major and minor numbers are kept, so 4 and 7 give "4.7".
        id.version = QStringLiteral("%1.%2").arg(data.major).arg(data.minor);
    } catch (const VersionInfoError &) {
        // no version block: the build's own values stand
    }
    id.displayName = id.companyName + QStringLiteral(" - ") + id.productName;
    return id;
}

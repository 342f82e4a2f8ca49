/*
 * Maps the window's image list indices to SVG pictures in the compiled resources, loading each
 * picture once and serving it from a cache after that. The resources are registered on the first
 * call of icon, and appIcon calls icon first so the program's own picture is available too. An
 * index with no picture yields a null icon.
 */
#include "app/appicons.h"

#include <QHash>

static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace AppIcons {

QIcon icon(int index)
{
    // Only these indices have pictures; the gaps, such as 2 and 4, give null icons.
    static const QHash<int, QString> names{
        {0, QStringLiteral("exit")},         {1, QStringLiteral("help")},
        {3, QStringLiteral("feedback")},     {5, QStringLiteral("about")},
        {50, QStringLiteral("sign-right")},  {51, QStringLiteral("sign-right-gray")},
        {52, QStringLiteral("arrow-down")},  {53, QStringLiteral("html")},
        {54, QStringLiteral("check-icon")},  {55, QStringLiteral("exclamation")},
        {56, QStringLiteral("redirection")},
    };
    static QHash<int, QIcon> cache;
    static bool initialised = false;
    // The resource registration runs once, before any picture is read.
    if (!initialised) {
        initIconResources();
        initialised = true;
    }
    const auto name = names.constFind(index);
    // An unknown index returns a null icon and is not cached.
    if (name == names.cend())
        return QIcon();
    auto cached = cache.find(index);
    if (cached == cache.end())
        cached = cache.insert(index, QIcon(QStringLiteral(":/icons/") + *name + QStringLiteral(".svg")));
    return *cached;
}

QIcon appIcon()
{
    // This call only makes sure the resources are registered before the program's picture is read.
    icon(0); // makes sure the pictures are loaded
    static const QIcon program(QStringLiteral(":/icons/orvanta.svg"));
    return program;
}

} // namespace AppIcons

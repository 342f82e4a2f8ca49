#pragma once

#include <QString>

namespace FolderProbe {

// Whether a new file can be made in the folder: a probe file is created (never over an existing one:
// an existing probe means "no") and removed again.
bool canCreateFiles(const QString &folder);

} // namespace FolderProbe

#pragma once

#include <QString>

namespace FolderProbe {

// Whether a new file can be made in the folder: a probe file is created (never over an existing one:
// an existing probe means "no") and removed again.
bool canCreateFiles(const QString &folder);
// The temporary folder as TMPDIR names it, whether or not it exists (Qt's own answer is empty for a
// missing one, which would put files in "/"); /tmp when TMPDIR is unset or empty.
QString temporaryFolder();
// Why no new file can be made in the folder (the system's words); empty when one can. The probe file
// has a name of its own and is removed again.
QString whyNoFiles(const QString &folder);

} // namespace FolderProbe

#pragma once

#include "platform/versionblock.h"

namespace VersionInfo {
const char *embeddedBlock(); // defined in the program's generated version block
}

#pragma once

#include "platform/machineid.h"

#include <QString>

// How a client describes itself to the vendor.
namespace Identity {

// "<name> (Version <major>.<minor>, Build <build>, <64-bit|32-bit> Edition)", or with
// " Service Pack <n>" after the name when the system names one.
QString OSDescription();
// language-COUNTRY of the user's locale (en-US), "xx" when it names none.
QString LocaleTag();
// An identifier of this machine for this application: HMAC-SHA256 of /etc/machine-id under a fixed
// application key, shown as a GUID. The raw machine id never leaves the machine. Empty when the
// machine has no id. `machineIdFile` is for tests.
QString MachineGuid(const QString &machineIdFile = MachineId::systemFile());

} // namespace Identity

// ExtractTagValue: any answer line (field 1) and tag (field 2); the value is part of the line.
#include "fuzzinput.h"
#include "services/transport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QString> f = FuzzInput::fields(data, size, 2);
    const QString value = VendorTransport::ExtractTagValue(f.at(0), f.at(1));
    FUZZ_CHECK(value.isEmpty() || f.at(0).contains(value));
    return 0;
}

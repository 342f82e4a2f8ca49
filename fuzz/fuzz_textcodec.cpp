// Decoding fetched bodies and read files: any bytes. A page text is UTF-8 with CR LF line ends only.
#include "crawl/fetch/pagetext.h"
#include "fuzzinput.h"
#include "platform/textcodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = FuzzInput::bytes(data, size);
    (void)TextCodec::decode(body);
    const QByteArray text = PageText::fromBody(body);
    FUZZ_CHECK(!text.contains('\0'));
    FUZZ_CHECK(text.isEmpty() || text.endsWith("\r\n"));
    FUZZ_CHECK(text.count('\r') == text.count("\r\n") && text.count('\n') == text.count("\r\n"));
    return 0;
}

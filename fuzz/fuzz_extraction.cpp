// Link extraction and the <base href> search over any page text.
#include "crawl/linkextraction.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray page = FuzzInput::bytes(data, size);
    qsizetype offers = 0;
    LinkExtraction::extract(page, QStringLiteral("https://example.com/docs/page.html"),
                            [&](const QString &, const QString &) { ++offers; });
    // every offer stands after a marker of at least five characters, in one of two passes
    FUZZ_CHECK(offers <= 2 * (page.size() / 5 + 1));
    (void)LinkExtraction::baseHref(page);
    return 0;
}

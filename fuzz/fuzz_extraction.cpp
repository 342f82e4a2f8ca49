// Reading the links of any page text with the HTML parser, as a page and as a sitemap, and the two
// attribute readers on their own.
#include "crawl/links/pagelinks.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray page = FuzzInput::bytes(data, size);
    for (const PageLinks::Format format : {PageLinks::Format::Html, PageLinks::Format::Sitemap}) {
        const PageLinks::Found found = PageLinks::read(page, format);
        qsizetype bytes = 0;
        found.forEach([&](QByteArrayView link) { bytes += link.size(); });
        // every link is text of the page, decoded: never longer than the page in all (a reference
        // grows by less than half, and bytes that are not UTF-8 are read as Latin-1, two bytes each at most)
        FUZZ_CHECK(bytes <= 3 * page.size());
    }
    (void)PageLinks::srcsetUrls(page);
    (void)PageLinks::refreshUrl(page);
    (void)PageLinks::formatOf(page.left(64), page);
    return 0;
}

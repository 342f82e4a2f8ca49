// Admission with URL resolution: a link (field 1) found on a page (field 2), under each scope choice.
// A caption that admission appends for a web link is already in its final form: resolving it again
// gives it back. A link written onto a prepared base comes out as the parser writes it.
#include "crawl/scan/admission.h"
#include "crawl/links/linkresolution.h"
#include "crawl/scan/scanhost.h"
#include "fuzzinput.h"

namespace {
class NullHost : public ScanHost
{
public:
    void appendRows(const QStringList &, qint64, RowKind) override {}
    void rowError(qint64, const QString &) override {}
    void addRowStatus(qint64, const QString &, RowOutcome) override {}
    void showRowCount(qint64) override {}
    void showLoading(const QString &) override {}
    void endOfRun() override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QString> f = FuzzInput::fields(data, size, 2);
    const WebUrl::Url base = LinkResolution::parseBase(f.at(1));
    QString fragment;
    QString parsedFragment;
    FUZZ_CHECK(LinkResolution::resolveUtf8(f.at(0), LinkResolution::prepareBase(base), &fragment)
               == LinkResolution::resolveUtf8(f.at(0), base, &parsedFragment));
    FUZZ_CHECK(fragment == parsedFragment);
    NullHost host;
    for (const ScopeChoice scope : {ScopeChoice::DomainNameOnly, ScopeChoice::SubdomainNameOnly, ScopeChoice::AllDomainNames}) {
        RunSettings settings;
        settings.scope = scope;
        settings.options.ignoreExtensions = QStringLiteral("png css");
        settings.checkExternal = true; // links out of the scope become rows too
        settings.checkFragments = true;
        LinkAdmission admission(settings, host);
        admission.setScopeReference(f.at(1));
        admission.AddURL(f.at(0), f.at(1));
        if (admission.rowCount() == 0)
            continue;
        const QString caption = admission.rows().last();
        if (LinkResolution::kindOf(caption) == LinkResolution::Kind::Web) {
            const auto again = LinkResolution::resolve(caption, WebUrl::Url());
            FUZZ_CHECK(again && *again == caption);
        }
    }
    return 0;
}

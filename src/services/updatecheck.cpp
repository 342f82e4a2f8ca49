/*
 * Runs one update check and records its results in a shared UpdateCheckState and a settings store.
 * Execute() counts launches per installed version, restores the last download address, and, unless
 * updates are turned off or today's check limit is reached, posts a check request. From the
 * answer's lines it takes the latest version, the download address and an optional notice.
 * CheckDone is cleared first and set last, so a reader of the shared state can tell when the other
 * fields are final. Today's date and the machine identifier can be injected; the constructor fills
 * in defaults for them.
 */
#include "services/updatecheck.h"

#include "services/identity.h"
#include "services/transport.h"

#include "crawl/links/texttools.h"

namespace {

int readInt(QSettings &s, const QString &key, int defaultValue)
{
    bool ok = false;
    const int v = s.value(key).toString().toInt(&ok);
    // Values are stored as text; a missing or non-numeric value gives the default.
    return ok ? v : defaultValue;
}

// The answer's lines: each ends at CR, LF or CR LF; a break at the very end opens no further line, and
// an empty answer has none (a line that is missing leaves its stored value unchanged).
QStringList answerLines(const QString &answer)
{
    return TextTools::splitLines(answer);
}

// A version with its dots removed is a whole number, however many digits it has.
bool isWholeNumber(const QString &text)
{
    // For example, "1.2.3" becomes "123" and passes, while "", "+" and "12b" fail.
    qsizetype i = (text.startsWith(u'+') || text.startsWith(u'-')) ? 1 : 0;
    if (i >= text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return false;
    }
    return true;
}

} // namespace

std::unique_ptr<QSettings> openCheckerRegistry(const QString &registryPath)
{
    // An empty path selects the native per-user store; any other path is read as an INI file. Both
    // are scoped to the "Settings" group.
    std::unique_ptr<QSettings> s = registryPath.isEmpty()
        ? std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("MERIVAX"), QStringLiteral("Orvanta"))
        : std::make_unique<QSettings>(registryPath, QSettings::IniFormat);
    s->beginGroup(QStringLiteral("Settings"));
    return s;
}

TChecker::TChecker(std::shared_ptr<UpdateCheckState> state, CheckerEnvironment environment, QObject *parent)
    : QThread(parent), m_state(std::move(state)), m_env(std::move(environment))
{
    if (!m_env.today)
        m_env.today = [] { return QDate::currentDate(); };
    if (!m_env.machineGuid)
        m_env.machineGuid = [] { return Identity::MachineGuid(); };
}

QString TChecker::encodeUrl(const QString &url)
{
    // URLs are stored as Base64 of their UTF-8 bytes, and decodeUrl reverses this.
    return QString::fromLatin1(url.toUtf8().toBase64());
}

QString TChecker::decodeUrl(const QString &stored)
{
    return QString::fromUtf8(QByteArray::fromBase64(stored.toLatin1()));
}

void TChecker::Execute()
{
    UpdateCheckState &st = *m_state;
    st.CheckDone = false;
    st.CheckFailed = false;

    const QString guid = m_env.machineGuid();
    std::unique_ptr<QSettings> registry = openCheckerRegistry(m_env.registryPath);
    // A store error marks the check failed from the start, so no answer values are recorded even
    // if a request is sent.
    if (registry->status() != QSettings::NoError)
        st.CheckFailed = true;
    QSettings &reg = *registry;

    const QString storedDate = reg.value(QStringLiteral("LastUpdateCheck")).toString();
    int dayCount = readInt(reg, QStringLiteral("LastUpdateCheckCount"), 0);
    const QString installed = reg.value(QStringLiteral("InstalledVersion")).toString();

    st.HowMany = qMax(0, readInt(reg, QStringLiteral("HowMany"), 0));
    // A new installed version restarts the launch count, so HowMany is 1 on its first run.
    if (installed != m_env.appVersion)
        st.HowMany = 0;
    st.HowMany += 1;
    reg.setValue(QStringLiteral("HowMany"), QString::number(st.HowMany));
    reg.setValue(QStringLiteral("InstalledVersion"), m_env.appVersion);
    reg.sync(); // in the store before the request, so a program ended during a slow check keeps them

    const QString storedUrl = reg.value(QStringLiteral("CurrentURL")).toString();
    if (!storedUrl.isEmpty())
        st.DownloadURL = decodeUrl(storedUrl);
    st.ShowUpdate = readInt(reg, QStringLiteral("ShowUpdate"), 1);

    // The date is compared as a locale short-format string, so both sides must use the same
    // locale.
    const QString today = m_env.locale.toString(m_env.today(), QLocale::ShortFormat);
    // A check is skipped when ShowUpdate is 0, or when one has already been stored for today and
    // the count has reached MaxChecksPerDay.
    if (st.ShowUpdate != 0 && !(storedDate == today && dayCount >= MaxChecksPerDay)) {
        try {
            const QStringList fields{
                QStringLiteral("cmd=check"),
                QStringLiteral("appname=") + m_env.appDisplayName,
                QStringLiteral("version=") + m_env.appVersion,
                QStringLiteral("os=") + Identity::OSDescription(),
                QStringLiteral("local=") + Identity::LocaleTag(),
                QStringLiteral("guid=") + guid,
                QStringLiteral("howmany=") + QString::number(st.HowMany),
            };
            QString answer;
            try {
                answer = VendorTransport::VendorRequest(VendorTransport::CheckScript, fields, VendorTransport::CheckTimeoutMs);
            } catch (const OrvantaError &) {
                st.CheckFailed = true;
            }
            // On a transport failure the answer is empty, so it has no lines and nothing below is
            // read.
            const QStringList lines = answerLines(answer);
            if (answer.startsWith(QStringLiteral("ERROR")))
                st.CheckFailed = true;
            if (!st.CheckFailed) {
                // A new day restarts the count at 1; the same day adds one.
                dayCount = storedDate == today ? dayCount + 1 : 1;
                reg.setValue(QStringLiteral("LastUpdateCheck"), today);
                reg.setValue(QStringLiteral("LastUpdateCheckCount"), QString::number(dayCount));
                if (lines.size() >= 1) {
                    st.LatestVersion = VendorTransport::ExtractTagValue(lines.at(0), QStringLiteral("version"));
                    reg.setValue(QStringLiteral("CurrentVersion"), st.LatestVersion);
                }
                if (lines.size() >= 2) {
                    st.DownloadURL = VendorTransport::ExtractTagValue(lines.at(1), QStringLiteral("url"));
                    reg.setValue(QStringLiteral("CurrentURL"), encodeUrl(st.DownloadURL));
                }
                if (lines.size() >= 6) {
                    const QString notice = VendorTransport::ExtractTagValue(lines.at(5), QStringLiteral("important"));
                    if (!TextTools::trimControl(notice).isEmpty() && m_env.showNotice)
                        m_env.showNotice(notice);
                }
                QString digits = st.LatestVersion;
                digits.remove(u'.');
                // The update flag is set only when the latest version differs from this one and is
                // numeric once its dots are removed. On the same day, the raised count must also
                // stay below the limit. The flag is only ever set here, never cleared.
                if (st.LatestVersion != m_env.appVersion && isWholeNumber(digits)
                    && (storedDate != today || dayCount < MaxChecksPerDay))
                    st.UpdateAvailable = true;
            }
        } catch (...) {
            st.CheckFailed = true;
        }
    }
    // A second sync stores the date, count and answer values; it also runs when the check was
    // skipped.
    reg.sync();
    st.CheckDone = true;
}

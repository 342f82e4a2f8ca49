/*
 * Exercises the vendor-facing services (tag parsing, form encoding, machine identity, the daily
 * update check, the feedback form, the new-version popup and the background check job) against a
 * local TLS test server. initTestCase starts the server once and points the vendor host and
 * CA-file environment variables at it. The tests steer the server through files in m_vendorDir:
 * "answer" and "status" set the reply and "delay" makes it wait. "requests.log" holds one JSON
 * object per received request, which requests() reads back, and tests compare request counts
 * before and after an action to tell whether anything was sent. Each check uses its own temporary
 * registry file, so its stored counts start empty.
 */
#include "support/controllookup.h"
#include "support/testserver.h"
#include "services/gui/feedbackform.h"
#include "services/gui/newversion.h"
#include "services/identity.h"
#include "services/transport.h"
#include "services/updatecheck.h"
#include "services/updatecheckjob.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QFrame>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <thread>

using namespace VendorTransport;

class TestServices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void extractTagValue_data();
    void extractTagValue();
    void formEncoding();
    void identity();
    void updateCheck_data();
    void updateCheck();
    void dayCountingAndSixthStart();
    void notificationsOffAndNewVersion();
    void emails_data();
    void emails();
    void feedback();
    void popupLink();
    void missingLinesKeepStoredValues();
    void countsStoredBeforeTheRequest();
    void slowAnswerFails();
    void checkJobDeliversItsResult();
    void checkJobGoneBeforeItsResult();

private:
    void setAnswer(const QByteArray &answer, const QByteArray &status = "200 OK");
    // Seconds the vendor waits before it answers; empty: no wait.
    void setDelay(const QByteArray &seconds);
    QList<QJsonObject> requests();
    CheckerEnvironment jobEnvironment(const QString &registry) const;
    std::shared_ptr<UpdateCheckState> runCheck(const QString &registry, const QDate &today = QDate(2026, 12, 13), QStringList *notices = nullptr);

    QTemporaryDir m_vendorDir;
    TestServer *m_server = nullptr;
};

void TestServices::initTestCase()
{
    // The server and the two environment variables are set up once, before any test sends a
    // request, and the server stays up for the whole run.
    m_server = new TestServer(m_vendorDir.path());
    QVERIFY(m_server->isRunning());
    qputenv("ORVANTA_VENDOR_HOST", m_server->tls12HostPort().toUtf8());
    qputenv("SSL_CERT_FILE", TestServer::caFile().toUtf8());
}

void TestServices::setAnswer(const QByteArray &answer, const QByteArray &status)
{
    // Each call rewrites both files, so a call without a status sets "200 OK" again rather than
    // keeping an earlier error status.
    QFile a(m_vendorDir.filePath(QStringLiteral("answer")));
    QVERIFY(a.open(QIODevice::WriteOnly));
    a.write(answer);
    QFile s(m_vendorDir.filePath(QStringLiteral("status")));
    QVERIFY(s.open(QIODevice::WriteOnly));
    s.write(status);
}

void TestServices::setDelay(const QByteArray &seconds)
{
    QFile delay(m_vendorDir.filePath(QStringLiteral("delay")));
    if (seconds.isEmpty()) {
        // A missing file means no wait, so turning the delay off removes the file rather than
        // writing it empty; a file that is already gone counts as done.
        QVERIFY(!delay.exists() || delay.remove());
        return;
    }
    QVERIFY(delay.open(QIODevice::WriteOnly));
    delay.write(seconds);
}

QList<QJsonObject> TestServices::requests()
{
    QList<QJsonObject> out;
    QFile log(m_vendorDir.filePath(QStringLiteral("requests.log")));
    // The log holds every request since the server started, so callers compare sizes before and
    // after an action. A log that cannot be opened gives an empty list, and each non-empty line is
    // parsed as one JSON object.
    if (log.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : log.readAll().split('\n')) {
            if (!line.isEmpty())
                out.append(QJsonDocument::fromJson(line).object());
        }
    }
    return out;
}

// Runs one synchronous update check with a fixed date, an English (US) locale and a fixed GUID, so
// the encoded request body and the day counting stay predictable. When a list is given, notices
// collects the text the check would show.
std::shared_ptr<UpdateCheckState> TestServices::runCheck(const QString &registry, const QDate &today, QStringList *notices)
{
    // The state is shared with the checker and returned, so the test can read the flags the check
    // set once Execute returns.
    auto state = std::make_shared<UpdateCheckState>();
    CheckerEnvironment env;
    env.appDisplayName = QStringLiteral("MERIVAX - Orvanta");
    env.appVersion = QStringLiteral("4.0");
    env.registryPath = registry;
    env.today = [today] { return today; };
    env.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    env.machineGuid = [] { return QStringLiteral("{GUID}"); };
    env.showNotice = [notices](const QString &n) {
        if (notices)
            notices->append(n);
    };
    TChecker checker(state, env);
    checker.Execute();
    return state;
}

void TestServices::extractTagValue_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << QStringLiteral("<version>4.1</version>") << QStringLiteral("version") << QStringLiteral("4.1");
    // The tag argument is lower-cased before matching, but the line is not: VERSION finds
    // <version>, while version does not find <VERSION>.
    QTest::newRow("tag lower-cased") << QStringLiteral("<version>4.1</version>") << QStringLiteral("VERSION") << QStringLiteral("4.1");
    QTest::newRow("upper-case tags in the line") << QStringLiteral("<VERSION>4.1</VERSION>") << QStringLiteral("version") << QString();
    // The opening tag must start the line: one leading blank gives an empty result.
    QTest::newRow("leading blank") << QStringLiteral(" <version>4.1</version>") << QStringLiteral("version") << QString();
    QTest::newRow("empty value") << QStringLiteral("<version></version>") << QStringLiteral("version") << QString();
    QTest::newRow("empty tag") << QStringLiteral("<>x</>") << QString() << QString();
    // The text between the outer tags is returned as it is, markup included.
    QTest::newRow("tags inside kept") << QStringLiteral("<url><b>x</b></url>") << QStringLiteral("url") << QStringLiteral("<b>x</b>");
    QTest::newRow("overlapping tags") << QStringLiteral("<a></a>") << QStringLiteral("a") << QString();
}

void TestServices::extractTagValue()
{
    QFETCH(QString, line);
    QFETCH(QString, tag);
    QFETCH(QString, value);
    QCOMPARE(ExtractTagValue(line, tag), value);
}

void TestServices::formEncoding()
{
    // Only the part after a field's first '=' is encoded. In the value, '=' becomes %3D, '&' %26,
    // a space %20 and CR %0D, and é becomes its two UTF-8 bytes %C3%A9. Fields are joined by '&',
    // and an empty value keeps its '='.
    QCOMPARE(encodeForm({QStringLiteral("cmd=check"), QStringLiteral("feedback=a=b&c d\r\u00e9"), QStringLiteral("email=")}),
             QByteArray("cmd=check&feedback=a%3Db%26c%20d%0D%C3%A9&email="));
}

void TestServices::identity()
{
    QTemporaryDir dir;
    const QString idFile = dir.filePath(QStringLiteral("machine-id"));
    QFile f(idFile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("0123456789abcdef0123456789abcdef\n");
    f.close();
    // The GUID comes from a file holding 32 hex digits and a line end.
    const QString guid = Identity::MachineGuid(idFile);
    // the registry's form: lower case, no braces
    QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")).match(guid).hasMatch(), qPrintable(guid));
    // The same file must give the same GUID on every call.
    QCOMPARE(Identity::MachineGuid(idFile), guid);
    // The raw digits of the file must not appear in the GUID.
    QVERIFY(!guid.contains(QStringLiteral("0123456789")));
    // A missing file gives an empty string, not an error.
    QCOMPARE(Identity::MachineGuid(dir.filePath(QStringLiteral("missing"))), QString());
    // The locale tag is either "xx" or a language and region pair such as en-US.
    QVERIFY(QRegularExpression(QStringLiteral("^(xx|[a-z]{2,3}-[A-Z]{2})$")).match(Identity::LocaleTag()).hasMatch());
    QVERIFY2(QRegularExpression(QStringLiteral("^.+ \\(Version \\d+\\.\\d+, Build \\d+, (64|32)-bit Edition\\)$")).match(Identity::OSDescription()).hasMatch(),
             qPrintable(Identity::OSDescription()));
}

void TestServices::updateCheck_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("status");
    // recorded: the answer counts as a successful check, so CheckFailed is false,
    // LastUpdateCheckCount is stored and the URL is kept. popup: UpdateAvailable is set.
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<bool>("popup");
    QTest::addColumn<QString>("url");
    const QByteArray ok = "200 OK";
    QTest::newRow("another version") << QByteArray("<version>4.1</version>\r\n<url>https://dl.example/o41</url>\r\n") << ok << true << true << QStringLiteral("https://dl.example/o41");
    QTest::newRow("the same version") << QByteArray("<version>4.0</version>\n<url>https://dl.example/o40</url>") << ok << true << false << QStringLiteral("https://dl.example/o40");
    // A version lower than the installed 4.0 still announces; only an equal version or one that is
    // not numeric stays silent.
    QTest::newRow("a lower version") << QByteArray("<version>3.9</version>\n<url>u</url>") << ok << true << true << QStringLiteral("u");
    QTest::newRow("a version of many digits") << QByteArray("<version>2025.12.15.10</version>\r<url>u</url>") << ok << true << true << QStringLiteral("u");
    // "4.1b" is not numeric, so nothing is announced, though the answer is still recorded.
    QTest::newRow("not numeric") << QByteArray("<version>4.1b</version>\n<url>u</url>") << ok << true << false << QStringLiteral("u");
    QTest::newRow("empty url line") << QByteArray("<version>4.2</version>\n<url></url>") << ok << true << true << QString();
    // An "ERROR" answer, like a 500 status, counts as a failed check, and nothing is recorded.
    QTest::newRow("error answer") << QByteArray("ERROR: no") << ok << false << false << QString();
    QTest::newRow("error status") << QByteArray("<version>4.1</version>") << QByteArray("500 Internal Server Error") << false << false << QString();
    // An HTML page is a successful answer without version or URL lines: it is recorded but
    // announces nothing.
    QTest::newRow("an html page") << QByteArray("<html>\n<body>hello</body>\n</html>") << ok << true << false << QString();
    // Three mebibytes of answer count as a failed check.
    QTest::newRow("megabytes of answer") << QByteArray(3 * 1024 * 1024, 'x') << ok << false << false << QString();
}

void TestServices::updateCheck()
{
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, status);
    QFETCH(bool, recorded);
    QFETCH(bool, popup);
    QFETCH(QString, url);
    QTemporaryDir dir;
    const QString registry = dir.filePath(QStringLiteral("registry.ini"));
    setAnswer(answer, status);
    const qsizetype before = requests().size();
    const auto st = runCheck(registry);
    QVERIFY(st->CheckDone);
    QCOMPARE(requests().size(), before + 1);
    QCOMPARE(st->CheckFailed, !recorded);
    QCOMPARE(st->UpdateAvailable, popup);
    // HowMany counts program starts; a fresh registry gives 1.
    QCOMPARE(st->HowMany, 1);
    auto reg = openCheckerRegistry(registry);
    // InstalledVersion is written whatever the answer, even when the check failed.
    QCOMPARE(reg->value(QStringLiteral("InstalledVersion")).toString(), QStringLiteral("4.0"));
    QCOMPARE(reg->value(QStringLiteral("LastUpdateCheckCount")).toString(), recorded ? QStringLiteral("1") : QString());
    if (recorded) {
        QCOMPARE(st->DownloadURL, url);
        // CurrentURL is stored encoded, and decodeUrl turns it back into the URL from the answer.
        QCOMPARE(TChecker::decodeUrl(reg->value(QStringLiteral("CurrentURL")).toString()), url);
    }
    // the field list on the wire
    const QJsonObject request = requests().last();
    QCOMPARE(request.value(QStringLiteral("path")).toString(), QStringLiteral("/php/check2.php"));
    QCOMPARE(request.value(QStringLiteral("content_type")).toString(), QStringLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    const QString body = request.value(QStringLiteral("body")).toString();
    // Field order is fixed. Spaces in the display name become %20, the GUID's braces become %7B
    // and %7D, and howmany carries the start count.
    QVERIFY2(QRegularExpression(QStringLiteral("^cmd=check&appname=MERIVAX%20-%20Orvanta&version=4\\.0&os=[^&]+&local=[^&]+&guid=%7BGUID%7D&howmany=1$"))
                 .match(body).hasMatch(), qPrintable(body));
}

void TestServices::dayCountingAndSixthStart()
{
    QTemporaryDir dir;
    const QString registry = dir.filePath(QStringLiteral("registry.ini"));
    setAnswer("<version>4.1</version>\n<url>https://dl.example/</url>\n\n\n\n<important>Read this</important>\n");
    QStringList notices;
    // Five starts on one date each send a request and count HowMany up by one. The <important>
    // line of the answer becomes a notice every time.
    for (int run = 1; run <= 5; ++run) {
        const auto st = runCheck(registry, QDate(2026, 12, 13), &notices);
        QCOMPARE(st->UpdateAvailable, run < 5); // the fifth check of a day never announces
        QCOMPARE(st->HowMany, run);
    }
    QCOMPARE(notices.size(), 5);
    QCOMPARE(notices.first(), QStringLiteral("Read this"));
    const qsizetype before = requests().size();
    // The sixth start of the same date sends nothing and takes the download URL from the stored
    // value.
    const auto sixth = runCheck(registry);
    QCOMPARE(requests().size(), before); // no request on the sixth start of the day
    QVERIFY(sixth->CheckDone && !sixth->UpdateAvailable);
    QCOMPARE(sixth->HowMany, 6);
    QCOMPARE(sixth->DownloadURL, QStringLiteral("https://dl.example/")); // from the stored value
    // A new date restarts the daily count, so the stored count goes back to 1 and the check
    // announces again.
    const auto nextDay = runCheck(registry, QDate(2026, 12, 14));
    QVERIFY(nextDay->UpdateAvailable);
    QCOMPARE(openCheckerRegistry(registry)->value(QStringLiteral("LastUpdateCheckCount")).toString(), QStringLiteral("1"));
}

void TestServices::notificationsOffAndNewVersion()
{
    QTemporaryDir dir;
    const QString registry = dir.filePath(QStringLiteral("registry.ini"));
    {
        auto reg = openCheckerRegistry(registry);
        reg->setValue(QStringLiteral("ShowUpdate"), QStringLiteral("0"));
        reg->setValue(QStringLiteral("InstalledVersion"), QStringLiteral("3.9"));
        reg->setValue(QStringLiteral("HowMany"), QStringLiteral("17"));
        // LastUpdateCheckCount is stored as a list rather than text, so the check has to cope with
        // a value of the wrong type.
        reg->setValue(QStringLiteral("LastUpdateCheckCount"), QStringList{QStringLiteral("not"), QStringLiteral("text")});
    }
    setAnswer("<version>4.1</version>");
    const qsizetype before = requests().size();
    const auto st = runCheck(registry);
    // With ShowUpdate at 0, no request is sent at all.
    QCOMPARE(requests().size(), before);
    QCOMPARE(st->ShowUpdate, 0);
    QCOMPARE(st->HowMany, 1); // a new version counts its starts afresh
    QVERIFY(st->CheckDone && !st->UpdateAvailable);
    // The installed version is still updated to the running one, though no request was made.
    QCOMPARE(openCheckerRegistry(registry)->value(QStringLiteral("InstalledVersion")).toString(), QStringLiteral("4.0"));
}

void TestServices::emails_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << QStringLiteral("a@b.test") << true;
    // Before the @ the address may hold dots, plus signs, hyphens and underscores. After it, the
    // rows require a dot, allow hyphens but no underscore, and reject a final dot or hyphen.
    QTest::newRow("dots plus hyphen underscore before") << QStringLiteral("a.b+c-d_e@x.test") << true;
    QTest::newRow("hyphens and dots after") << QStringLiteral("a@x-y.b.c.test") << true;
    QTest::newRow("no dot after at") << QStringLiteral("a@localhost") << false;
    QTest::newRow("ends with a dot") << QStringLiteral("a@b.test.") << false;
    QTest::newRow("ends with a hyphen") << QStringLiteral("a@b.test-") << false;
    QTest::newRow("underscore after at") << QStringLiteral("a@b_c.test") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestServices::emails()
{
    QFETCH(QString, email);
    QFETCH(bool, valid);
    QCOMPARE(TFeedbackForm::IsValidEmail(email), valid);
}

void TestServices::feedback()
{
    QStringList boxes;
    int beeps = 0;
    TFeedbackForm::Environment env;
    env.appDisplayName = QStringLiteral("MERIVAX - Orvanta");
    env.appVersion = QStringLiteral("4.0");
    env.appProductName = QStringLiteral("Orvanta");
    env.beep = [&] { ++beeps; };
    env.infoBox = [&](QWidget *, const QString &t, const QString &c) { boxes << c + u'|' + t; };
    // Both kinds of box record "caption|text" in one list, so the last entry is always the latest
    // box of either kind.
    env.errorBox = env.infoBox;
    // Sending goes through the real transport to the test server, with the feedback time-out.
    env.send = [](const QStringList &fields) { return VendorRequest(FeedbackScript, fields, FeedbackTimeoutMs); };
    auto *form = new TFeedbackForm(env);
    QCOMPARE(form->windowTitle(), QStringLiteral("Orvanta feedback"));
    QCOMPARE(form->windowModality(), Qt::ApplicationModal);
    // Equal minimum and maximum sizes keep the user from resizing the form.
    QCOMPARE(form->minimumSize(), form->maximumSize()); // a fixed border
    // The form is centred on the available area of its screen.
    QCOMPARE(form->frameGeometry().center(), form->screen()->availableGeometry().center());
    QCOMPARE(ctl<QPlainTextEdit>(*form, "Memo1")->font().pointSize(), 10);
    QCOMPARE(ctl<QLineEdit>(*form, "Edit1")->font().pointSize(), 10);
    QCOMPARE(ctl<QLabel>(*form, "Label3")->font().pointSize(), 10);
    const qsizetype before = requests().size();
    // A left click on Panel4 chooses that panel's phrase, which later leads the feedback text.
    QTest::mouseClick(ctl<QFrame>(*form, "Panel4"), Qt::LeftButton);
    // Text made only of blanks and line breaks counts as empty: the form beeps and sends nothing.
    ctl<QPlainTextEdit>(*form, "Memo1")->setPlainText(QStringLiteral("  \n \t\n"));
    ctl<QPushButton>(*form, "BitBtn1")->click();
    QCOMPARE(beeps, 1);
    QCOMPARE(requests().size(), before);

    ctl<QPlainTextEdit>(*form, "Memo1")->setPlainText(QStringLiteral("  Nice &= tool\nreally  "));  // the line break goes as CR LF
    ctl<QLineEdit>(*form, "Edit1")->setText(QStringLiteral(" a@localhost "));
    ctl<QPushButton>(*form, "BitBtn1")->click();
    // The address is trimmed and checked before sending; a domain without a dot gives the failure
    // box and no request.
    QCOMPARE(boxes.last(), QStringLiteral("Failure|Invalid e-mail address!"));
    QCOMPARE(requests().size(), before);

    QTest::mouseClick(ctl<QFrame>(*form, "Panel5"), Qt::RightButton); // a right click chooses nothing
    ctl<QPlainTextEdit>(*form, "Memo1")->setPlainText(QStringLiteral("x"));
    ctl<QLineEdit>(*form, "Edit1")->setText(QStringLiteral(" me@mail.example "));
    setAnswer("ok");
    ctl<QPushButton>(*form, "BitBtn1")->click();
    QVERIFY(requests().last().value(QStringLiteral("body")).toString().contains(QStringLiteral("feedback=I%20like%20it")));
    ctl<QPlainTextEdit>(*form, "Memo1")->setPlainText(QStringLiteral("  Nice &= tool\nreally  "));
    ctl<QLineEdit>(*form, "Edit1")->setText(QStringLiteral(" a@localhost "));
    QTest::mouseClick(ctl<QFrame>(*form, "Panel5"), Qt::LeftButton); // the choice moves to the other panel
    ctl<QLineEdit>(*form, "Edit1")->setText(QStringLiteral(" me@mail.example "));
    setAnswer("ok");
    ctl<QPushButton>(*form, "BitBtn1")->click();
    // An answer of lower-case "ok" counts as not delivered and gives the failure box, though the
    // request was sent.
    QCOMPARE(boxes.last(), QStringLiteral("Failure|Something went wrong. Your feedback could not be delivered.\r\rPlease try again later."));
    // The body holds Panel5's phrase, a CR, and then the trimmed text with its line break as CR
    // LF; the trimmed address has its @ as %40.
    QCOMPARE(requests().last().value(QStringLiteral("body")).toString(),
             QStringLiteral("cmd=feedback&appname=MERIVAX%20-%20Orvanta&version=4.0&feedback=I%20dislike%20it%21%0DNice%20%26%3D%20tool%0D%0Areally&email=me%40mail.example"));

    ctl<QLineEdit>(*form, "Edit1")->clear();
    setAnswer("OK\r\n");
    // The QPointer turns null once the form deletes itself, which is what QTRY_VERIFY waits for
    // below.
    QPointer<TFeedbackForm> guard(form);
    form->show();
    ctl<QPushButton>(*form, "BitBtn1")->click();
    QCOMPARE(boxes.last(), QStringLiteral("Success|Your feedback is received.\r\rThank you!"));
    // With an empty address, the email field is left out of the body altogether.
    QVERIFY(!requests().last().value(QStringLiteral("body")).toString().contains(QStringLiteral("email=")));
    QTRY_VERIFY(guard.isNull()); // delivered: the form closed and freed itself
}

void TestServices::slowAnswerFails()
{
    // the time-out limits each wait for data: an answer that keeps silent for 1.5 times as long fails
    setAnswer("OK\r\n");
    setDelay("1.5");
    const QString url = QStringLiteral("https://") + m_server->tls12HostPort() + FeedbackScript;
    // A one-second time-out against a 1.5-second silence throws OrvantaError.
    QVERIFY_THROWS_EXCEPTION(OrvantaError, PostForm(url, {QStringLiteral("cmd=feedback")}, 1000));
    setDelay(QByteArray());
    // With the delay gone, the same call returns the body exactly as served, line end included.
    QCOMPARE(PostForm(url, {QStringLiteral("cmd=feedback")}, 1000), QStringLiteral("OK\r\n"));
}

void TestServices::missingLinesKeepStoredValues()
{
    // a line break at the end opens no line, an empty answer has none: what they lack stays stored
    QTemporaryDir dir;
    const QString registry = dir.filePath(QStringLiteral("registry.ini"));
    setAnswer("<version>4.1</version>\r\n<url>https://dl.example/o41</url>\r\n");
    runCheck(registry);
    setAnswer("<version>4.2</version>\n");
    // Each later run uses a new date, so it is the first start of that day and sends its request.
    runCheck(registry, QDate(2026, 12, 14));
    auto reg = openCheckerRegistry(registry);
    QCOMPARE(reg->value(QStringLiteral("CurrentVersion")).toString(), QStringLiteral("4.2"));
    // The second answer has no URL line, so the URL stored from the first answer stays.
    QCOMPARE(TChecker::decodeUrl(reg->value(QStringLiteral("CurrentURL")).toString()), QStringLiteral("https://dl.example/o41"));
    setAnswer("");
    runCheck(registry, QDate(2026, 12, 15));
    reg = openCheckerRegistry(registry);
    // An empty answer has no version line, so the stored 4.2 stays.
    QCOMPARE(reg->value(QStringLiteral("CurrentVersion")).toString(), QStringLiteral("4.2"));
}

void TestServices::countsStoredBeforeTheRequest()
{
    // a program ended during a slow check keeps the start count and the installed version
    QTemporaryDir dir;
    const QString registry = dir.filePath(QStringLiteral("registry.ini"));
    setAnswer("<version>4.0</version>");
    setDelay("1.5");
    // runCheck blocks until the slow answer arrives, so it runs on its own thread while this
    // thread reads the registry file in the middle of the request.
    std::thread check([&] { runCheck(registry); });
    QTest::qWait(700); // the request waits for the slow vendor
    // A separate QSettings reads the file itself; its keys sit under "Settings/", which shows both
    // values were written before the request went out.
    const QSettings stored(registry, QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("Settings/HowMany")).toString(), QStringLiteral("1"));
    QCOMPARE(stored.value(QStringLiteral("Settings/InstalledVersion")).toString(), QStringLiteral("4.0"));
    // The thread is joined before the delay is cleared, so the check ends before the next test
    // runs.
    check.join();
    setDelay(QByteArray());
}

void TestServices::popupLink()
{
    QList<QUrl> opened;
    auto open = [&](const QUrl &u) { opened << u; };
    TNewVer popup(QStringLiteral("Orvanta"), QStringLiteral("4.1"), QStringLiteral("https://dl.example/o41"),
                  QStringLiteral("https://merivax.example/"), open);
    QCOMPARE(ctl<QLabel>(popup, "Label1")->text(), QStringLiteral("UPDATE AVAILABLE"));
    QCOMPARE(ctl<QLabel>(popup, "Label2")->text(), QStringLiteral("Click to download Orvanta 4.1"));
    // A left click on Label2 opens the download URL, the first entry in the list checked below.
    QTest::mouseClick(ctl<QLabel>(popup, "Label2"), Qt::LeftButton);
    {
        TNewVer unsafe(QStringLiteral("Orvanta"), QStringLiteral("4.1"), QStringLiteral("file:///etc/passwd"),
                       QStringLiteral("https://merivax.example/"), open);
        // A file: link is not opened; the click opens the home page given as the fourth argument,
        // as an empty link does below.
        QTest::mouseClick(ctl<QLabel>(unsafe, "Label2"), Qt::LeftButton);
        TNewVer none(QStringLiteral("Orvanta"), QStringLiteral("4.1"), QString(), QStringLiteral("https://merivax.example/"), open);
        QTest::mouseClick(ctl<QLabel>(none, "Label2"), Qt::LeftButton);
        // a right click on the link opens nothing; the link does not drag the popup, the title does
        const qsizetype clicks = opened.size();
        QTest::mouseClick(ctl<QLabel>(none, "Label2"), Qt::RightButton);
        QCOMPARE(opened.size(), clicks);
        none.show();
        const QPoint start = none.pos();
        // Pressing on the link and moving must not move the popup.
        QTest::mousePress(ctl<QLabel>(none, "Label2"), Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseMove(ctl<QLabel>(none, "Label2"), QPoint(40, 30));
        QCOMPARE(none.pos(), start);
        QTest::mouseRelease(ctl<QLabel>(none, "Label2"), Qt::LeftButton, {}, QPoint(40, 30));
        QCOMPARE(opened.size(), clicks + 1); // released on the link: that is a click on it
        // The click made by the press and release is dropped, so the list holds only the three
        // clicks made before.
        opened.removeLast();
        QCOMPARE(opened, (QList<QUrl>{QUrl(QStringLiteral("https://dl.example/o41")), QUrl(QStringLiteral("https://merivax.example/")),
                                      QUrl(QStringLiteral("https://merivax.example/"))}));
    } // the other popups are gone: only the first one counts down below
    // countdown() is shared by all popups, so it is set only after the other popups are destroyed.
    // 2 gives two one-second steps.
    TNewVer::countdown() = 2;
    QTRY_VERIFY(popup.isVisible()); // opened by its start timer
    QTRY_COMPARE(TNewVer::countdown(), 1); // one a second
    // TimerClose runs while the count is above zero and stops once it reaches 0.
    QVERIFY(ctl<QTimer>(popup, "TimerClose")->isActive());
    QTRY_VERIFY(!ctl<QTimer>(popup, "TimerClose")->isActive());
    QCOMPARE(TNewVer::countdown(), 0);
    QTRY_VERIFY(!popup.isVisible()); // closed by itself after its animation
}

CheckerEnvironment TestServices::jobEnvironment(const QString &registry) const
{
    // today, locale and showNotice are left unset here; the job's notices reach the test through
    // the noticeArrived signal.
    CheckerEnvironment env;
    env.appDisplayName = QStringLiteral("MERIVAX - Orvanta");
    env.appVersion = QStringLiteral("4.0");
    env.registryPath = registry;
    env.machineGuid = [] { return QStringLiteral("{GUID}"); };
    return env;
}

void TestServices::checkJobDeliversItsResult()
{
    setAnswer("<version>4.1</version>\n<url>https://dl.example/o41</url>\n\n\n\n<important>Read me</important>\n");
    QTemporaryDir dir;
    UpdateCheckJob job(jobEnvironment(dir.filePath(QStringLiteral("reg.ini"))));
    QStringList notices;
    connect(&job, &UpdateCheckJob::noticeArrived, this, [&](const QString &n) { notices.append(n); });
    UpdateCheckResult result;
    int results = 0;
    connect(&job, &UpdateCheckJob::finished, this, [&](const UpdateCheckResult &r) {
        result = r;
        ++results;
    });
    job.start();
    // finished comes through the event loop, which QTRY_COMPARE_WITH_TIMEOUT keeps running for up
    // to 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(results, 1, 20000);
    QCOMPARE(notices, QStringList{QStringLiteral("Read me")}); // shown on this thread, before the result
    QVERIFY(result.updateAvailable && !result.failed);
    QCOMPARE(result.latestVersion, QStringLiteral("4.1"));
    QCOMPARE(result.downloadUrl, QStringLiteral("https://dl.example/o41"));
}

void TestServices::checkJobGoneBeforeItsResult()
{
    // the window closes while a slow vendor answers: its job goes at once (waiting for the check, never
    // longer than the check's time-out), and nothing is delivered to it afterwards
    setAnswer("<version>4.1</version>\n<url>https://dl.example/o41</url>\n\n\n\n<important>Late</important>\n");
    setDelay("1.5");
    QTemporaryDir dir;
    int delivered = 0;
    // The receiver outlives the window and the job, so a signal sent after the window is gone
    // would still reach these lambdas and be counted.
    QObject receiver;
    {
        auto *window = new QObject;
        // The job is a child of window, so deleting window deletes the job while its request is
        // still waiting.
        auto *job = new UpdateCheckJob(jobEnvironment(dir.filePath(QStringLiteral("reg.ini"))), window);
        connect(job, &UpdateCheckJob::finished, &receiver, [&] { ++delivered; });
        connect(job, &UpdateCheckJob::noticeArrived, &receiver, [&] { ++delivered; });
        job->start();
        QTest::qWait(200); // the request is on its way
        delete window;
    }
    // This wait runs the event loop, so any signal already queued from the job would be delivered
    // and counted here.
    QTest::qWait(300);
    QCOMPARE(delivered, 0);
    setDelay(QByteArray());
}

QTEST_MAIN(TestServices)
#include "tst_services.moc"

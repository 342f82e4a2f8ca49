/*
 * Starts the fixture server as a python3 child, or reuses one whose ports ORVANTA_TEST_SERVER
 * holds, reading the three ports from one JSON line. Any failure leaves the ports at zero, which
 * isRunning reports. The destructor stops only a child it started.
 */
#include "support/testserver.h"

#include <QJsonDocument>
#include <QJsonObject>

TestServer::TestServer(const QString &vendorDir)
{
    // A server started beforehand (by scripts/tsan.sh: a child started from a ThreadSanitizer build
    // would blind the sanitizer to the locks of the test's own threads) is used as it is.
    const QByteArray started = qgetenv("ORVANTA_TEST_SERVER");
    // A vendor folder always starts a fresh child, since only the child gets the --vendor-dir
    // argument.
    if (vendorDir.isEmpty() && !started.isEmpty()) {
        readPorts(started);
        return;
    }
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{QStringLiteral(ORVANTA_FIXTURES "/testserver.py"), QStringLiteral("--lifetime"), QStringLiteral("900")};
    if (!vendorDir.isEmpty())
        args << QStringLiteral("--vendor-dir") << vendorDir;
    m_process.start(QStringLiteral("python3"), args);
    if (!m_process.waitForStarted(10000))
        return;
    // Waits for the first full line, the port JSON; 10 s without output gives up.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(10000))
            return;
    }
    readPorts(m_process.readLine());
}

void TestServer::readPorts(const QByteArray &json)
{
    // Malformed JSON or missing keys give 0, so isRunning stays false.
    const QJsonObject ports = QJsonDocument::fromJson(json).object();
    m_http = ports.value(QStringLiteral("http")).toInt();
    m_tls12 = ports.value(QStringLiteral("tls12")).toInt();
    m_tls13 = ports.value(QStringLiteral("tls13")).toInt();
}

TestServer::~TestServer()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Closing stdin gives the child a chance to exit; kill follows if it is still running after 3
    // s.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString TestServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_http).arg(path);
}

QString TestServer::tls12Url(const QString &path) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(m_tls12).arg(path);
}

QString TestServer::tls13Url(const QString &path) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(m_tls13).arg(path);
}

QString TestServer::tls12HostPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_tls12);
}

QString TestServer::caFile()
{
    return QStringLiteral(ORVANTA_FIXTURES "/tls/ca.pem");
}

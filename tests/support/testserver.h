#pragma once

#include <QProcess>
#include <QString>

// The loopback test server of tests/fixtures/testserver.py: plain HTTP, TLS 1.2 only and TLS 1.3
// only, each on an ephemeral port of 127.0.0.1. It ends with this object.
class TestServer
{
public:
    // `vendorDir`: a folder whose "answer" (and "status") files the vendor scripts answer with; each
    // request is logged to its "requests.log"
    explicit TestServer(const QString &vendorDir = QString());
    ~TestServer();
    bool isRunning() const { return m_http > 0; }

    QString url(const QString &path) const;      // http://127.0.0.1:port + path
    QString tls12Url(const QString &path) const; // https://127.0.0.1:port + path
    QString tls13Url(const QString &path) const;
    QString tls12HostPort() const;               // 127.0.0.1:port of the TLS 1.2 listener
    static QString caFile();                     // the test CA that signed the TLS certificate

private:
    void readPorts(const QByteArray &json);

    QProcess m_process;
    int m_http = 0;
    int m_tls12 = 0;
    int m_tls13 = 0;
};

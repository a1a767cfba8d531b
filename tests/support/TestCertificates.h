#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QTemporaryDir>

// Certificates for TLS tests, made once per process by the openssl command in a temporary
// folder: a test CA, and server certificates (PEM, EC keys) that it signed:
//   server      for "localhost" and 127.0.0.1, valid now;
//   wrongHost   for "mail.example.net" only;
//   expired     for "localhost", valid in 2020 only;
//   selfSigned  for "localhost", signed by itself, not by the CA.
// Raises std::runtime_error when openssl fails.
class TestCertificates
{
public:
    struct Pair
    {
        QString cert;
        QString key;
    };
    [[nodiscard]] static const TestCertificates &instance();

    [[nodiscard]] const QString &caFile() const { return m_caFile; }
    [[nodiscard]] const Pair &server() const { return m_server; }
    [[nodiscard]] const Pair &wrongHost() const { return m_wrongHost; }
    [[nodiscard]] const Pair &expired() const { return m_expired; }
    [[nodiscard]] const Pair &selfSigned() const { return m_selfSigned; }
    [[nodiscard]] QList<QSslCertificate> ca() const;

    // Adds the test CA to the process's default TLS configuration, as an administrator adds a
    // company CA to the system's store; the program itself offers no such switch.
    static void trustTestCaInProcess();

private:
    TestCertificates();
    void openssl(const QStringList &arguments) const;
    Pair signedPair(const QString &name, const QString &subjectAltName, const QStringList &dates) const;

    QTemporaryDir m_dir;
    QString m_caFile;
    QString m_caKey;
    Pair m_server;
    Pair m_wrongHost;
    Pair m_expired;
    Pair m_selfSigned;
};

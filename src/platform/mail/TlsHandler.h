#pragma once

#include <QList>
#include <QSslCertificate>

// How a mail connection does TLS: always as the client, TLS 1.2 or newer, with the
// server's certificate chain and host name verified and the host name sent by SNI. The
// trusted roots are the system's (QSslConfiguration::defaultConfiguration()) plus any
// added here; there is deliberately no way to switch verification off.
class TlsHandler
{
public:
    // Extra trusted roots, e.g. a company's own CA, or a test CA.
    void addCaCertificates(const QList<QSslCertificate> &certificates) { m_extraCas.append(certificates); }
    [[nodiscard]] const QList<QSslCertificate> &extraCaCertificates() const { return m_extraCas; }

private:
    QList<QSslCertificate> m_extraCas;
};

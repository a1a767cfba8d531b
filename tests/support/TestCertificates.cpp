#include "support/TestCertificates.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>

#include <stdexcept>

namespace {
const QStringList ecKey{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
}

const TestCertificates &TestCertificates::instance()
{
    static const TestCertificates certificates;
    return certificates;
}

void TestCertificates::openssl(const QStringList &arguments) const
{
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("openssl " + arguments.join(u' ').toStdString() + " failed: "
                                 + process.readAll().toStdString());
}

TestCertificates::Pair TestCertificates::signedPair(const QString &name, const QString &subjectAltName,
                                                    const QStringList &dates) const
{
    const QDir dir(m_dir.path());
    Pair pair{dir.filePath(name + QStringLiteral(".pem")), dir.filePath(name + QStringLiteral(".key"))};
    openssl(QStringList{QStringLiteral("req")} + ecKey
            + QStringList{QStringLiteral("-keyout"), pair.key, QStringLiteral("-out"), name + QStringLiteral(".csr"),
                          QStringLiteral("-subj"), QStringLiteral("/CN=") + subjectAltName.section(u',', 0, 0).section(u':', 1),
                          QStringLiteral("-addext"), QStringLiteral("subjectAltName=") + subjectAltName});
    openssl(QStringList{QStringLiteral("ca"), QStringLiteral("-batch"), QStringLiteral("-config"),
                        QStringLiteral("ca.cnf"), QStringLiteral("-cert"), m_caFile, QStringLiteral("-keyfile"),
                        m_caKey, QStringLiteral("-in"), name + QStringLiteral(".csr"), QStringLiteral("-out"),
                        pair.cert, QStringLiteral("-notext")}
            + dates);
    return pair;
}

TestCertificates::TestCertificates()
{
    if (!m_dir.isValid())
        throw std::runtime_error("TestCertificates: no temporary folder");
    const QDir dir(m_dir.path());
    QFile config(dir.filePath(QStringLiteral("ca.cnf")));
    if (!config.open(QIODevice::WriteOnly))
        throw std::runtime_error("TestCertificates: cannot write ca.cnf");
    config.write("[ca]\ndefault_ca = test\n"
                 "[test]\ndatabase = index.txt\nnew_certs_dir = .\nserial = serial\ndefault_md = sha256\n"
                 "policy = any\ncopy_extensions = copy\nunique_subject = no\n"
                 "[any]\ncommonName = supplied\n");
    config.close();
    QFile(dir.filePath(QStringLiteral("index.txt"))).open(QIODevice::WriteOnly);
    QFile serial(dir.filePath(QStringLiteral("serial")));
    if (serial.open(QIODevice::WriteOnly))
        serial.write("1000\n");
    serial.close();

    m_caFile = dir.filePath(QStringLiteral("ca.pem"));
    m_caKey = dir.filePath(QStringLiteral("ca.key"));
    openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey
            + QStringList{QStringLiteral("-keyout"), m_caKey, QStringLiteral("-out"), m_caFile, QStringLiteral("-days"),
                          QStringLiteral("3"), QStringLiteral("-subj"), QStringLiteral("/CN=Postello Test CA"),
                          QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                          QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
    const QStringList valid{QStringLiteral("-days"), QStringLiteral("2")};
    m_server = signedPair(QStringLiteral("server"), QStringLiteral("DNS:localhost,IP:127.0.0.1"), valid);
    m_wrongHost = signedPair(QStringLiteral("wronghost"), QStringLiteral("DNS:mail.example.net"), valid);
    m_expired = signedPair(QStringLiteral("expired"), QStringLiteral("DNS:localhost,IP:127.0.0.1"),
                           {QStringLiteral("-startdate"), QStringLiteral("20200101000000Z"), QStringLiteral("-enddate"),
                            QStringLiteral("20210101000000Z")});
    m_selfSigned = {dir.filePath(QStringLiteral("selfsigned.pem")), dir.filePath(QStringLiteral("selfsigned.key"))};
    openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey
            + QStringList{QStringLiteral("-keyout"), m_selfSigned.key, QStringLiteral("-out"), m_selfSigned.cert,
                          QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                          QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                          QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
}

QList<QSslCertificate> TestCertificates::ca() const
{
    return QSslCertificate::fromPath(m_caFile);
}

void TestCertificates::trustTestCaInProcess()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    const QList<QSslCertificate> testCa = instance().ca();
    if (!configuration.caCertificates().contains(testCa.value(0))) {
        configuration.addCaCertificates(testCa);
        QSslConfiguration::setDefaultConfiguration(configuration);
    }
}

#include "support/SmtpTestServer.h"

#include "support/OwnNetwork.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>
#include <string>

SmtpTestServer::SmtpTestServer() : SmtpTestServer(Options()) {}

SmtpTestServer::SmtpTestServer(const Options &options)
{
    if (!m_dir.isValid())
        throw std::runtime_error("SmtpTestServer: no temporary folder");
    // A fixed port is this process's own only in a network namespace of its own.
    if (options.port != 0 && !OwnNetwork::entered())
        throw std::runtime_error("SmtpTestServer: port " + std::to_string(options.port)
                                 + " needs a network namespace of its own: " + OwnNetwork::enter().toStdString());
    QStringList arguments{QStringLiteral(POSTELLO_SOURCE_DIR "/tests/support/smtp_server.py"),
                          QStringLiteral("--outdir"), m_dir.path(), QStringLiteral("--port"),
                          QString::number(options.port)};
    if (options.tls != Tls::None) {
        arguments << QStringLiteral("--tls")
                  << (options.tls == Tls::Implicit ? QStringLiteral("implicit") : QStringLiteral("starttls"))
                  << QStringLiteral("--cert") << options.certFile << QStringLiteral("--key") << options.keyFile;
    }
    if (!options.auth.isEmpty()) {
        arguments << QStringLiteral("--auth") << options.auth.join(u',') << QStringLiteral("--user") << options.user
                  << QStringLiteral("--password") << options.password;
    }
    const std::pair<const char *, const QStringList &> lists[] = {
        {"--reject", options.reject},          {"--tempfail", options.tempFail}, {"--break-data", options.breakInData},
        {"--no-reply", options.takeAndClose}, {"--hold", options.takeAndHold},
    };
    for (const auto &[option, list] : lists) {
        if (!list.isEmpty())
            arguments << QString::fromLatin1(option) << list.join(u',');
    }
    if (!options.oauthTokens.isEmpty())
        arguments << QStringLiteral("--oauth-tokens") << options.oauthTokens;
    if (!options.refuseSender.isEmpty())
        arguments << QStringLiteral("--refuse-sender") << options.refuseSender;
    if (options.once421 >= 0)
        arguments << QStringLiteral("--once-421") << QString::number(options.once421);
    if (options.pipelining)
        arguments << QStringLiteral("--pipelining");
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!m_process.waitForStarted(10000))
        throw std::runtime_error("SmtpTestServer: /usr/bin/python3 does not start");
    QElapsedTimer clock;
    clock.start();
    while (!m_process.canReadLine()) {
        if (m_process.state() == QProcess::NotRunning || clock.elapsed() > 20000)
            throw std::runtime_error("SmtpTestServer: aiosmtpd did not start (is python3-aiosmtpd installed, "
                                     "is the port free?)");
        m_process.waitForReadyRead(200);
    }
    const QByteArray line = m_process.readLine().trimmed();
    if (!line.startsWith("READY "))
        throw std::runtime_error("SmtpTestServer: unexpected output: " + line.toStdString());
    m_port = static_cast<quint16>(line.mid(6).toUInt());
}

SmtpTestServer::~SmtpTestServer()
{
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

int SmtpTestServer::connections() const
{
    QFile file(QDir(m_dir.path()).filePath(QStringLiteral("connections")));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return int(file.readAll().count('\n'));
}

QList<ReceivedMail> SmtpTestServer::messages() const
{
    QList<ReceivedMail> mails;
    const QDir dir(m_dir.path());
    for (const QString &name : dir.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        ReceivedMail mail;
        mail.path = dir.filePath(name);
        QFile raw(mail.path);
        if (raw.open(QIODevice::ReadOnly))
            mail.raw = raw.readAll();
        QFile info(dir.filePath(name.chopped(4) + QStringLiteral(".json")));
        if (info.open(QIODevice::ReadOnly)) {
            const QJsonObject object = QJsonDocument::fromJson(info.readAll()).object();
            mail.mailFrom = object.value(QStringLiteral("mail_from")).toString();
            for (const auto &value : object.value(QStringLiteral("rcpt_tos")).toArray())
                mail.rcptTos.append(value.toString());
            mail.tls = object.value(QStringLiteral("tls")).toBool();
            mail.helo = object.value(QStringLiteral("helo")).toString();
            mail.sni = object.value(QStringLiteral("sni")).toString();
            mail.tlsVersion = object.value(QStringLiteral("tls_version")).toString();
            mail.authMechanism = object.value(QStringLiteral("auth_mechanism")).toString();
            mail.authUser = object.value(QStringLiteral("auth_user")).toString();
        }
        mails.append(mail);
    }
    return mails;
}

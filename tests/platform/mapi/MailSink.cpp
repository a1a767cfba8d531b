#include "MailSink.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <stdexcept>

namespace {

const QString Python = QStringLiteral("/usr/bin/python3");
const QString Msmtp = QStringLiteral("/usr/bin/msmtp");

void writeFile(const QString &path, const QByteArray &content, QFileDevice::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    file.close();
    file.setPermissions(permissions);
}

} // namespace

MailSink::MailSink()
{
    const QString mails = m_dir.filePath(QStringLiteral("mails"));
    QDir().mkpath(mails);
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(Python, {QStringLiteral(MAIL_SINK_DIR "/mail_sink.py"), mails});
    if (!m_server.waitForStarted(10000))
        throw std::runtime_error("cannot start aiosmtpd");
    while (!m_server.canReadLine()) {
        if (!m_server.waitForReadyRead(20000))
            throw std::runtime_error("aiosmtpd did not report its port");
    }
    m_port = static_cast<quint16>(m_server.readLine().trimmed().toUInt());

    const QString rc = m_dir.filePath(QStringLiteral("msmtprc"));
    writeFile(rc,
              QStringLiteral("account default\nhost 127.0.0.1\nport %1\nfrom envelope@postello.test\n"
                             "auth off\ntls off\nsyslog off\n")
                  .arg(m_port)
                  .toUtf8(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_sendmail = m_dir.filePath(QStringLiteral("sendmail"));
    writeFile(m_sendmail, QStringLiteral("#!/bin/sh\nexec %1 -C '%2' \"$@\"\n").arg(Msmtp, rc).toUtf8(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

MailSink::~MailSink()
{
    m_server.kill();
    m_server.waitForFinished();
}

int MailSink::mailCount() const
{
    return static_cast<int>(QDir(m_dir.filePath(QStringLiteral("mails")))
                                .entryList({QStringLiteral("*.eml")}, QDir::Files)
                                .size());
}

QJsonObject MailSink::parsedMail(int n) const
{
    QProcess parser;
    parser.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    parser.start(Python, {QStringLiteral(MAIL_SINK_DIR "/parse_mail.py"),
                          m_dir.filePath(QStringLiteral("mails/%1.eml").arg(n))});
    if (!parser.waitForFinished(30000) || parser.exitCode() != 0)
        throw std::runtime_error("parse_mail.py failed");
    return QJsonDocument::fromJson(parser.readAllStandardOutput()).object();
}

QByteArray MailSink::rawMail(int n) const
{
    QFile file(m_dir.filePath(QStringLiteral("mails/%1.eml").arg(n)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QJsonObject MailSink::envelope(int n) const
{
    QFile file(m_dir.filePath(QStringLiteral("mails/%1.json").arg(n)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void writeFakeSendmail(const QString &path, int exitCode, double sleepSeconds)
{
    const QString ending = exitCode < 0 ? QStringLiteral("kill -%1 $$\n").arg(-exitCode)
                                        : QStringLiteral("exit %1\n").arg(exitCode);
    writeFile(path,
              QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.args'\n"
                             "cat > '%1.stdin'\nsleep %2\n")
                      .arg(path)
                      .arg(sleepSeconds)
                      .toUtf8()
                  + ending.toUtf8(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

#include "SendmailStandIns.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace {

void writeFile(const QString &path, const QByteArray &content, QFileDevice::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    file.close();
    file.setPermissions(permissions);
}

} // namespace

QString writeMsmtpSendmail(const QString &dir, quint16 port)
{
    const QString rc = QDir(dir).filePath(QStringLiteral("msmtprc"));
    writeFile(rc,
              QStringLiteral("account default\nhost 127.0.0.1\nport %1\nfrom envelope@postello.test\n"
                             "auth off\ntls off\nsyslog off\n")
                  .arg(port)
                  .toUtf8(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString script = QDir(dir).filePath(QStringLiteral("sendmail"));
    writeFile(script, QStringLiteral("#!/bin/sh\nexec /usr/bin/msmtp -C '%1' \"$@\"\n").arg(rc).toUtf8(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return script;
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

ReceivedMail MsmtpDelivery::onlyNewMail() const
{
    const QList<ReceivedMail> mails = m_server.messages();
    if (mails.size() != m_before + 1)
        throw std::runtime_error("expected exactly one new mail");
    return mails.last();
}

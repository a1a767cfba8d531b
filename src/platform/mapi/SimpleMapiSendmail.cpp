// MAPISendMail on systems without Simple MAPI: the sendmail interface that every mail
// transfer agent provides stands in for the system's standard mail program.
#include "platform/mapi/SimpleMapi.h"

#include "platform/mapi/MapiMessageWriter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QTimer>

namespace {

QString &sendmailOverride()
{
    static QString path;
    return path;
}

// sendmail returns EX_NOUSER when it refuses a recipient.
constexpr int ExitNoUser = 67;
// A mail program that neither finishes nor fails in this time is given up.
constexpr int SendmailTimeLimitMs = 10 * 60 * 1000;

QString findSendmail()
{
    const QStringList candidates = sendmailOverride().isEmpty()
        ? QStringList{QStringLiteral("/usr/sbin/sendmail"), QStringLiteral("/usr/lib/sendmail")}
        : QStringList{sendmailOverride()};
    for (const QString &candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return candidate;
    }
    return {};
}

// The records carry texts in the ANSI code page, which is Windows-1252 outside Windows.
QString fromAnsi(const char *text)
{
    if (text == nullptr)
        return {};
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid())
        return QString::fromLatin1(text);
    return decoder.decode(QByteArrayView(text));
}

bool hasControlCharacter(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
            return true;
    }
    return false;
}

// One bare addr-spec of printable ASCII: sendmail -t reads the recipients from the header,
// so a blank, comma, bracket or quote could smuggle in further recipients or a display name.
bool isPlainAddress(const QString &address)
{
    static const QString forbidden = QStringLiteral("<>()[],;:\"\\");
    if (address.size() > 254)
        return false;
    for (QChar c : address) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F || forbidden.contains(c))
            return false;
    }
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    return at > 0 && at < address.size() - 1 && address.indexOf(QLatin1Char('@'), at + 1) < 0;
}

std::uint32_t addAttachments(const MapiMessage &message, MapiMessageWriter &writer)
{
    if (message.nFileCount > 0 && message.lpFiles == nullptr)
        return MAPI_E_ATTACHMENT_NOT_FOUND;
    for (std::uint32_t i = 0; i < message.nFileCount; ++i) {
        const MapiFileDesc &file = message.lpFiles[i];
        const QString path = fromAnsi(file.lpszPathName);
        if (path.isEmpty() || !QFileInfo::exists(path))
            return MAPI_E_ATTACHMENT_NOT_FOUND;
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return MAPI_E_ATTACHMENT_OPEN_FAILURE;
        const QByteArray content = in.readAll();
        if (in.error() != QFileDevice::NoError)
            return MAPI_E_ATTACHMENT_OPEN_FAILURE;
        // The mail shows the last part of the file name, as mail programs do with a full path.
        QString shownName = fromAnsi(file.lpszFileName);
        if (shownName.isEmpty())
            shownName = path;
        shownName = shownName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
        writer.addAttachment(shownName, content);
    }
    return SUCCESS_SUCCESS;
}

std::uint32_t composeMessage(const MapiMessage &message, MapiMessageWriter &writer)
{
    if (message.nRecipCount == 0 || message.lpRecips == nullptr)
        return MAPI_E_UNKNOWN_RECIPIENT;

    if (message.lpOriginator != nullptr) {
        const QString address = fromAnsi(message.lpOriginator->lpszAddress);
        if (hasControlCharacter(address))
            return MAPI_E_FAILURE;
        // Like a MAPI mail program, sendmail knows the user's own address; a sender field
        // that holds no usable address leaves the From line to it.
        if (isPlainAddress(address)) {
            writer.setFrom({fromAnsi(message.lpOriginator->lpszName), address});
            writer.setReceiptRequested((message.flFlags & MAPI_RECEIPT_REQUESTED) != 0);
        }
    }

    for (std::uint32_t i = 0; i < message.nRecipCount; ++i) {
        const MapiRecipDesc &recip = message.lpRecips[i];
        MapiMessageWriter::RecipientKind kind;
        switch (recip.ulRecipClass) {
        case MAPI_TO:
            kind = MapiMessageWriter::RecipientKind::To;
            break;
        case MAPI_CC:
            kind = MapiMessageWriter::RecipientKind::Cc;
            break;
        case MAPI_BCC:
            kind = MapiMessageWriter::RecipientKind::Bcc;
            break;
        default:
            return MAPI_E_BAD_RECIPTYPE;
        }
        const QString address = fromAnsi(recip.lpszAddress);
        if (!isPlainAddress(address))
            return MAPI_E_UNKNOWN_RECIPIENT;
        writer.addRecipient(kind, {fromAnsi(recip.lpszName), address});
    }

    writer.setSubject(fromAnsi(message.lpszSubject));
    writer.setText(fromAnsi(message.lpszNoteText));
    return addAttachments(message, writer);
}

// Runs sendmail with the message on its standard input. The wait runs a local event loop,
// so the window keeps painting and taking input while the mail program works.
std::uint32_t runSendmail(const QString &program, const QByteArray &mail)
{
    QProcess process;
    process.setProgram(program);
    // -t: recipients from the header, never from the command line; -i: a line with a single
    // dot does not end the mail.
    process.setArguments({QStringLiteral("-t"), QStringLiteral("-i")});
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    bool failedToStart = false;
    bool timedOut = false;
    if (QCoreApplication::instance() != nullptr) {
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                failedToStart = true;
                loop.quit();
            }
        });
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            process.kill();
        });
        process.start(QIODevice::ReadWrite);
        process.write(mail);
        process.closeWriteChannel();
        limit.start(SendmailTimeLimitMs);
        if (!failedToStart && process.state() != QProcess::NotRunning)
            loop.exec();
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    } else {
        process.start(QIODevice::ReadWrite);
        failedToStart = !process.waitForStarted();
        if (!failedToStart) {
            process.write(mail);
            process.closeWriteChannel();
            if (!process.waitForFinished(SendmailTimeLimitMs)) {
                timedOut = true;
                process.kill();
                process.waitForFinished();
            }
        }
    }

    if (failedToStart)
        return MAPI_USER_ABORT;
    if (timedOut || process.exitStatus() != QProcess::NormalExit)
        return MAPI_E_FAILURE;
    if (process.exitCode() == 0)
        return SUCCESS_SUCCESS;
    return process.exitCode() == ExitNoUser ? MAPI_E_UNKNOWN_RECIPIENT : MAPI_E_FAILURE;
}

} // namespace

void setSendmailPathForTesting(const QString &path)
{
    sendmailOverride() = path;
}

std::uint32_t MAPISendMail(std::uintptr_t, std::uintptr_t, MapiMessage *lpMessage, std::uint32_t,
                           std::uint32_t)
{
    if (lpMessage == nullptr)
        return MAPI_E_FAILURE;
    const QString program = findSendmail();
    if (program.isEmpty())
        return MAPI_USER_ABORT;

    MapiMessageWriter writer;
    if (const std::uint32_t code = composeMessage(*lpMessage, writer); code != SUCCESS_SUCCESS)
        return code;
    return runSendmail(program, writer.toBytes());
}

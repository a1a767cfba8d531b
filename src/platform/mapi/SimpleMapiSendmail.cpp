// MAPISendMail on systems without Simple MAPI: the sendmail interface that every mail
// transfer agent provides stands in for the system's standard mail program.
#include "platform/mapi/SimpleMapi.h"

#include "platform/mail/MailMessage.h"
#include "platform/mail/MessageWriter.h"
#include "platform/system/PostelloError.h"
#include "platform/text/TextEncoding.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace {

// sendmail returns EX_NOUSER when it refuses a recipient.
constexpr int ExitNoUser = 67;
// A mail program that neither finishes nor fails in this time is given up.
constexpr int SendmailTimeLimitMs = 10 * 60 * 1000;

QString findSendmail(const QString &chosen)
{
    const QStringList candidates = chosen.isEmpty()
        ? QStringList{QStringLiteral("/usr/sbin/sendmail"), QStringLiteral("/usr/lib/sendmail")}
        : QStringList{chosen};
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
    return text == nullptr ? QString() : DecodeAnsi(QByteArrayView(text));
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

// Checks the files here, so that a missing and an unreadable one get their own codes.
std::uint32_t addAttachments(const MapiMessage &message, MailMessage &mail)
{
    if (message.nFileCount > 0 && message.lpFiles == nullptr)
        return MAPI_E_ATTACHMENT_NOT_FOUND;
    for (std::uint32_t i = 0; i < message.nFileCount; ++i) {
        const QString path = fromAnsi(message.lpFiles[i].lpszPathName);
        if (path.isEmpty() || !QFileInfo::exists(path))
            return MAPI_E_ATTACHMENT_NOT_FOUND;
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return MAPI_E_ATTACHMENT_OPEN_FAILURE;
        mail.addAttachment(path);
    }
    return SUCCESS_SUCCESS;
}

std::uint32_t composeMessage(const MapiMessage &message, MailMessage &mail)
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
            const MailAddress from{fromAnsi(message.lpOriginator->lpszName), address};
            mail.setFrom(from);
            if (message.flFlags & MAPI_RECEIPT_REQUESTED)
                mail.setReceiptRecipient(from);
        }
    }

    QList<MailAddress> to;
    QList<MailAddress> cc;
    QList<MailAddress> bcc;
    for (std::uint32_t i = 0; i < message.nRecipCount; ++i) {
        const MapiRecipDesc &recip = message.lpRecips[i];
        MailAddress recipient{fromAnsi(recip.lpszName), fromAnsi(recip.lpszAddress)};
        // Mail programs often repeat the address as its name; it is no name.
        if (recipient.name == recipient.address)
            recipient.name.clear();
        if (recip.ulRecipClass != MAPI_TO && recip.ulRecipClass != MAPI_CC && recip.ulRecipClass != MAPI_BCC)
            return MAPI_E_BAD_RECIPTYPE;
        if (!isPlainAddress(recipient.address))
            return MAPI_E_UNKNOWN_RECIPIENT;
        (recip.ulRecipClass == MAPI_TO ? to : recip.ulRecipClass == MAPI_CC ? cc : bcc).append(recipient);
    }
    mail.setRecipients(to);
    mail.setCcList(cc);
    // sendmail -t takes blind copies from the Bcc line and removes it before the mail goes on.
    mail.setBccList(bcc);
    mail.setBccForSendmail(true);

    mail.setSubject(fromAnsi(message.lpszSubject));
    // CR LF, LF and a lone CR all end a line of the text.
    QString text = fromAnsi(message.lpszNoteText);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    mail.setBody(text.split(QLatin1Char('\n')));
    return addAttachments(message, mail);
}

// The message in the form sendmail reads: lines end in LF. Its texts are encoded (base64,
// quoted-printable), so no CR LF of the writer's output belongs to the content.
std::uint32_t writeMessage(const MailMessage &mail, QByteArray &bytes)
{
    try {
        bytes = MessageWriter::toBytes(mail);
    } catch (const PostelloError &error) {
        const bool fileError = error.kind() == ErrorKind::FileOpen || error.kind() == ErrorKind::InOut;
        return fileError ? MAPI_E_ATTACHMENT_OPEN_FAILURE : MAPI_E_FAILURE;
    }
    bytes.replace("\r\n", "\n");
    return SUCCESS_SUCCESS;
}

// How the wait for the mail program ended.
enum class SendmailEnd { Finished, TimedOut, Stopped };

// Waits until the mail program ends, at most SendmailTimeLimitMs. With an application object
// the wait runs a local event loop, so the window keeps painting and taking input while the
// mail program works, and a stop asked for meanwhile (`stopRequested`, looked at every 50 ms)
// ends the wait at once. Unless it finished, the program is then ended.
SendmailEnd waitForSendmail(QProcess &process, const std::function<bool()> &stopRequested)
{
    bool stopped = false;
    if (QCoreApplication::instance() == nullptr) {
        if (process.waitForFinished(SendmailTimeLimitMs))
            return SendmailEnd::Finished;
    } else {
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(SendmailTimeLimitMs);
        QTimer stopWatch;
        QObject::connect(&stopWatch, &QTimer::timeout, &loop, [&] {
            if (stopRequested && stopRequested()) {
                stopped = true;
                loop.quit();
            }
        });
        stopWatch.start(50);
        if (process.state() != QProcess::NotRunning && !(stopRequested && stopRequested()))
            loop.exec();
        stopped = stopped || (stopRequested && stopRequested());
        if (process.state() == QProcess::NotRunning)
            return SendmailEnd::Finished;
    }
    process.kill();
    process.waitForFinished();
    return stopped ? SendmailEnd::Stopped : SendmailEnd::TimedOut;
}

// Runs sendmail with the message on its standard input.
std::uint32_t runSendmail(const QString &program, const QByteArray &mail, const std::function<bool()> &stopRequested)
{
    QProcess process;
    process.setProgram(program);
    // -t: recipients from the header, never from the command line; -i: a line with a single
    // dot does not end the mail.
    process.setArguments({QStringLiteral("-t"), QStringLiteral("-i")});
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted())
        return MAPI_USER_ABORT;
    process.write(mail);
    process.closeWriteChannel();
    switch (waitForSendmail(process, stopRequested)) {
    case SendmailEnd::Stopped: return MAPI_USER_ABORT;
    case SendmailEnd::TimedOut: return MAPI_E_FAILURE;
    case SendmailEnd::Finished: break;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return MAPI_E_FAILURE;
    if (process.exitCode() == 0)
        return SUCCESS_SUCCESS;
    return process.exitCode() == ExitNoUser ? MAPI_E_UNKNOWN_RECIPIENT : MAPI_E_FAILURE;
}

} // namespace

std::uint32_t MAPISendMail(std::uintptr_t, std::uintptr_t, MapiMessage *lpMessage, std::uint32_t,
                           std::uint32_t, const QString &sendmailPath, const std::function<bool()> &stopRequested)
{
    if (lpMessage == nullptr)
        return MAPI_E_FAILURE;
    const QString program = findSendmail(sendmailPath);
    if (program.isEmpty())
        return MAPI_USER_ABORT;

    MailMessage mail;
    if (const std::uint32_t code = composeMessage(*lpMessage, mail); code != SUCCESS_SUCCESS)
        return code;
    QByteArray bytes;
    if (const std::uint32_t code = writeMessage(mail, bytes); code != SUCCESS_SUCCESS)
        return code;
    return runSendmail(program, bytes, stopRequested);
}

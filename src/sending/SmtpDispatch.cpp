#include "sending/SmtpDispatch.h"

#include "config/SmtpSettings.h"
#include "platform/mail/MailAddress.h"
#include "platform/mail/MessageWriter.h"
#include "platform/mail/PlainMessageBuilder.h"
#include "platform/mail/SmtpClient.h"
#include "platform/mail/TlsHandler.h"
#include "platform/oauth/OAuthErrors.h"
#include "platform/oauth/OAuthSession.h"
#include "platform/system/Error.h"
#include "platform/system/EventPump.h"
#include "recipients/RecipientRow.h"
#include "sending/IndySecureMailClient.h"
#include "sending/MailDiagnostic.h"
#include "sending/MailDraft.h"
#include "window/ErrorSentence.h"
#include "window/Texts.h"

#include <QDir>
#include <QFile>

namespace {

MailAddress senderAddress(const QString &text, const QString &name = {})
{
    MailAddress::checkSafe(text);
    MailAddress address;
    address.address = text;
    address.name = name;
    return address;
}

// The row's address with the recipient's name, when the field holds one bare address.
QList<MailAddress> recipientsOf(const Recipient &recipient)
{
    QList<MailAddress> list = MailAddress::parseList(recipient.email);
    if (list.size() == 1 && list.front().name.isEmpty())
        list.front().name = RecipientDisplayName(recipient);
    return list;
}

TIdMessagePriority priorityOf(int index)
{
    return index >= mpHighest && index <= mpLowest ? static_cast<TIdMessagePriority>(index) : mpNormal;
}

} // namespace

MailMessage composeMessage(const MailJob &job)
{
    const MailDraft &draft = job.draft;
    PlainMessageBuilder builder;
    builder.setPlainTextCharSet(QStringLiteral("UTF-8"));
    if (!job.salutation.isEmpty())
        builder.addPlainTextLine(job.salutation);
    for (const QString &line : draft.textLines)
        builder.addPlainTextLine(line);
    if (!draft.attachment.isEmpty())
        builder.addAttachment(draft.attachment);

    MailMessage message = builder.newMessage();
    // The names are header texts: the message writer encodes them (RFC 2047) and never lets
    // a line break of theirs start a header line.
    message.setFrom(senderAddress(draft.senderAddress, SenderDisplayName(draft)));
    message.setRecipients(recipientsOf(job.recipient));
    if (const QString replyTo = ReplyToAddress(draft); !replyTo.isEmpty())
        message.setReplyTo({senderAddress(replyTo)});
    message.setPriority(priorityOf(draft.priority));
    message.setCcList({});
    message.setBccList({});
    message.setReceiptRecipient(draft.receipt ? senderAddress(draft.senderAddress) : MailAddress());
    message.setSubject(draft.subject);
    return message;
}

void MimeTransport::send(const MailJob &job, SendProgress &progress)
{
    WithMailDiagnostic(job.language, [&] {
        const MailMessage message = composeMessage(job);

        progress.show(DispatchText::Sending, 35);
        progress.wait(500);

        deliver(job, message, progress);

        progress.show(DispatchText::Sent, 100);
        progress.wait(500);
    });
}

QString signInAgainMessage(Language language, const QString &reason)
{
    return textsFor(language).signInAgain.arg(reason);
}

void SmtpTransport::deliver(const MailJob &job, const MailMessage &message, SendProgress &progress)
{
    const bool oauth = m_settings.usesOAuth();
    if (m_settings.ServerPort == 25) {
        if (!oauth) {
            SendPlainSmtp(progress, m_settings, message);
            return;
        }
        SmtpSettings withoutPassword = m_settings;
        withoutPassword.ServerUser.clear();
        withoutPassword.ServerPassword.clear();
        SendPlainSmtp(progress, withoutPassword, message);
        return;
    }
    if (!oauth) {
        SendSecureSmtp(progress, m_settings, message);
        return;
    }
    if (!m_oauth)
        throw PostelloError(OAuthError::Settings, &ErrorTexts::oauthWithoutSignIn);
    try {
        SendSecureSmtp(progress, m_settings, message, m_oauth);
    } catch (const PostelloError &error) {
        if (error.kind() != ErrorKind::SignInNeeded)
            throw;
        m_oauth->forgetAccessToken();
        const QString reason = error.detail().isEmpty() ? ErrorSentence(error, job.language) : error.detail();
        throw PostelloError(error.kind(), signInAgainMessage(job.language, reason));
    }
}

void EmlFileTransport::deliver(const MailJob &job, const MailMessage &message, SendProgress &progress)
{
    const QByteArray bytes = MessageWriter::toBytes(message);
    const QString path = QDir(m_folder).filePath(QStringLiteral("%1.eml").arg(job.recipient.row, 5, 10, QLatin1Char('0')));
    // A plain write: these files are previews that a new dry run makes again, and a
    // synced save per mail would make a long list take minutes.
    progress.handingOver();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw PostelloError(ErrorType::FileOpen, &ErrorTexts::mailFileCannotWrite,
                            {QDir::toNativeSeparators(path), file.errorString()}, path);
    progress.accepted(QDir::toNativeSeparators(path));
}

void SendPlainSmtp(SendProgress &progress, const SmtpSettings &settings, const MailMessage &message)
{
    // The library's defaults: no TLS mode, EHLO, the default login (AUTH LOGIN when a user
    // name is set and the server lists LOGIN), no time limit of its own. The TLS handler is
    // there only so a login can first upgrade with STARTTLS instead of sending the password
    // in clear.
    SmtpClient client;
    client.setTlsHandler(std::make_unique<TlsHandler>());
    client.setAuthType(satDefault);
    client.setHost(settings.ServerName);
    client.setUsername(settings.ServerUser);
    client.setPassword(settings.ServerPassword);
    client.setPort(static_cast<quint16>(settings.ServerPort));
    client.setStopCheck([&progress] { return progress.stopRequested(); });
    client.connectToServer();

    progress.show(70);
    progress.wait(500);

    client.setBeforeDataEnd([&progress] { progress.handingOver(); });
    client.send(message);
    progress.accepted(client.acceptedReply());
    // No QUIT: releasing the client closes the connection.
}

void SendSecureSmtp(SendProgress &progress, const SmtpSettings &s, const MailMessage &message, OAuthSession *oauth)
{
    TSSLEmail email(s.ServerName, s.ServerPort, s.ServerUser, oauth ? QString() : s.ServerPassword);
    if (oauth)
        email.setOAuth([oauth] { return oauth->accessToken(); }, [oauth] { return oauth->renew(); });
    email.setStopCheck([&progress] { return progress.stopRequested(); });
    email.setHandOverHooks([&progress] { progress.handingOver(); },
                           [&progress](const QString &reply) { progress.accepted(reply); });
    email.SendEmailMitMsg(message, [&progress](int position) { progress.show(position); }, progress.pump());
}

#include "sending/transport/SmtpDispatch.h"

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
#include "sending/transport/IndySecureMailClient.h"
#include "sending/transport/MailDiagnostic.h"
#include "sending/transport/RefusalScope.h"
#include "sending/compose/MailDraft.h"
#include "window/Texts.h"

#include <QDir>
#include <QFile>
#include <QUuid>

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

// Addresses checked as one plain address each (copiesFor): they go in as they are.
QList<MailAddress> mailboxesOf(const QStringList &addresses)
{
    QList<MailAddress> list;
    for (const QString &address : addresses)
        list.append(senderAddress(address));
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
    if (draft.formatted) {
        for (const QString &line : FormattedPlainLines(*draft.formatted, job.salutation))
            builder.addPlainTextLine(line);
    } else {
        if (!job.salutation.isEmpty())
            builder.addPlainTextLine(job.salutation);
        for (const QString &line : draft.textLines)
            builder.addPlainTextLine(line);
    }
    for (const QString &path : attachmentPaths(draft))
        builder.addAttachment(path);

    MailMessage message = builder.newMessage();
    // The names are header texts: the message writer encodes them (RFC 2047) and never lets
    // a line break of theirs start a header line.
    message.setFrom(senderAddress(draft.senderAddress, SenderDisplayName(draft)));
    message.setRecipients(recipientsOf(job.recipient));
    // The mailing's reply address, else the settings'.
    if (!draft.copies.replyTo.isEmpty())
        message.setReplyTo(mailboxesOf(draft.copies.replyTo));
    else if (const QString replyTo = ReplyToAddress(draft); !replyTo.isEmpty())
        message.setReplyTo({senderAddress(replyTo)});
    message.setPriority(priorityOf(draft.priority));
    message.setCcList(mailboxesOf(draft.copies.cc));
    message.setBccList(mailboxesOf(draft.copies.bcc));
    message.setReceiptRecipient(draft.receipt ? senderAddress(draft.senderAddress) : MailAddress());
    message.setSubject(draft.subject);
    if (!draft.listUnsubscribe.isEmpty()) {
        message.addHeader("List-Unsubscribe", draft.listUnsubscribe);
        if (draft.listUnsubscribePost)
            message.addHeader("List-Unsubscribe-Post", QStringLiteral("List-Unsubscribe=One-Click"));
    }
    if (draft.formatted) {
        // Every picture of the text travels in the mail under a content id of its own.
        QList<MailMessage::Picture> pictures;
        const QString unique = QUuid::createUuid().toString(QUuid::Id128).left(12);
        for (const QString &path : draft.formatted->pictures())
            pictures.append({path, QStringLiteral("bild%1.%2@postello").arg(pictures.size() + 1).arg(unique)});
        message.setPictures(pictures);
        message.setHtml(FormattedHtml(*draft.formatted, job.salutation, [&pictures](const QString &path) {
            for (const MailMessage::Picture &p : pictures) {
                if (p.path == path)
                    return QStringLiteral("cid:") + p.cid;
            }
            return QString();
        }));
    }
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

QString signInAgainMessage(Language language, const QString &reason, OAuthProviderKind provider)
{
    const Texts &texts = textsFor(language);
    QString message =
        texts.signInAgain.arg(reason.isEmpty() ? texts.signInMissing.str() : texts.signInRevoked.arg(reason));
    if (provider == OAuthProviderKind::Google)
        message += texts.googleTestingNote.str();
    return message;
}

void SmtpTransport::deliver(const MailJob &job, const MailMessage &message, SendProgress &progress)
{
    try {
        deliverOnce(job, message, progress);
    } catch (const PostelloError &error) {
        // A refusal of the account says what the provider means and what to do.
        if (std::optional<PostelloError> account = AccountRefusal(error, m_settings.usesOAuth()))
            throw *account;
        throw;
    }
}

void SmtpTransport::deliverOnce(const MailJob &job, const MailMessage &message, SendProgress &progress)
{
    const bool oauth = m_settings.usesOAuth();
    if (m_settings.wireSecurity() == WireSecurity::Plain) {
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
        throw PostelloError(error.kind(), signInAgainMessage(job.language, error.detail(), m_oauth->config().provider));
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
    // A chosen security holds on any port; a user who asked for STARTTLS gets no session
    // without it.
    switch (securityChoiceOf(s.Security)) {
    case SecurityChoice::StartTls: email.setTlsMode(utUseRequireTLS); break;
    case SecurityChoice::Tls: email.setTlsMode(utUseImplicitTLS); break;
    case SecurityChoice::ByPort: break;
    }
    if (oauth) {
        // Stop ends a renewal under way at once, as it ends the connection.
        const CancelCheck stopped = [&progress] { return progress.stopRequested(); };
        const auto orStopped = [&progress, host = s.ServerName](const std::function<QString()> &token) {
            try {
                return token();
            } catch (const PostelloError &error) {
                if (error.kind() == OAuthError::Cancelled && progress.stopRequested())
                    throw PostelloError(ErrorKind::Stopped, &ErrorTexts::stoppedByUser, {host});
                throw;
            }
        };
        email.setOAuth([oauth, stopped, orStopped] { return orStopped([&] { return oauth->accessToken(stopped); }); },
                       [oauth, stopped, orStopped] { return orStopped([&] { return oauth->renew(stopped); }); });
    }
    email.setStopCheck([&progress] { return progress.stopRequested(); });
    email.setHandOverHooks([&progress] { progress.handingOver(); },
                           [&progress](const QString &reply) { progress.accepted(reply); });
    email.SendEmailMitMsg(message, [&progress](int position) { progress.show(position); }, progress.pump());
}

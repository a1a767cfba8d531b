#include "sending/transport/SmtpTransport.h"

#include "config/SmtpSettings.h"
#include "platform/mail/SmtpClient.h"
#include "platform/mail/TlsHandler.h"
#include "platform/system/PostelloError.h"
#include "platform/oauth/OAuthSession.h"
#include "platform/system/EventPump.h"
#include "sending/transport/RefusalScope.h"
#include "sending/transport/TSSLEmail.h"
#include "window/Texts.h"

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
            SendPlainSmtp(progress, m_settings, message, job.sentBytes);
            return;
        }
        SmtpSettings withoutPassword = m_settings;
        withoutPassword.ServerUser.clear();
        withoutPassword.ServerPassword.clear();
        SendPlainSmtp(progress, withoutPassword, message, job.sentBytes);
        return;
    }
    if (!oauth) {
        SendSecureSmtp(progress, m_settings, message, nullptr, job.sentBytes);
        return;
    }
    if (!m_oauth)
        throw PostelloError(ErrorKind::OAuthSettings, &ErrorTexts::oauthWithoutSignIn);
    try {
        SendSecureSmtp(progress, m_settings, message, m_oauth, job.sentBytes);
    } catch (const PostelloError &error) {
        if (error.kind() != ErrorKind::SignInNeeded)
            throw;
        m_oauth->forgetAccessToken();
        throw PostelloError(error.kind(), signInAgainMessage(job.language, error.detail(), m_oauth->config().provider));
    }
}

void SendPlainSmtp(SendProgress &progress, const SmtpSettings &settings, const MailMessage &message,
                   QByteArray *sentBytes)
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
    client.setMessageCopy(sentBytes);
    client.send(message);
    progress.accepted(client.acceptedReply());
    // No QUIT: releasing the client closes the connection.
}

void SendSecureSmtp(SendProgress &progress, const SmtpSettings &s, const MailMessage &message, OAuthSession *oauth,
                    QByteArray *sentBytes)
{
    TSSLEmail email(s.ServerName, s.ServerPort, s.ServerUser, oauth ? QString() : s.ServerPassword);
    // A chosen security holds on any port; a user who asked for STARTTLS gets no session
    // without it.
    switch (securityChoiceOf(s.Security)) {
    case SecurityChoice::StartTls: email.setTlsMode(utUseRequireTLS); break;
    case SecurityChoice::Tls: email.setTlsMode(utUseImplicitTLS); break;
    case SecurityChoice::ByPort:
    case SecurityChoice::Plain: break; // a plain connection never comes here
    }
    if (oauth) {
        // Stop ends a renewal under way at once, as it ends the connection.
        const CancelCheck stopped = [&progress] { return progress.stopRequested(); };
        const auto orStopped = [&progress, host = s.ServerName](const std::function<QString()> &token) {
            try {
                return token();
            } catch (const PostelloError &error) {
                if (error.kind() == ErrorKind::SignInCancelled && progress.stopRequested())
                    throw PostelloError(ErrorKind::Stopped, &ErrorTexts::stoppedByUser, {host});
                throw;
            }
        };
        email.setOAuth([oauth, stopped, orStopped] { return orStopped([&] { return oauth->accessToken(stopped); }); },
                       [oauth, stopped, orStopped] { return orStopped([&] { return oauth->renew(stopped); }); });
    }
    email.setStopCheck([&progress] { return progress.stopRequested(); });
    email.setMessageCopy(sentBytes);
    email.setHandOverHooks([&progress] { progress.handingOver(); },
                           [&progress](const QString &reply) { progress.accepted(reply); });
    email.SendEmailMitMsg(message, [&progress](int position) { progress.show(position); }, progress.pump());
}

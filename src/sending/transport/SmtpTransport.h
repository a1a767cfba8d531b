#pragma once

#include "platform/oauth/OAuthConfig.h"
#include "sending/transport/MimeTransport.h"
#include "window/Language.h"

#include <QString>

class MailMessage;
class OAuthSession;
struct SmtpSettings;

// The program's own SMTP client with the saved settings (read at each mail, so a saved
// change applies to the next run): by the port, a plain session on port 25 and TSSLEmail on
// any other; with STARTTLS or TLS chosen in the settings, TSSLEmail with it on any port. With
// OAuth as the login type, TSSLEmail logs in with the session's access token (renewed before
// it expires and once after the server refused it); a sign-in that is no longer good fails
// the mail with a message in the interface's language that asks the user to sign in again.
// A plain session never sends the password while OAuth is the login type.
class SmtpTransport final : public MimeTransport
{
public:
    explicit SmtpTransport(const SmtpSettings &settings, OAuthSession *oauth = nullptr)
        : m_settings(settings), m_oauth(oauth)
    {}

protected:
    // A refusal of the sender, the account or the connection is raised as AccountRefusal
    // tells it.
    void deliver(const MailJob &job, const MailMessage &message, SendProgress &progress) override;

private:
    void deliverOnce(const MailJob &job, const MailMessage &message, SendProgress &progress);

    const SmtpSettings &m_settings;
    OAuthSession *m_oauth;
};

// One plain SMTP session with the library's defaults; raises on failure.
// `sentBytes`: where the mail's bytes go as they went out (SmtpClient::setMessageCopy).
void SendPlainSmtp(SendProgress &progress, const SmtpSettings &settings, const MailMessage &message,
                   QByteArray *sentBytes = nullptr);

// One session through TSSLEmail with the saved server, port, user, password and security
// choice, or, given `oauth`, the user and the session's access token.
void SendSecureSmtp(SendProgress &progress, const SmtpSettings &settings, const MailMessage &message,
                    OAuthSession *oauth = nullptr, QByteArray *sentBytes = nullptr);

// The message for a sign-in that is no longer good, in the interface's language: refused by
// the provider (revoked or expired; `reason` its answer) or, with an empty reason, none
// stored; for Google also the 7-day limit of apps in the status "Testing".
[[nodiscard]] QString signInAgainMessage(Language language, const QString &reason, OAuthProviderKind provider);

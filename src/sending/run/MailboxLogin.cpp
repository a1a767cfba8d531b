#include "sending/run/MailboxLogin.h"

#include "platform/mail/SaslOAuth.h"
#include "platform/mail/SaslPlain.h"
#include "platform/mail/UserPassProvider.h"
#include "platform/oauth/OAuthSession.h"
#include "platform/system/PostelloError.h"

namespace {

constexpr qsizetype MostAnswerShown = 300;

QString serverOf(const ImapAccount &account)
{
    return QStringLiteral("%1:%2").arg(account.host).arg(account.port);
}

void connectUnlessConnected(ImapClient &client)
{
    if (!client.isConnected())
        client.connectToServer();
}

// LOGIN, or AUTHENTICATE PLAIN where the server refuses LOGIN (LOGINDISABLED).
void logInWithPassword(ImapClient &client, const ImapAccount &account)
{
    connectUnlessConnected(client);
    client.clearSaslMechanisms();
    if (client.hasCapability("LOGINDISABLED"))
        client.addSaslMechanism(
            std::make_unique<SaslPlain>(std::make_shared<UserPassProvider>(account.user, account.password)));
    client.setUsername(account.user);
    client.setPassword(account.password);
    client.login();
}

// The bearer mechanism for this token that the server offers: XOAUTH2 (all that Microsoft 365
// knows), else OAUTHBEARER; one only, since the other would fail alike and a server makes each
// failed login wait longer. Before STARTTLS a server may name neither yet: then both are
// registered, and the client takes the one offered after the upgrade.
void useToken(ImapClient &client, const QString &user, const QString &token)
{
    const auto credentials = std::make_shared<UserPassProvider>(user, token);
    const bool xoauth2 = client.hasCapability("AUTH=XOAUTH2");
    const bool oauthBearer = client.hasCapability("AUTH=OAUTHBEARER");
    client.clearSaslMechanisms();
    if (oauthBearer && !xoauth2)
        client.addSaslMechanism(std::make_unique<SaslOAuthBearer>(credentials));
    else if (xoauth2)
        client.addSaslMechanism(std::make_unique<SaslXOAuth2>(credentials));
    else {
        client.addSaslMechanism(std::make_unique<SaslOAuthBearer>(credentials));
        client.addSaslMechanism(std::make_unique<SaslXOAuth2>(credentials));
    }
    // No LOGIN: the user name and password of the client stay empty.
    client.setUsername({});
    client.setPassword({});
}

void requireMailboxScope(const OAuthSession &oauth)
{
    if (!oauth.allowsMailbox())
        throw PostelloError(ErrorKind::SignInNeeded, &ErrorTexts::mailboxScopeMissing, {oauth.config().mailboxScope});
}

bool isRefusedToken(const PostelloError &error)
{
    return error.sentence() == &ErrorTexts::loginRefused;
}

// A token request that ended because the user stopped is the stop.
QString tokenOrStopped(const std::function<QString()> &token, const std::function<bool()> &stopped,
                       const ImapAccount &account)
{
    try {
        return token();
    } catch (const PostelloError &error) {
        if (error.kind() == ErrorKind::SignInCancelled && stopped && stopped())
            throw PostelloError(ErrorKind::Stopped, &ErrorTexts::stoppedByUser, {serverOf(account)});
        throw;
    }
}

} // namespace

void OpenMailbox(ImapClient &client, const ImapAccount &account, OAuthSession *oauth,
                 const std::function<bool()> &stopped)
{
    client.setHost(account.host);
    client.setPort(account.port);
    client.setSecurity(account.security);
    if (stopped)
        client.setStopCheck(stopped);
    if (!account.oauth) {
        logInWithPassword(client, account);
        return;
    }
    if (!oauth)
        throw PostelloError(ErrorKind::OAuthSettings, &ErrorTexts::oauthWithoutSignIn);
    if (!oauth->isSignedIn())
        throw PostelloError(ErrorKind::SignInNeeded, &ErrorTexts::noStoredSignIn);
    requireMailboxScope(*oauth);
    const CancelCheck cancelled = [stopped] { return stopped && stopped(); };
    QString token = tokenOrStopped([&] { return oauth->accessToken(cancelled); }, stopped, account);
    requireMailboxScope(*oauth); // a renewal may have told what the grant holds
    for (bool renewed = false;; renewed = true) {
        connectUnlessConnected(client);
        useToken(client, account.user, token);
        try {
            client.login();
            return;
        } catch (const PostelloError &error) {
            if (error.kind() == ErrorKind::SaslNotSupported)
                throw PostelloError(ErrorKind::SaslNotSupported, &ErrorTexts::mailboxNoTokenLogin, {serverOf(account)});
            if (!isRefusedToken(error))
                throw;
            if (renewed) {
                oauth->forgetAccessToken();
                throw PostelloError(ErrorKind::SignInNeeded, &ErrorTexts::mailboxTokenRefused,
                                    {serverOf(account), error.detail().trimmed().left(MostAnswerShown)});
            }
        }
        token = tokenOrStopped([&] { return oauth->renew(cancelled); }, stopped, account);
        requireMailboxScope(*oauth);
    }
}

#pragma once

#include <QString>
#include <QStringList>

// The providers a user can pick. The numbers are what the settings file stores.
enum class OAuthProviderKind { Microsoft365 = 0, Google = 1, Custom = 2 };

// Everything a sign-in and a token renewal need to know about the provider and the user's
// own app registration. No client ID or secret is built into the program: the client ID is
// the user's, entered in the settings.
struct OAuthConfig
{
    OAuthProviderKind provider = OAuthProviderKind::Microsoft365;
    QString clientId;
    // The secret of the app registration, for providers that want one at the token endpoint
    // (Google's "Desktop app" clients); empty: none is sent. Held in memory only while a
    // request needs it, protected in the file like the password.
    QString clientSecret;
    QString authorizationUrl; // the browser's sign-in page (authorization endpoint)
    QString tokenUrl;         // token endpoint: code exchange and refresh
    QString deviceUrl;        // device authorization endpoint (RFC 8628); empty: none
    QString scopes;           // asked for at sign-in, space-separated
    // The scope the mailbox (IMAP) needs, one of `scopes`; empty where it is not known (an own
    // provider): the mailbox server's answer then tells.
    QString mailboxScope;

    [[nodiscard]] bool operator==(const OAuthConfig &) const = default;
};

// The settings of a preset: endpoints, scopes and the SMTP server it goes with.
struct OAuthPreset
{
    OAuthConfig config;         // everything but the client ID
    QString smtpHost;
    int smtpPort = 587;
};

// The preset of a provider; Custom gives empty endpoints.
[[nodiscard]] OAuthPreset oauthPreset(OAuthProviderKind provider);

// The provider of a stored number; anything unknown is Custom.
[[nodiscard]] OAuthProviderKind oauthProviderOf(int stored);

// Whether the scopes of a grant (space-separated, as the provider named them) hold `scope`.
// Case does not count, and a scope named without its resource ("IMAP.AccessAsUser.All" for
// "https://outlook.office.com/IMAP.AccessAsUser.All") counts as that scope.
[[nodiscard]] bool grantHolds(const QString &granted, const QString &scope);

// The grant of a sign-in stored before the program kept the scopes granted: the presets
// asked for sending alone then (Google's one scope covers the mailbox as well); an own
// provider for its scopes.
[[nodiscard]] QString assumedGrant(const OAuthConfig &config);

// The scopes a renewal of the access token asks for: the sign-in's that the grant holds, and
// offline_access (which token answers leave out), since a provider refuses a renewal that asks
// for more than the user granted (RFC 6749, 6; Microsoft's AADSTS65001) and sending would fail
// with it. A grant that holds none of them (a provider that names its scopes in other words)
// leaves the sign-in's scopes as they are.
[[nodiscard]] QString renewalScopes(const OAuthConfig &config, const QString &granted);

// The configuration the program uses: for a preset, its endpoints and scopes, the mailbox
// scope among them (whatever the file says about them), for Custom the given ones; the client ID as given.
[[nodiscard]] OAuthConfig effectiveOAuthConfig(const OAuthConfig &stored);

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
    QString scopes;           // space-separated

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

// The configuration the program uses: for a preset, its endpoints and scopes (whatever the
// file says about them), for Custom the given ones; the client ID as given.
[[nodiscard]] OAuthConfig effectiveOAuthConfig(const OAuthConfig &stored);

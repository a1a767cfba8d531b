#include "platform/oauth/OAuthConfig.h"

OAuthPreset oauthPreset(OAuthProviderKind provider)
{
    OAuthPreset preset;
    preset.config.provider = provider;
    switch (provider) {
    case OAuthProviderKind::Microsoft365:
        preset.config.authorizationUrl = QStringLiteral("https://login.microsoftonline.com/common/oauth2/v2.0/authorize");
        preset.config.tokenUrl = QStringLiteral("https://login.microsoftonline.com/common/oauth2/v2.0/token");
        preset.config.deviceUrl = QStringLiteral("https://login.microsoftonline.com/common/oauth2/v2.0/devicecode");
        preset.config.scopes = QStringLiteral("https://outlook.office.com/SMTP.Send offline_access");
        preset.smtpHost = QStringLiteral("smtp.office365.com");
        preset.smtpPort = 587;
        break;
    case OAuthProviderKind::Google:
        preset.config.authorizationUrl = QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth");
        preset.config.tokenUrl = QStringLiteral("https://oauth2.googleapis.com/token");
        // No device endpoint: Google's device sign-in refuses the mail scope (invalid_scope), so
        // the sign-in goes through the browser with the loopback redirect. Its "Desktop app"
        // clients also need their client secret at the token endpoint.
        preset.config.scopes = QStringLiteral("https://mail.google.com/");
        preset.smtpHost = QStringLiteral("smtp.gmail.com");
        preset.smtpPort = 465; // 587 with STARTTLS works as well
        break;
    case OAuthProviderKind::Custom:
        break;
    }
    return preset;
}

OAuthProviderKind oauthProviderOf(int stored)
{
    switch (stored) {
    case 0: return OAuthProviderKind::Microsoft365;
    case 1: return OAuthProviderKind::Google;
    default: return OAuthProviderKind::Custom;
    }
}

OAuthConfig effectiveOAuthConfig(const OAuthConfig &stored)
{
    if (stored.provider == OAuthProviderKind::Custom)
        return stored;
    OAuthConfig config = oauthPreset(stored.provider).config;
    config.clientId = stored.clientId;
    config.clientSecret = stored.clientSecret;
    return config;
}

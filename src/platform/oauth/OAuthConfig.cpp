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
        // Sending and the mailbox (bounces, the copy in Sent) in one consent; both are scopes of
        // the same resource, so one access token serves SMTP and IMAP.
        preset.config.mailboxScope = QStringLiteral("https://outlook.office.com/IMAP.AccessAsUser.All");
        preset.config.scopes =
            QStringLiteral("https://outlook.office.com/SMTP.Send %1 offline_access").arg(preset.config.mailboxScope);
        preset.smtpHost = QStringLiteral("smtp.office365.com");
        preset.smtpPort = 587;
        break;
    case OAuthProviderKind::Google:
        preset.config.authorizationUrl = QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth");
        preset.config.tokenUrl = QStringLiteral("https://oauth2.googleapis.com/token");
        // No device endpoint: Google's device sign-in refuses the mail scope (invalid_scope), so
        // the sign-in goes through the browser with the loopback redirect. Its "Desktop app"
        // clients also need their client secret at the token endpoint.
        // The one mail scope covers SMTP and IMAP.
        preset.config.scopes = QStringLiteral("https://mail.google.com/");
        preset.config.mailboxScope = preset.config.scopes;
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

bool grantHolds(const QString &granted, const QString &scope)
{
    if (scope.isEmpty())
        return true;
    const QString bareScope = scope.section(u'/', -1);
    for (const QString &word : granted.split(u' ', Qt::SkipEmptyParts)) {
        if (word.compare(scope, Qt::CaseInsensitive) == 0)
            return true;
        if (!word.contains(u'/') && !bareScope.isEmpty() && word.compare(bareScope, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString assumedGrant(const OAuthConfig &config)
{
    switch (config.provider) {
    case OAuthProviderKind::Microsoft365: return QStringLiteral("https://outlook.office.com/SMTP.Send offline_access");
    case OAuthProviderKind::Google:
    case OAuthProviderKind::Custom: break;
    }
    return config.scopes;
}

QString renewalScopes(const OAuthConfig &config, const QString &granted)
{
    static const QString offlineAccess = QStringLiteral("offline_access");
    QStringList asked;
    bool holdsAny = false;
    for (const QString &word : config.scopes.split(u' ', Qt::SkipEmptyParts)) {
        if (word == offlineAccess) {
            asked.append(word);
        } else if (grantHolds(granted, word)) {
            asked.append(word);
            holdsAny = true;
        }
    }
    return holdsAny ? asked.join(u' ') : config.scopes;
}

#include "app/SignInSetup.h"

#include "config/ConfigState.h"
#include "config/Configuration.h"
#include "platform/system/PostelloError.h"
#include "platform/system/Secrets.h"

SignInChoice signInChoiceOf(const SmtpSettings &cfg)
{
    return storedOAuthConfig(cfg);
}

namespace {

void putChoice(SmtpSettings &cfg, const SignInChoice &choice)
{
    cfg.OAuthProvider = static_cast<int>(choice.provider);
    cfg.OAuthClientId = choice.clientId.trimmed();
    cfg.OAuthClientSecret = choice.clientSecret.trimmed();
    cfg.OAuthAuthorizationUrl = choice.authorizationUrl.trimmed();
    cfg.OAuthTokenUrl = choice.tokenUrl.trimmed();
    cfg.OAuthDeviceUrl = choice.deviceUrl.trimmed();
    cfg.OAuthScopes = choice.scopes.simplified();
}

} // namespace

bool takeSignInChoice(ConfigState &st, const SignInChoice &choice)
{
    SmtpSettings &cfg = st.smtpSettings;
    const OAuthConfig before = oauthConfigOf(cfg);
    const SignInChoice old = signInChoiceOf(cfg);
    putChoice(cfg, choice);
    if (signInChoiceOf(cfg) == old)
        return false;
    // Only what the provider sees counts: own endpoints typed in while a preset is chosen
    // change nothing for the sign-in of the preset.
    if (oauthConfigOf(cfg) != before) {
        cfg.OAuthRefreshToken.clear();
        cfg.OAuthGrantedScopes.clear();
    }
    syncOAuthSession(st);
    return true;
}

void signInWith(ConfigState &st, const ProgramPaths &paths, const SignInChoice &choice, const QString &account,
                const SignInRunner &run)
{
    SmtpSettings wanted = st.smtpSettings;
    putChoice(wanted, choice);
    const OAuthConfig config = oauthConfigOf(wanted);
    const HeldSecret heldClientSecret(config.clientSecret); // no message shows it
    if (config.clientId.isEmpty() || config.authorizationUrl.isEmpty() || config.tokenUrl.isEmpty())
        throw PostelloError(ErrorKind::OAuthSettings, &ErrorTexts::signInNeedsSettings);
    const OAuthTokens tokens = run(config);
    const HeldSecret heldRefreshToken(tokens.refreshToken);
    if (tokens.refreshToken.isEmpty())
        throw PostelloError(ErrorKind::OAuthProvider, &ErrorTexts::noRefreshToken);
    wanted.ServerUser = account.trimmed();
    wanted.OAuthRefreshToken = tokens.refreshToken;
    wanted.OAuthGrantedScopes = grantedScopes(tokens, config);

    const SmtpSettings before = st.smtpSettings;
    st.smtpSettings = wanted;
    try {
        StoreSignIn(st, paths);
    } catch (...) {
        st.smtpSettings = before;
        syncOAuthSession(st);
        throw;
    }
    st.oauth.adopt(tokens);
}

void signOut(ConfigState &st, const ProgramPaths &paths)
{
    const QString before = st.smtpSettings.OAuthRefreshToken;
    const QString grantBefore = st.smtpSettings.OAuthGrantedScopes;
    st.smtpSettings.OAuthRefreshToken.clear();
    st.smtpSettings.OAuthGrantedScopes.clear();
    try {
        StoreSignIn(st, paths);
    } catch (...) {
        st.smtpSettings.OAuthRefreshToken = before;
        st.smtpSettings.OAuthGrantedScopes = grantBefore;
        syncOAuthSession(st);
        throw;
    }
}

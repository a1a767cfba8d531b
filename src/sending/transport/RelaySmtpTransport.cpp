#include "sending/transport/RelaySmtpTransport.h"

#include "config/SmtpSettings.h"
#include "platform/mail/SaslCram.h"
#include "platform/mail/SaslLogin.h"
#include "platform/mail/SaslOAuth.h"
#include "platform/mail/SaslOtp.h"
#include "platform/mail/SaslPlain.h"
#include "platform/mail/SaslSKey.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/SmtpClient.h"
#include "platform/mail/UserPassProvider.h"
#include "platform/oauth/OAuthSession.h"
#include "platform/system/PostelloError.h"
#include "sending/transport/RefusalScope.h"
#include "sending/transport/SmtpTransport.h"
#include "window/Texts.h"


#include <utility>

namespace {

constexpr int ConnectTimeoutMs = 30000;

// A failure after which the connection carries nothing more.
bool lineLost(const PostelloError &error, const SmtpClient *client)
{
    return !client || !client->isConnected() || error.replyCode() == 421 || error.kind() == ErrorKind::Socket
           || error.kind() == ErrorKind::ReadTimeout || error.kind() == ErrorKind::Stopped;
}

} // namespace

RelaySmtpTransport::RelaySmtpTransport(const SmtpSettings &settings, OAuthSession *oauth)
    : m_settings(settings), m_oauth(oauth)
{}

RelaySmtpTransport::~RelaySmtpTransport() = default;

void RelaySmtpTransport::runEnded()
{
    if (m_client)
        m_client->disconnect();
    drop();
}

void RelaySmtpTransport::drop()
{
    m_client.reset();
    m_onConnection = 0;
    m_dirty = false;
}

void RelaySmtpTransport::open()
{
    drop();
    auto client = std::make_unique<SmtpClient>();
    client->setTlsHandler(std::make_unique<TlsHandler>());
    const bool oauth = m_settings.usesOAuth();
    switch (m_settings.wireSecurity()) {
    case WireSecurity::Plain: break; // a login still upgrades with STARTTLS first (SmtpClient)
    case WireSecurity::StartTls:
        // Asked for by name, STARTTLS is required; by the port, as TSSLEmail has it.
        client->setUseTls(securityChoiceOf(m_settings.Security) == SecurityChoice::StartTls ? utUseRequireTLS
                                                                                            : utUseExplicitTLS);
        break;
    case WireSecurity::Tls: client->setUseTls(utUseImplicitTLS); break;
    }
    if (oauth) {
        if (!m_oauth)
            throw PostelloError(ErrorKind::OAuthSettings, &ErrorTexts::oauthWithoutSignIn);
        // Each connection logs in anew: a token that runs out meanwhile is renewed first.
        if (!std::exchange(m_tokenRenewed, false))
            m_token = m_oauth->accessToken([this] { return m_progress && m_progress->stopRequested(); });
        const auto provider = std::make_shared<UserPassProvider>(m_settings.ServerUser, m_token);
        client->setAuthType(satSASL);
        client->addSaslMechanism(std::make_unique<SaslOAuthBearer>(provider));
        client->addSaslMechanism(std::make_unique<SaslXOAuth2>(provider));
    } else if (m_settings.wireSecurity() == WireSecurity::Plain) {
        // As the plain session: AUTH LOGIN when a user name is set and the server lists it.
        client->setAuthType(satDefault);
        client->setUsername(m_settings.ServerUser);
        client->setPassword(m_settings.ServerPassword);
    } else if (!m_settings.ServerUser.isEmpty() || !m_settings.ServerPassword.isEmpty()) {
        const auto provider = std::make_shared<UserPassProvider>(m_settings.ServerUser, m_settings.ServerPassword);
        client->setAuthType(satSASL);
        client->addSaslMechanism(SaslCram::sha1(provider));
        client->addSaslMechanism(SaslCram::md5(provider));
        client->addSaslMechanism(std::make_unique<SaslSKey>(provider));
        client->addSaslMechanism(std::make_unique<SaslOtp>(provider));
        client->addSaslMechanism(std::make_unique<SaslLogin>(provider));
        client->addSaslMechanism(std::make_unique<SaslPlain>(provider));
    } else {
        client->setAuthType(satNone);
    }
    client->setHost(m_settings.ServerName);
    client->setPort(static_cast<quint16>(m_settings.ServerPort));
    client->setConnectTimeout(ConnectTimeoutMs);
    client->setPipelining(true);
    client->setChunking(m_chunking);
    // The connection outlives the mail: its waits ask the mail under way.
    client->setStopCheck([this] { return m_progress && m_progress->stopRequested(); });
    client->setBeforeDataEnd([this] {
        m_handedOver = true;
        m_progress->handingOver();
    });
    ++m_opened;
    if (m_progress)
        m_progress->show(DispatchText::Connecting, 35);
    client->connectToServer();
    m_client = std::move(client);
}

void RelaySmtpTransport::ready()
{
    if (m_client && m_client->isConnected() && m_onConnection < m_bound) {
        if (!m_dirty)
            return;
        try {
            m_client->reset();
            m_dirty = false;
            return;
        } catch (const PostelloError &) {
            // A connection that cannot even reset is no use: a new one.
        }
    }
    if (m_client && m_client->isConnected())
        m_client->disconnect();
    open();
}

void RelaySmtpTransport::deliverOnce(const MailMessage &message, SendProgress &progress)
{
    bool renewed = false;
    for (int attempt = 0;; ++attempt) {
        // Only a kept connection may have gone stale between mails.
        const bool kept = m_client && m_client->isConnected() && m_onConnection < m_bound;
        m_handedOver = false;
        try {
            ready();
            progress.show(DispatchText::Sending, 70);
            m_client->setMessageCopy(m_sentBytes);
            m_client->send(message);
            ++m_onConnection;
            if (m_client->chunked())
                ++m_chunked;
            progress.accepted(m_client->acceptedReply());
            return;
        } catch (const PostelloError &error) {
            const bool loginRefused = m_client && m_client->loginRefused();
            // With BDAT the data leaves with the envelope: a reply refusing it (a 421 at once)
            // says the server took nothing, so the mail may go once more as before its hand-over.
            const bool notTaken = m_client && m_client->refusedByReply();
            if (lineLost(error, m_client.get()))
                drop();
            else
                m_dirty = true;
            if (error.kind() == ErrorKind::Stopped || (m_handedOver && !notTaken))
                throw;
            // A refused OAuth login gets a renewed token once; the mail has not left.
            if (loginRefused && m_oauth && m_settings.usesOAuth() && !renewed) {
                renewed = true;
                drop();
                m_token = m_oauth->renew([this] { return m_progress && m_progress->stopRequested(); });
                m_tokenRenewed = true;
                continue;
            }
            // The line of a kept connection went before the mail left: once more on a new one.
            if (!m_client && kept && attempt == 0)
                continue;
            throw;
        }
    }
}

void RelaySmtpTransport::deliver(const MailJob &job, const MailMessage &message, SendProgress &progress)
{
    m_progress = &progress;
    m_sentBytes = job.sentBytes;
    struct Clear
    {
        SendProgress *&progress;
        QByteArray *&sentBytes;
        ~Clear()
        {
            progress = nullptr;
            sentBytes = nullptr;
        }
    } clear{m_progress, m_sentBytes};
    if (const qsizetype recipients = message.envelopeRecipients().size();
        m_recipientsPerMail > 0 && recipients > m_recipientsPerMail)
        throw PostelloError(ErrorKind::Range,
                            textsFor(job.language).presets.tooManyRecipients.arg(recipients).arg(m_recipientsPerMail));
    try {
        deliverOnce(message, progress);
    } catch (const PostelloError &error) {
        if (error.kind() == ErrorKind::SignInNeeded && m_oauth) {
            m_oauth->forgetAccessToken();
            m_token.clear();
            throw PostelloError(error.kind(), signInAgainMessage(job.language, error.detail(), m_oauth->config().provider));
        }
        if (std::optional<PostelloError> account = AccountRefusal(error, m_settings.usesOAuth()))
            throw *account;
        throw;
    }
}

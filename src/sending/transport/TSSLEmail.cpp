#include "sending/transport/TSSLEmail.h"

#include "platform/mail/SaslCram.h"
#include "platform/mail/SaslLogin.h"
#include "platform/mail/SaslOAuth.h"
#include "platform/mail/SaslOtp.h"
#include "platform/mail/SaslPlain.h"
#include "platform/mail/SaslSKey.h"
#include "platform/mail/SmtpClient.h"
#include "platform/mail/TlsHandler.h"
#include "platform/system/PostelloError.h"
#include "platform/system/EventPump.h"

namespace {

constexpr int ConnectTimeoutMs = 30000;
constexpr int StartTlsPort = 587;

// Releases what a send made, on every path out of it.
class ReleaseOnExit
{
public:
    explicit ReleaseOnExit(std::function<void()> release) : m_release(std::move(release)) {}
    ~ReleaseOnExit() { m_release(); }
    ReleaseOnExit(const ReleaseOnExit &) = delete;
    ReleaseOnExit &operator=(const ReleaseOnExit &) = delete;

private:
    std::function<void()> m_release;
};

} // namespace

TSSLEmail::TSSLEmail()
{
    SetDefaults();
}

TSSLEmail::TSSLEmail(const QString &ASMTPServer, int ASMTPPort, const QString &AUserName, const QString &APassword)
    : TSSLEmail()
{
    FedSMTPServer = ASMTPServer;
    FedSMTPPort = ASMTPPort;
    FedUserName = AUserName;
    FedPassword = APassword;
}

TSSLEmail::~TSSLEmail() = default;

void TSSLEmail::SetDefaults()
{
    FedSSLConnection = true;
    FedPriority = mpNormal;
}

void TSSLEmail::BuildMessage()
{
    IdMessage->setContentType(QStringLiteral("text/plain"));
    IdMessage->setCharSet(QStringLiteral("UTF-8"));
    IdMessage->setBody(FedBody);
    const QString senderAddress = MailAddress::parse(FedSenderEmail).address;
    IdMessage->setSender({QString(), senderAddress});
    IdMessage->setFrom({FedSenderName, senderAddress});
    IdMessage->setReplyTo(MailAddress::parseList(FedSenderEmail));
    IdMessage->setRecipients(MailAddress::parseList(FedToEmail));
    IdMessage->setSubject(FedSubject);
    IdMessage->setPriority(FedPriority);
    IdMessage->setCcList(MailAddress::parseList(FedCCEmail));
    IdMessage->setReceiptRecipient({});
    IdMessage->setBccList(MailAddress::parseList(FedBCCEmail));
}

void TSSLEmail::SetupTls()
{
    // A client-side handler that settles on the highest version both ends speak (TLS 1.2 at
    // least) and verifies the chain and the host name; the client owns it.
    SMTP->setTlsHandler(std::make_unique<TlsHandler>());
}

void TSSLEmail::SetupSasl()
{
    const auto provider = std::make_shared<UserPassProvider>(FedUserName, FedPassword);
    // The login tries them from the last to the first: PLAIN, LOGIN, OTP, SKEY, CRAM-MD5, CRAM-SHA1.
    SMTP->addSaslMechanism(SaslCram::sha1(provider));
    SMTP->addSaslMechanism(SaslCram::md5(provider));
    SMTP->addSaslMechanism(std::make_unique<SaslSKey>(provider));
    SMTP->addSaslMechanism(std::make_unique<SaslOtp>(provider));
    SMTP->addSaslMechanism(std::make_unique<SaslLogin>(provider));
    SMTP->addSaslMechanism(std::make_unique<SaslPlain>(provider));
}

void TSSLEmail::SetupOAuthSasl(const QString &token)
{
    const auto provider = std::make_shared<UserPassProvider>(FedUserName, token);
    // Tried from the last to the first: XOAUTH2 (Microsoft 365 knows only this one), then OAUTHBEARER.
    SMTP->addSaslMechanism(std::make_unique<SaslOAuthBearer>(provider));
    SMTP->addSaslMechanism(std::make_unique<SaslXOAuth2>(provider));
}

void TSSLEmail::SetupClient()
{
    SMTP = std::make_unique<SmtpClient>();
    if (FedSSLConnection) {
        SetupTls(); // the handler first: the client takes a TLS mode only with one in place
        SMTP->setUseTls(FTlsMode ? *FTlsMode : FedSMTPPort == StartTlsPort ? utUseExplicitTLS : utUseImplicitTLS);
    }
    if (FAccessToken) {
        SMTP->setAuthType(satSASL); // the mechanisms follow once the token is known
    } else if (!FedUserName.isEmpty() || !FedPassword.isEmpty()) {
        SMTP->setAuthType(satSASL);
        SetupSasl();
    } else {
        SMTP->setAuthType(satNone);
    }
    SMTP->setHost(FedSMTPServer);
    SMTP->setPort(static_cast<quint16>(FedSMTPPort));
    SMTP->setConnectTimeout(ConnectTimeoutMs);
    SMTP->setUseEhlo(true); // STARTTLS and the AUTH list are announced only in reply to EHLO
    SMTP->setBeforeDataEnd(FBeforeDataEnd);
    SMTP->setStopCheck(FStopRequested);
    SMTP->setMessageCopy(FMessageCopy);
}

void TSSLEmail::SendWithClient(const MailMessage &message, const std::function<void()> &afterConnect)
{
    if (!FAccessToken) {
        SendOnce(message, afterConnect, {});
        return;
    }
    const QString token = FAccessToken();
    bool refused = false;
    try {
        SendOnce(message, afterConnect, token);
        return;
    } catch (const PostelloError &) {
        // Only a refused login is worth a new token; the mail has not left then.
        refused = FLoginRefused;
        if (!refused || !FRenewedToken)
            throw;
    }
    SendOnce(message, afterConnect, FRenewedToken());
}

void TSSLEmail::SendOnce(const MailMessage &message, const std::function<void()> &afterConnect, const QString &token)
{
    FLoginRefused = false;
    ReleaseOnExit release([this] {
        if (SMTP)
            FLoginRefused = SMTP->loginRefused();
        SMTP.reset();
    });
    SetupClient();
    if (FAccessToken)
        SetupOAuthSasl(token);
    // A failed connect closes the connection itself; there is nobody to say QUIT to.
    SMTP->connectToServer();
    if (afterConnect)
        afterConnect();
    try {
        SMTP->send(message);
        if (FAccepted)
            FAccepted(SMTP->acceptedReply());
    } catch (...) {
        SMTP->disconnect();
        throw;
    }
    SMTP->disconnect();
}

void TSSLEmail::SendEmailMitMsg(const MailMessage &message, const std::function<void(int)> &ProBar, EventPump &pump)
{
    SendWithClient(message, [&] {
        if (ProBar)
            ProBar(70);
        PumpedWait(pump, 500, FStopRequested);
    });
}

void TSSLEmail::SendEmail()
{
    ReleaseOnExit release([this] { IdMessage.reset(); });
    IdMessage = std::make_unique<MailMessage>();
    BuildMessage();
    SendWithClient(*IdMessage, {});
}

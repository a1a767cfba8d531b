#pragma once

#include "platform/mail/MailMessage.h"
#include "platform/mail/SmtpClient.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class EventPump;

// Sends one mail over SMTP with TLS and a SASL login. It knows nothing of the window: it is
// given server, port, user name and password and either builds the message from its own
// properties (SendEmail) or sends one the caller built (SendEmailMitMsg). TLS is implicit
// (from the first byte) on every port but 587, where the session upgrades with STARTTLS;
// the certificate chain and host name are always verified. Each send makes its own client
// and releases it before returning, also on failure; a failure raises PostelloError and
// catches nothing. The password is only handed to the login methods.
class TSSLEmail
{
public:
    // Empty texts, port 0, TLS on, normal priority, no body lines.
    TSSLEmail();
    TSSLEmail(const QString &ASMTPServer, int ASMTPPort, const QString &AUserName, const QString &APassword);
    virtual ~TSSLEmail();
    TSSLEmail(const TSSLEmail &) = delete;
    TSSLEmail &operator=(const TSSLEmail &) = delete;

    // Builds a message from the properties (BuildMessage) and sends it, then QUIT.
    void SendEmail();
    // Sends the caller's message: connects, reports 70 to ProBar, waits 500 ms with the
    // window's events flowing, sends, then QUIT (also after a failed send).
    void SendEmailMitMsg(const MailMessage &IdMessage, const std::function<void(int)> &ProBar, EventPump &pump);

    // Run by the following sends: `beforeDataEnd` right before the end of the mail's data
    // goes out (an error it raises keeps the mail from leaving and is raised again),
    // `accepted` with the server's reply as soon as the mail was taken, before QUIT.
    void setHandOverHooks(std::function<void()> beforeDataEnd, std::function<void(const QString &)> accepted)
    {
        FBeforeDataEnd = std::move(beforeDataEnd);
        FAccepted = std::move(accepted);
    }

    // Where the following sends put the mail's bytes as they went out (SmtpClient::setMessageCopy).
    void setMessageCopy(QByteArray *copy) { FMessageCopy = copy; }

    // The TLS mode of the following sends in place of the port's: utUseRequireTLS upgrades
    // with STARTTLS and fails when the server offers none, utUseImplicitTLS speaks TLS from
    // the first byte, on any port.
    void setTlsMode(TIdUseTLS mode) { FTlsMode = mode; }

    // Looked at all through the following sends: once it holds, the connection is closed at
    // once and the send raises EStopped (SmtpClient::setStopCheck).
    void setStopCheck(std::function<bool()> stopRequested) { FStopRequested = std::move(stopRequested); }

    // Logs in with an OAuth access token instead of the password: XOAUTH2 or OAUTHBEARER
    // (RFC 7628), whichever the server offers, with the user name as the account. A login
    // the server refuses (334 error challenge, 535) gets a renewed token once and the
    // session is tried again; the mail has not left at that point. Both callbacks raise
    // PostelloError when no token can be had.
    void setOAuth(std::function<QString()> accessToken, std::function<QString()> renewedToken)
    {
        FAccessToken = std::move(accessToken);
        FRenewedToken = std::move(renewedToken);
    }

    [[nodiscard]] const QStringList &edBody() const { return FedBody; }
    void setEdBody(const QStringList &lines) { FedBody = lines; }
    [[nodiscard]] int edSMTPPort() const { return FedSMTPPort; }
    void setEdSMTPPort(int port) { FedSMTPPort = port; }
    [[nodiscard]] const QString &edToEmail() const { return FedToEmail; }
    void setEdToEmail(const QString &list) { FedToEmail = list; }
    [[nodiscard]] const QString &edSubject() const { return FedSubject; }
    void setEdSubject(const QString &subject) { FedSubject = subject; }
    [[nodiscard]] const QString &edSMTPServer() const { return FedSMTPServer; }
    void setEdSMTPServer(const QString &server) { FedSMTPServer = server; }
    [[nodiscard]] const QString &edCCEmail() const { return FedCCEmail; }
    void setEdCCEmail(const QString &list) { FedCCEmail = list; }
    [[nodiscard]] const QString &edPassword() const { return FedPassword; }
    void setEdPassword(const QString &password) { FedPassword = password; }
    [[nodiscard]] const QString &edBCCEmail() const { return FedBCCEmail; }
    void setEdBCCEmail(const QString &list) { FedBCCEmail = list; }
    [[nodiscard]] const QString &edSenderName() const { return FedSenderName; }
    void setEdSenderName(const QString &name) { FedSenderName = name; }
    [[nodiscard]] const QString &edUserName() const { return FedUserName; }
    void setEdUserName(const QString &name) { FedUserName = name; }
    [[nodiscard]] TIdMessagePriority edPriority() const { return FedPriority; }
    void setEdPriority(TIdMessagePriority priority) { FedPriority = priority; }
    [[nodiscard]] const QString &edSenderEmail() const { return FedSenderEmail; }
    void setEdSenderEmail(const QString &address) { FedSenderEmail = address; }
    [[nodiscard]] bool edSSLConnection() const { return FedSSLConnection; }
    void setEdSSLConnection(bool on) { FedSSLConnection = on; }

private:
    void SetDefaults();
    void BuildMessage();
    void SetupClient();
    void SetupTls();
    void SetupSasl();
    void SetupOAuthSasl(const QString &token);
    // One session: connect, progress, send, QUIT; releases the client.
    void SendOnce(const MailMessage &message, const std::function<void()> &afterConnect, const QString &token);
    // Connects, optionally reports progress, sends and says QUIT; releases the client.
    void SendWithClient(const MailMessage &message, const std::function<void()> &afterConnect);

    std::unique_ptr<MailMessage> IdMessage; // only during SendEmail
    std::unique_ptr<SmtpClient> SMTP;       // only during a send
    QStringList FedBody;
    int FedSMTPPort = 0;
    QString FedToEmail;
    QString FedSubject;
    QString FedSMTPServer;
    QString FedCCEmail;
    QString FedPassword;
    QString FedBCCEmail;
    QString FedSenderName;
    QString FedUserName;
    TIdMessagePriority FedPriority = mpNormal;
    QString FedSenderEmail;
    bool FedSSLConnection = true;
    std::optional<TIdUseTLS> FTlsMode; // empty: by the port
    std::function<void()> FBeforeDataEnd;
    std::function<void(const QString &)> FAccepted;
    std::function<QString()> FAccessToken;
    std::function<QString()> FRenewedToken;
    std::function<bool()> FStopRequested;
    QByteArray *FMessageCopy = nullptr;
    bool FLoginRefused = false; // the last session ended with a refused login
};

#pragma once

#include "sending/transport/MimeTransport.h"

#include <QString>

#include <memory>

class MailMessage;
class OAuthSession;
class SmtpClient;
struct SmtpSettings;

// How many mails one connection carries in relay mode unless the settings say otherwise.
inline constexpr int DefaultMailsPerConnection = 100;

// The program's own SMTP client serving a relay: one connection carries many mails, up to
// the bound per connection; after a failed mail RSET makes it ready for the next one; a 421
// or a lost line closes it, and the next mail opens a new one. A mail whose connection was
// lost before its hand-over (HandOverWatch::handingOver) goes once more at once on a new
// connection: nothing of it left, so nothing goes twice. With PIPELINING offered the
// envelope is pipelined; with CHUNKING offered as well a mail to one recipient goes with BDAT,
// envelope and data in one write (SmtpClient::setChunking). The security, the login and the OAuth sign-in are the settings', as
// SmtpTransport has them; the pauses around the delivery give way (servesRelay()).
// Raises: as SmtpTransport does (a refusal of the account as AccountRefusal tells it).
class RelaySmtpTransport final : public MimeTransport
{
public:
    explicit RelaySmtpTransport(const SmtpSettings &settings, OAuthSession *oauth = nullptr);
    ~RelaySmtpTransport() override;
    RelaySmtpTransport(const RelaySmtpTransport &) = delete;
    RelaySmtpTransport &operator=(const RelaySmtpTransport &) = delete;

    // 1 or more; a smaller number counts as 1.
    void setMailsPerConnection(int mails) { m_bound = mails < 1 ? 1 : mails; }
    // The envelope recipients the relay takes in one mail (0: any number). A mail with more
    // fails before anything of it is sent (ErrorKind::Range).
    void setRecipientsPerMail(int recipients) { m_recipientsPerMail = recipients < 0 ? 0 : recipients; }
    // BDAT where the server offers it (default on); off keeps DATA.
    void setChunking(bool on) { m_chunking = on; }
    [[nodiscard]] bool servesRelay() const override { return true; }
    // Says QUIT on the open connection.
    void runEnded() override;
    // The mails that went with BDAT so far.
    [[nodiscard]] int chunkedMails() const { return m_chunked; }
    // The connections opened so far.
    [[nodiscard]] int connectionsOpened() const { return m_opened; }

protected:
    void deliver(const MailJob &job, const MailMessage &message, SendProgress &progress) override;

private:
    // An open connection ready for a mail: kept, reset after a failure, or new.
    void ready();
    void open();
    void drop();
    void deliverOnce(const MailMessage &message, SendProgress &progress);

    const SmtpSettings &m_settings;
    OAuthSession *m_oauth;
    int m_bound = DefaultMailsPerConnection;
    int m_recipientsPerMail = 0;
    bool m_chunking = true;
    std::unique_ptr<SmtpClient> m_client;
    int m_onConnection = 0;  // mails the open connection carried
    bool m_dirty = false;    // the last mail on it failed: RSET first
    bool m_handedOver = false;
    int m_opened = 0;
    int m_chunked = 0;
    QString m_token;         // the OAuth access token of the open connection
    bool m_tokenRenewed = false; // m_token was just renewed: the next connection takes it
    SendProgress *m_progress = nullptr; // the mail under way
    QByteArray *m_sentBytes = nullptr;  // where its bytes go (MailJob::sentBytes)
};

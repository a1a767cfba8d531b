#pragma once

#include <QString>

// The two mailers, by their item index in the mailer choice `SSLTYP` (the file's key SSL).
enum class Mailer { SystemMail = 0, Smtp = 1 };

// The mailer a choice index stands for: item 1 is the program's own SMTP client, any other
// index (none chosen included) the system's mail program.
[[nodiscard]] constexpr Mailer mailerOf(int item)
{
    return item == static_cast<int>(Mailer::Smtp) ? Mailer::Smtp : Mailer::SystemMail;
}

// The login types, by their item index in `cboAuthType` (the file's key SMTPAuthenticationType).
enum class LoginType { None = 0, Simple = 1, OAuth = 2 };

// How the own SMTP client secures the connection, by its item index in `cboSecurity` (the
// file's key Security): by the port (25 plain, 587 STARTTLS, any other TLS from the first
// byte), or STARTTLS, TLS or plain on any port. A plain connection is upgraded with STARTTLS
// before a login when the server offers it; a password crosses it unencrypted only to the
// loopback address.
enum class SecurityChoice { ByPort = 0, StartTls = 1, Tls = 2, Plain = 3 };

// What a connection does on the wire.
enum class WireSecurity { Plain, StartTls, Tls };

// The security choice a stored or chosen index stands for: anything but 1 to 3 is by port.
[[nodiscard]] constexpr SecurityChoice securityChoiceOf(int item)
{
    return item == static_cast<int>(SecurityChoice::StartTls) ? SecurityChoice::StartTls
           : item == static_cast<int>(SecurityChoice::Tls)    ? SecurityChoice::Tls
           : item == static_cast<int>(SecurityChoice::Plain)  ? SecurityChoice::Plain
                                                              : SecurityChoice::ByPort;
}

// What a connection to `port` does under `choice`.
[[nodiscard]] constexpr WireSecurity wireSecurityOf(int port, SecurityChoice choice)
{
    switch (choice) {
    case SecurityChoice::StartTls: return WireSecurity::StartTls;
    case SecurityChoice::Tls: return WireSecurity::Tls;
    case SecurityChoice::Plain: return WireSecurity::Plain;
    case SecurityChoice::ByPort: break;
    }
    return port == 25 ? WireSecurity::Plain : port == 587 ? WireSecurity::StartTls : WireSecurity::Tls;
}

// The in-memory copy of the configuration file, one field per key of section "Smtp0".
// Server name, port, user and password reach the sending code only through this record,
// which changes only when the file is loaded or saved.
struct SmtpSettings
{
    QString ServerName;
    qint32 ServerPort = 0;
    QString ServerUser;
    QString ServerPassword; // plain text in memory; protected in the file
    QString Absender;       // sender address
    QString ReplyTo;
    QString MeinName;       // sender's name
    qint32 SMTPAuthenticationType = 0; // index of the login type
    qint32 SSL = 0;                    // index of the mailer choice: 0 system mail program, 1 own SMTP client
    // The file holds it only once a choice other than "by port" was saved.
    qint32 Security = 0;               // index of the security choice (SecurityChoice)

    // OAuth 2.0, used when the login type is OAuth. The file holds these keys only once
    // OAuth was saved as the login type; without them the defaults stand.
    qint32 OAuthProvider = 0;          // 0 Microsoft 365, 1 Google, 2 custom
    QString OAuthClientId;             // the user's own app registration
    QString OAuthClientSecret;         // its secret, where the provider wants one; protected in the file
    QString OAuthAuthorizationUrl;     // custom provider only
    QString OAuthTokenUrl;             // custom provider only
    QString OAuthDeviceUrl;            // custom provider only
    QString OAuthScopes;               // custom provider only
    QString OAuthRefreshToken;         // plain text in memory; protected in the file like the password
    // The scopes the stored sign-in granted, as the provider named them (no secret); empty
    // for a sign-in stored before they were kept.
    QString OAuthGrantedScopes;

    // The mailbox over IMAP, with the login of the SMTP server: where bounces are fetched and
    // sent copies kept. Empty (0): the provider's own from ServerName (ImapAccountFor). The
    // file holds these keys only once the mailbox settings were saved.
    QString ImapServer;
    qint32 ImapPort = 0;               // 0: 993 with TLS, else 143
    qint32 ImapSecurity = 0;           // index of the IMAP security: 0 TLS, 1 STARTTLS, 2 none
    QString ImapBounceFolder;          // processed reports go there; empty: they stay in the inbox
    // A copy of each mail the own SMTP client handed over goes into the mailbox's "Sent"
    // (off by default; never for a provider that keeps one itself).
    bool SentCopy = false;
    QString SentFolder;                // empty: the folder with the \Sent special use
    // Minutes after a run that sent mails before its end fetches the bounces (key
    // RuecklaeuferNachMinuten); 0, the default: it does not. At most a day.
    qint32 BounceWaitMinutes = 0;

    [[nodiscard]] WireSecurity wireSecurity() const { return wireSecurityOf(ServerPort, securityChoiceOf(Security)); }
    [[nodiscard]] bool usesOAuth() const { return SMTPAuthenticationType == static_cast<int>(LoginType::OAuth); }
};

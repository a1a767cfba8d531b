#pragma once

#include "platform/system/ErrorTexts.h"
#include "platform/system/Secrets.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <string>

// What kind of failure an error is. The send run's retry rule and the callers that treat
// one failure apart (a sign-in to renew, a file that cannot be read) decide by it.
enum class ErrorKind {
    // Files and values
    FileOpen,           // a file cannot be opened or created
    InOut,              // a read or write failed
    Convert,            // text is not a number
    Range,              // a value outside its range
    IniWrite,           // a configuration key cannot be written
    SendLog,            // the send log cannot be opened, read or written
    PasswordProtection, // the stored password cannot be protected or read back
    // Mail
    Address,          // an address that could inject commands or headers
    Recipient,        // a mail or a row without exactly one valid recipient
    SmtpReply,        // the server refused a step; replyCode() and detail() hold its reply
    Socket,           // connection refused, host not found, connection lost
    ConnectTimeout,   // no connection within the connect time-out
    ReadTimeout,      // the server did not answer in time
    Tls,              // handshake or certificate check failed, no TLS
    SaslNotSupported, // the server offers none of our login methods
    SaslNotReady,     // the offered login methods cannot start
    UnencryptedLogin, // a password would cross a plain connection
    Protocol,         // a reply that is no SMTP reply, or misuse
    Stopped,          // the user stopped; the connection was closed at once
    // OAuth 2.0 sign-in
    SignInNeeded,    // the stored sign-in is no longer good: the user has to sign in again
    SignInCancelled, // the sign-in was cancelled or ran out of time
    OAuthProvider,   // the provider refused a request or answered something that is no token
    OAuthSettings,   // the settings lack what a sign-in needs (client ID, endpoints)
    // The system's mail program refused the mail (its result code in detail())
    MailProgram,
    // The server refused the sender, the account or the connection (a wrong login, password
    // logins switched off, a sending limit reached): no further mail would go out
    AccountRefused,
};

// The type name of a kind, as the diagnostic line of a failed mail names it
// ("ESmtpReplyError: ..."); the mail program's failures are plain "Exception"s.
[[nodiscard]] QString typeNameOf(ErrorKind kind);

// The one error type the program raises: its kind, what to tell the user, and the peer's
// reply or the file's path kept apart in `detail`. The sentence is either one of the error
// texts of the language tables with its values (the layers below the window raise these,
// and the sentence is made in the interface language where the error is shown:
// ErrorSentence in window/), or a text already made in the interface language or fixed in
// one language (the mail program's messages). Its values, text and detail are cleaned of the
// secrets the program holds (Secrets::clean): a peer's text that echoes a token or the
// password never reaches a message box, a log line or the send log.
class PostelloError : public std::exception
{
public:
    using Sentence = Text ErrorTexts::*;

    PostelloError(ErrorKind kind, Sentence sentence, QStringList values = {}, QString detail = {});
    PostelloError(ErrorKind kind, QString text, QString detail = {});

    // A server's refusal: the reply's code, its enhanced status code ("5.1.1") when it has
    // one, and its whole text (detail()), which follows the sentence verbatim.
    [[nodiscard]] static PostelloError refusal(Sentence sentence, QStringList values, int replyCode,
                                               const QString &replyText);

    // The same refusal told anew: another kind and sentence, the reply code, enhanced code
    // and reply kept.
    [[nodiscard]] PostelloError retold(ErrorKind kind, Sentence sentence, QStringList values = {}) const;

    [[nodiscard]] ErrorKind kind() const { return m_kind; }
    [[nodiscard]] QString typeName() const { return typeNameOf(m_kind); }
    [[nodiscard]] Sentence sentence() const { return m_sentence; }
    [[nodiscard]] const QStringList &values() const { return m_values; }
    // The finished text, when the error carries no sentence of the tables.
    [[nodiscard]] const QString &text() const { return m_text; }
    // The server's reply or the file's path, when there is one.
    [[nodiscard]] const QString &detail() const { return m_detail; }
    // The SMTP reply code of a server's refusal; 0 when the error is no reply.
    [[nodiscard]] int replyCode() const { return m_replyCode; }
    // The enhanced status code of that reply (RFC 3463, "4.2.2"); empty when it has none.
    [[nodiscard]] const QString &enhancedCode() const { return m_enhancedCode; }
    // The type name and values, for logs of the program's developers; users see ErrorSentence.
    [[nodiscard]] const char *what() const noexcept override { return m_what.c_str(); }

private:
    ErrorKind m_kind;
    Sentence m_sentence = nullptr;
    QStringList m_values;
    QString m_text;
    QString m_detail;
    int m_replyCode = 0;
    QString m_enhancedCode;
    std::string m_what;
};

#pragma once

#include <QString>

// Type names of the failures the mail layer raises (as PostelloError::typeName()), so the
// dispatch's diagnostic line and the tests agree on them.
namespace MailError {
inline const QString Address = QStringLiteral("EAddressError");          // an address that could inject commands or headers
inline const QString Recipient = QStringLiteral("ERecipientError");      // a mail or a row without exactly one valid recipient
inline const QString SmtpReply = QStringLiteral("ESmtpReplyError");      // the server refused a step; detail holds its reply
inline const QString Socket = QStringLiteral("ESocketError");            // connection refused, host not found, connection lost
inline const QString ConnectTimeout = QStringLiteral("EConnectTimeout"); // no connection within the connect time-out
inline const QString ReadTimeout = QStringLiteral("EReadTimeout");       // the server did not answer in time
inline const QString Tls = QStringLiteral("ETlsError");                  // handshake or certificate check failed, no TLS
inline const QString SaslNotSupported = QStringLiteral("ESaslNotSupported"); // the server offers none of our login methods
inline const QString SaslNotReady = QStringLiteral("ESaslNotReady");     // the offered login methods cannot start
inline const QString UnencryptedLogin = QStringLiteral("EUnencryptedLogin"); // a password would cross a plain connection
inline const QString Protocol = QStringLiteral("ESmtpProtocolError");    // a reply that is no SMTP reply, or misuse
inline const QString Stopped = QStringLiteral("EStopped");               // the user stopped; the connection was closed at once
}

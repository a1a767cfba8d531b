#pragma once

// Mails the bounce tests put into a mailbox or read back from a server.

#include <QByteArray>
#include <QLatin1String>
#include <QRegularExpression>
#include <QString>

// An RFC 3464 report to `to` about the mail `messageId` to `recipient`, as a receiving server
// writes it: a text part, the delivery status and the returned mail's header.
inline QByteArray deliveryReport(const QString &to, const QString &recipient, const QString &messageId,
                                 const char *action, const char *status, const char *diagnostic)
{
    return QStringLiteral("From: Mail Delivery System <MAILER-DAEMON@mx.example.org>\r\n"
                          "To: %1\r\nSubject: Undelivered Mail Returned to Sender\r\n"
                          "Message-ID: <dsn.%2>\r\nMIME-Version: 1.0\r\nAuto-Submitted: auto-replied\r\n"
                          "Content-Type: multipart/report; report-type=delivery-status; boundary=\"R\"\r\n\r\n"
                          "--R\r\nContent-Type: text/plain\r\n\r\nThe mail could not be delivered.\r\n"
                          "--R\r\nContent-Type: message/delivery-status\r\n\r\nReporting-MTA: dns; mx.example.org\r\n\r\n"
                          "Final-Recipient: rfc822; %3\r\nAction: %4\r\nStatus: %5\r\nDiagnostic-Code: smtp; %6\r\n"
                          "--R\r\nContent-Type: text/rfc822-headers\r\n\r\nMessage-ID: <%2>\r\nTo: %3\r\n\r\n--R--\r\n")
        .arg(to, messageId, recipient, QLatin1String(action), QLatin1String(status), QLatin1String(diagnostic))
        .toUtf8();
}

// The Message-ID of a mail, without its angle brackets; empty where it has none.
inline QString messageIdOf(const QByteArray &mail)
{
    static const QRegularExpression id(QStringLiteral("^Message-Id: <([^>]+)>"),
                                       QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    return id.match(QString::fromUtf8(mail)).captured(1);
}

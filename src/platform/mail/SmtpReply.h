#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One SMTP reply, possibly of several lines ("250-first", "250 last").
struct SmtpReply
{
    int code = 0;
    QStringList lines; // the texts after the code and its separator

    [[nodiscard]] bool isPositive() const { return code >= 200 && code < 400; }
    // The reply as the server sent it, lines joined by a space: "550 5.1.1 Unknown user".
    [[nodiscard]] QString toString() const;

    // Reads one reply line; `last` tells whether the reply ends with it. Raises
    // PostelloError (ESmtpProtocolError) for a line that is no reply line.
    static void parseLine(const QByteArray &line, int &code, QString &text, bool &last);
};

#include "platform/mail/SmtpReply.h"

#include "platform/system/PostelloError.h"

#include <cctype>

QString SmtpReply::toString() const
{
    QStringList parts;
    for (const QString &line : lines)
        parts.append(line.isEmpty() ? QString::number(code) : QStringLiteral("%1 %2").arg(code).arg(line));
    return parts.isEmpty() ? QString::number(code) : parts.join(u' ');
}

void SmtpReply::parseLine(const QByteArray &line, int &code, QString &text, bool &last)
{
    const bool digits = line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0]))
                        && std::isdigit(static_cast<unsigned char>(line[1]))
                        && std::isdigit(static_cast<unsigned char>(line[2]));
    if (!digits || (line.size() > 3 && line[3] != ' ' && line[3] != '-'))
        throw PostelloError(ErrorKind::Protocol, &ErrorTexts::noSmtpReply, {QString::fromUtf8(line.left(200))},
                            QString::fromUtf8(line.left(200)));
    code = line.left(3).toInt();
    last = line.size() == 3 || line[3] == ' ';
    text = QString::fromUtf8(line.mid(4));
}

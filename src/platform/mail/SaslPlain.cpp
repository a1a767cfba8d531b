#include "platform/mail/SaslPlain.h"

std::optional<QByteArray> SaslPlain::start()
{
    return QByteArray('\0' + username().toUtf8() + '\0' + password().toUtf8());
}

QByteArray SaslPlain::answerChallenge(const QByteArray &)
{
    // A server that asks again after the initial response gets it once more.
    return '\0' + username().toUtf8() + '\0' + password().toUtf8();
}

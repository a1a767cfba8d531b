#include "platform/mail/SaslSKey.h"

#include "platform/system/PostelloError.h"
#include "platform/mail/OneTimePassword.h"

#include <QList>

QByteArray SaslSKey::answerChallenge(const QByteArray &challenge)
{
    const QList<QByteArray> parts = challenge.simplified().split(' ');
    bool numeric = false;
    const int sequence = parts.size() == 2 ? parts[0].toInt(&numeric) : -1;
    if (!numeric || sequence < 0)
        throw PostelloError(ErrorKind::Protocol, &ErrorTexts::skeyChallenge);
    return OneTimePassword::compute(QCryptographicHash::Md4, parts[1], password().toUtf8(), sequence);
}

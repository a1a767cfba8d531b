#include "platform/mail/SaslOtp.h"

#include "platform/system/PostelloError.h"
#include "platform/mail/OneTimePassword.h"

#include <QList>

QByteArray SaslOtp::answerChallenge(const QByteArray &challenge)
{
    const QList<QByteArray> parts = challenge.simplified().split(' ');
    bool numeric = false;
    const int sequence = parts.size() >= 3 ? parts[1].toInt(&numeric) : -1;
    const QByteArray kind = parts.value(0).toLower();
    QCryptographicHash::Algorithm algorithm = QCryptographicHash::Md5;
    if (kind == "otp-md4")
        algorithm = QCryptographicHash::Md4;
    else if (kind == "otp-sha1")
        algorithm = QCryptographicHash::Sha1;
    else if (kind != "otp-md5")
        numeric = false;
    if (!numeric || sequence < 0)
        throw PostelloError(ErrorKind::Protocol, &ErrorTexts::otpChallenge);
    // RFC 2289: the seed counts without case and is used in lower case.
    const QByteArray key = OneTimePassword::compute(algorithm, parts[2].toLower(), password().toUtf8(), sequence);
    return "hex:" + key.toHex();
}

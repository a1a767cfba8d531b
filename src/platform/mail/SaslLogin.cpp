#include "platform/mail/SaslLogin.h"

#include "platform/system/PostelloError.h"

std::optional<QByteArray> SaslLogin::start()
{
    m_step = 0;
    return std::nullopt;
}

QByteArray SaslLogin::answerChallenge(const QByteArray &)
{
    switch (m_step++) {
    case 0: return username().toUtf8();
    case 1: return password().toUtf8();
    default: break;
    }
    throw PostelloError(ErrorKind::Protocol, &ErrorTexts::loginAskedMore);
}

#include "platform/mail/SaslOAuth.h"

#include <QJsonDocument>
#include <QJsonObject>

void SaslBearerBase::noteErrorChallenge(const QByteArray &challenge)
{
    // Only a JSON object is shown; anything else is never echoed, and the refusal then names
    // the method and the server's reply alone.
    const QJsonDocument document = QJsonDocument::fromJson(challenge);
    m_detail = document.isObject() ? QString::fromUtf8(challenge.trimmed()) : QString();
}

std::optional<QByteArray> SaslXOAuth2::start()
{
    return QByteArray("user=" + username().toUtf8() + "\x01" + "auth=Bearer " + password().toUtf8() + "\x01\x01");
}

QByteArray SaslXOAuth2::answerChallenge(const QByteArray &challenge)
{
    noteErrorChallenge(challenge);
    return {};
}

namespace {
// The saslname of RFC 5801: "," and "=" escaped.
QByteArray saslName(const QString &user)
{
    QByteArray name = user.toUtf8();
    name.replace("=", "=3D");
    name.replace(",", "=2C");
    return name;
}
}

std::optional<QByteArray> SaslOAuthBearer::start()
{
    const QByteArray header = username().isEmpty() ? QByteArray("n,,") : "n,a=" + saslName(username()) + ',';
    return QByteArray(header + "\x01" + "auth=Bearer " + password().toUtf8() + "\x01\x01");
}

QByteArray SaslOAuthBearer::answerChallenge(const QByteArray &challenge)
{
    noteErrorChallenge(challenge);
    return QByteArrayLiteral("\x01");
}

#include "platform/mail/SaslCram.h"

#include <QMessageAuthenticationCode>

SaslCram::SaslCram(std::shared_ptr<const UserPassProvider> credentials, QByteArray name,
                   QCryptographicHash::Algorithm algorithm, bool needsUsername)
    : SaslMechanism(std::move(credentials)), m_name(std::move(name)), m_algorithm(algorithm),
      m_needsUsername(needsUsername)
{}

std::unique_ptr<SaslCram> SaslCram::md5(std::shared_ptr<const UserPassProvider> credentials)
{
    return std::unique_ptr<SaslCram>(
        new SaslCram(std::move(credentials), QByteArrayLiteral("CRAM-MD5"), QCryptographicHash::Md5, false));
}

std::unique_ptr<SaslCram> SaslCram::sha1(std::shared_ptr<const UserPassProvider> credentials)
{
    return std::unique_ptr<SaslCram>(
        new SaslCram(std::move(credentials), QByteArrayLiteral("CRAM-SHA1"), QCryptographicHash::Sha1, true));
}

bool SaslCram::isReadyToStart() const
{
    return !m_needsUsername || !username().isEmpty();
}

QByteArray SaslCram::answerChallenge(const QByteArray &challenge)
{
    const QByteArray digest = QMessageAuthenticationCode::hash(challenge, password().toUtf8(), m_algorithm);
    return username().toUtf8() + ' ' + digest.toHex();
}

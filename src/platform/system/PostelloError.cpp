#include "platform/system/PostelloError.h"

#include <QRegularExpression>

QString typeNameOf(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::FileOpen: return QStringLiteral("EFOpenError");
    case ErrorKind::InOut: return QStringLiteral("EInOutError");
    case ErrorKind::Convert: return QStringLiteral("EConvertError");
    case ErrorKind::Range: return QStringLiteral("ERangeError");
    case ErrorKind::IniWrite: return QStringLiteral("EIniFileException");
    case ErrorKind::SendLog: return QStringLiteral("ESendLogError");
    case ErrorKind::PasswordProtection: return QStringLiteral("EPasswordProtectionError");
    case ErrorKind::Address: return QStringLiteral("EAddressError");
    case ErrorKind::Recipient: return QStringLiteral("ERecipientError");
    case ErrorKind::SmtpReply: return QStringLiteral("ESmtpReplyError");
    case ErrorKind::Socket: return QStringLiteral("ESocketError");
    case ErrorKind::ConnectTimeout: return QStringLiteral("EConnectTimeout");
    case ErrorKind::ReadTimeout: return QStringLiteral("EReadTimeout");
    case ErrorKind::Tls: return QStringLiteral("ETlsError");
    case ErrorKind::SaslNotSupported: return QStringLiteral("ESaslNotSupported");
    case ErrorKind::SaslNotReady: return QStringLiteral("ESaslNotReady");
    case ErrorKind::UnencryptedLogin: return QStringLiteral("EUnencryptedLogin");
    case ErrorKind::Protocol: return QStringLiteral("ESmtpProtocolError");
    case ErrorKind::Stopped: return QStringLiteral("EStopped");
    case ErrorKind::SignInNeeded: return QStringLiteral("EOAuthSignInNeeded");
    case ErrorKind::SignInCancelled: return QStringLiteral("EOAuthCancelled");
    case ErrorKind::OAuthProvider: return QStringLiteral("EOAuthError");
    case ErrorKind::OAuthSettings: return QStringLiteral("EOAuthSettings");
    case ErrorKind::MailProgram: return QStringLiteral("Exception");
    case ErrorKind::AccountRefused: return QStringLiteral("EAccountRefused");
    }
    return QStringLiteral("Exception");
}

namespace {

QStringList cleaned(QStringList values)
{
    for (QString &value : values)
        value = Secrets::clean(std::move(value));
    return values;
}

} // namespace

PostelloError::PostelloError(ErrorKind kind, Sentence sentence, QStringList values, QString detail)
    : m_kind(kind), m_sentence(sentence), m_values(cleaned(std::move(values))),
      m_detail(Secrets::clean(std::move(detail))),
      m_what((typeNameOf(kind) + QStringLiteral(": ") + m_values.join(QStringLiteral(", "))).toStdString())
{
}

PostelloError::PostelloError(ErrorKind kind, QString text, QString detail)
    : m_kind(kind), m_text(Secrets::clean(std::move(text))), m_detail(Secrets::clean(std::move(detail))),
      m_what((typeNameOf(kind) + QStringLiteral(": ") + m_text).toStdString())
{
}

PostelloError PostelloError::refusal(Sentence sentence, QStringList values, int replyCode, const QString &replyText)
{
    PostelloError error(ErrorKind::SmtpReply, sentence, std::move(values), replyText);
    error.m_replyCode = replyCode;
    // RFC 3463: class.subject.detail right after the code, with the class the code's first digit.
    static const QRegularExpression enhanced(QStringLiteral("^\\d{3}[ -]([245]\\.\\d{1,3}\\.\\d{1,3})(?:\\s|$)"));
    const QRegularExpressionMatch match = enhanced.match(replyText);
    if (match.hasMatch() && match.captured(1).front() == replyText.front())
        error.m_enhancedCode = match.captured(1);
    error.m_what += " " + error.m_detail.toStdString();
    return error;
}

PostelloError PostelloError::retold(ErrorKind kind, Sentence sentence, QStringList values) const
{
    PostelloError error(kind, sentence, std::move(values), m_detail);
    error.m_replyCode = m_replyCode;
    error.m_enhancedCode = m_enhancedCode;
    if (m_replyCode != 0)
        error.m_what += " " + m_detail.toStdString();
    return error;
}

#include "sending/transport/RefusalScope.h"

#include <QStringList>

namespace {

// The enhanced status code's class, subject and detail: "5.1.1" -> (5, 1, 1).
struct Enhanced
{
    int cls = 0;
    int subject = -1;
    int detail = -1;
};

Enhanced enhancedOf(const PostelloError &error)
{
    Enhanced e;
    const QStringList parts = error.enhancedCode().split(QLatin1Char('.'));
    if (parts.size() == 3) {
        e.cls = parts[0].toInt();
        e.subject = parts[1].toInt();
        e.detail = parts[2].toInt();
    }
    return e;
}

struct AccountCode
{
    const char *enhanced; // nullptr: by the reply code alone
    int replyCode;        // 0: any
    PostelloError::Sentence sentence;
};

// The refusals of the sender, the account or the connection, most particular first.
const AccountCode AccountCodes[] = {
    {"5.7.30", 0, &ErrorTexts::accountPasswordLoginOff},
    {"5.7.139", 0, &ErrorTexts::accountPasswordLoginOff},
    {"5.7.3", 0, &ErrorTexts::accountLoginRefused},
    {"5.7.8", 0, &ErrorTexts::accountLoginRefused},
    {"5.7.57", 0, &ErrorTexts::accountLoginRefused},
    {"5.7.26", 0, &ErrorTexts::accountNotAuthenticated},
    {"5.7.515", 0, &ErrorTexts::accountNotAuthenticated},
    {"5.7.60", 0, &ErrorTexts::accountSendAsDenied},
    {"5.1.8", 0, &ErrorTexts::accountBlocked},
    {"5.7.708", 0, &ErrorTexts::accountTenantLimit},
    {"5.7.233", 0, &ErrorTexts::accountTenantLimit},
    {"5.4.5", 0, &ErrorTexts::accountDailyLimit},
    {nullptr, 535, &ErrorTexts::accountLoginRefused},
};

bool isLoginStep(const PostelloError &error)
{
    return error.sentence() == &ErrorTexts::loginRefused;
}

} // namespace

std::optional<PostelloError> AccountRefusal(const PostelloError &error, bool signedIn)
{
    if (error.kind() != ErrorKind::SmtpReply)
        return std::nullopt;
    const QString &enhanced = error.enhancedCode();
    // A closed connection for too many mails too fast ("421 4.7.0 Try again later"); a 421
    // that names a server out of service ("421 4.3.2") stays a refusal for a while.
    if (error.replyCode() == 421 && (enhanced.isEmpty() || enhanced.startsWith(QLatin1String("4.7."))))
        return error.retold(ErrorKind::AccountRefused, &ErrorTexts::accountRateLimit);
    // Microsoft's answer when the day's sending quota of the mailbox is used up.
    if (error.detail().contains(QLatin1String("SubmissionQuotaExceeded"), Qt::CaseInsensitive))
        return error.retold(ErrorKind::AccountRefused, &ErrorTexts::accountDailyLimit);
    for (const AccountCode &code : AccountCodes) {
        const bool matches = code.enhanced ? enhanced == QLatin1String(code.enhanced) : error.replyCode() == code.replyCode;
        if (!matches)
            continue;
        // A signed-in login's refusal is the sign-in's own matter (a token is renewed, or the
        // user is asked to sign in again): a user name and password to check would mislead.
        if (signedIn && code.sentence == &ErrorTexts::accountLoginRefused)
            return std::nullopt;
        return error.retold(ErrorKind::AccountRefused, code.sentence);
    }
    // Any other refused login still concerns the account.
    if (!signedIn && isLoginStep(error) && error.replyCode() >= 500)
        return error.retold(ErrorKind::AccountRefused, &ErrorTexts::accountLoginRefused);
    return std::nullopt;
}

RefusalScope ScopeOfRefusal(const std::exception &e)
{
    const auto *error = dynamic_cast<const PostelloError *>(&e);
    if (!error)
        return RefusalScope::Mail;
    switch (error->kind()) {
    case ErrorKind::AccountRefused:
    case ErrorKind::SignInNeeded:
    case ErrorKind::UnencryptedLogin:
    case ErrorKind::SaslNotSupported:
    case ErrorKind::SaslNotReady:
        return RefusalScope::Account;
    case ErrorKind::SmtpReply:
        break;
    default:
        return RefusalScope::Mail;
    }
    if (AccountRefusal(*error) || isLoginStep(*error) || error->sentence() == &ErrorTexts::senderRefused)
        return RefusalScope::Account;
    if (error->replyCode() < 500 || error->replyCode() >= 600)
        return RefusalScope::Mail;
    const Enhanced enhanced = enhancedOf(*error);
    if (enhanced.cls == 5) {
        // X.1.7 and X.1.8 name the sender's address, the other X.1 and X.2 codes the
        // recipient's address and mailbox (RFC 3463).
        const bool sender = enhanced.subject == 1 && (enhanced.detail == 7 || enhanced.detail == 8);
        return (enhanced.subject == 1 || enhanced.subject == 2) && !sender ? RefusalScope::Recipient : RefusalScope::Mail;
    }
    // Without an enhanced code, a permanent refusal of the recipient's address.
    const bool toRcpt = error->sentence() == &ErrorTexts::recipientRefused;
    return toRcpt && (error->replyCode() == 550 || error->replyCode() == 553) ? RefusalScope::Recipient
                                                                             : RefusalScope::Mail;
}

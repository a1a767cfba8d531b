#include "sending/run/SentCopies.h"

#include "config/SmtpSettings.h"
#include "platform/mail/ImapClient.h"
#include "platform/system/PostelloError.h"
#include "sending/run/MailboxLogin.h"
#include "window/ErrorSentence.h"
#include "window/Texts.h"

namespace {

struct KeepsCopy
{
    const char *smtpHost;
    const char *provider;
};

// Submission servers whose provider files every mail it takes in the mailbox's "Sent"
// (Exchange Online for SMTP AUTH client submission, Gmail, iCloud Mail).
constexpr KeepsCopy KeepingProviders[] = {
    {"smtp.office365.com", "Microsoft 365"},
    {"smtp-mail.outlook.com", "Outlook.com"},
    {"smtp.gmail.com", "Gmail"},
    {"smtp.googlemail.com", "Gmail"},
    {"smtp.mail.me.com", "iCloud"},
};

// Names a server without SPECIAL-USE commonly gives its folder of sent mail.
constexpr const char *UsualSentNames[] = {"Sent",       "Sent Items",         "Sent Messages",      "Gesendet",
                                          "Gesendete Objekte", "Gesendete Elemente", "INBOX.Sent", "INBOX/Sent"};

// Our sentence, and the server's reply where the sentence does not hold it already, on one
// line and cut short: it goes into the send log and the error window.
QString reasonOf(const std::exception &error, Language language)
{
    const QString sentence = ErrorSentence(error, language);
    const auto *failure = dynamic_cast<const PostelloError *>(&error);
    QString reply = failure ? failure->detail().simplified() : QString();
    if (reply.isEmpty() || sentence.contains(reply))
        return sentence;
    if (reply.size() > 300)
        reply = reply.left(300) + QStringLiteral(" ...");
    return sentence + QStringLiteral("; ") + textsFor(language).bounces.serverReply.arg(reply);
}

} // namespace

std::optional<QString> ProviderKeepingSentCopy(const QString &smtpServer)
{
    QString host = smtpServer.trimmed().toLower();
    if (host.endsWith(u'.'))
        host.chop(1);
    for (const KeepsCopy &provider : KeepingProviders) {
        if (host == QLatin1String(provider.smtpHost))
            return QString::fromLatin1(provider.provider);
    }
    return std::nullopt;
}

bool SentCopyWanted(const SmtpSettings &settings)
{
    return settings.SentCopy && !ProviderKeepingSentCopy(settings.ServerName);
}

SentCopyTarget SentCopyTargetOf(const SmtpSettings &settings, OAuthSession *oauth)
{
    return {ImapAccountOf(settings), settings.SentFolder, oauth, {}};
}

SentCopies::SentCopies(SentCopyTarget target, Language language, std::function<bool()> stopRequested)
    : m_target(std::move(target)), m_language(language), m_stopRequested(std::move(stopRequested)),
      m_folder(m_target.folder.trimmed())
{
}

SentCopies::~SentCopies()
{
    finish();
}

void SentCopies::finish()
{
    drop();
}

void SentCopies::drop()
{
    if (m_client)
        m_client->logout();
    m_client.reset();
}

void SentCopies::open()
{
    drop();
    m_client = std::make_unique<ImapClient>();
    m_client->setReadTimeout(ReadTimeout);
    if (m_stopRequested)
        m_client->setStopCheck(m_stopRequested);
    if (m_target.setUp)
        m_target.setUp(*m_client);
    ++m_opened;
    OpenMailbox(*m_client, m_target.account, m_target.oauth, m_stopRequested);
    if (m_folder.isEmpty())
        m_folder = findFolder();
}

QString SentCopies::findFolder()
{
    if (const std::optional<ImapFolder> sent = m_client->specialFolder(QStringLiteral("\\Sent")))
        return sent->name;
    const QList<ImapFolder> folders = m_client->listFolders();
    for (const char *usual : UsualSentNames) {
        for (const ImapFolder &folder : folders) {
            if (!folder.has(QStringLiteral("\\Noselect")) && folder.name.compare(QLatin1String(usual), Qt::CaseInsensitive) == 0)
                return folder.name;
        }
    }
    throw PostelloError(ErrorKind::Protocol, textsFor(m_language).mailbox.noSentFolder.str(), m_target.account.host);
}

QString SentCopies::keep(const QByteArray &message, int row, const QString &address)
{
    QString reason;
    if (m_failedConnections >= MostFailedConnections) {
        reason = textsFor(m_language).mailbox.copiesGivenUp.arg(m_lastConnectionError);
    } else {
        // A kept connection may have dropped since the last copy (the server's idle limit):
        // then once more on a new one. A new connection that fails gets no second try.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const bool reused = m_client && m_client->isConnected();
            try {
                if (!reused)
                    open();
                m_failedConnections = 0;
                (void)m_client->append(m_folder, message, {QStringLiteral("\\Seen")});
                ++m_kept;
                return {};
            } catch (const std::exception &error) {
                reason = reasonOf(error, m_language);
                const bool lost = !m_client || !m_client->isConnected();
                if (!reused) {
                    ++m_failedConnections;
                    m_lastConnectionError = reason;
                    drop();
                    break;
                }
                if (!lost)
                    break; // the server refused the copy; the connection serves the next one
                drop();
            }
            if (m_stopRequested && m_stopRequested())
                break;
        }
    }
    m_failures.append({row, address, reason});
    return reason;
}

#include "app/MailboxSetup.h"

#include "config/ConfigState.h"
#include "config/Configuration.h"
#include "platform/text/WholeNumber.h"
#include "sending/run/BounceFetch.h"
#include "sending/run/SentCopies.h"
#include "window/Texts.h"

int defaultImapPort(int security)
{
    return security == 1 || security == 2 ? 143 : 993;
}

MailboxChoice mailboxChoiceOf(const SmtpSettings &shown)
{
    MailboxChoice choice;
    choice.security = shown.ImapSecurity == 1 || shown.ImapSecurity == 2 ? shown.ImapSecurity : 0;
    choice.server = ImapAccountFor(shown, shown.ImapServer).host;
    choice.port = QString::number(shown.ImapPort > 0 ? shown.ImapPort : defaultImapPort(choice.security));
    choice.bounceFolder = shown.ImapBounceFolder;
    choice.sentCopy = SentCopyWanted(shown);
    choice.sentFolder = shown.SentFolder;
    choice.bounceWait = QString::number(shown.BounceWaitMinutes);
    return choice;
}

QString takeMailboxChoice(ConfigState &st, const ProgramPaths &paths, const SmtpSettings &shown,
                          const MailboxChoice &choice, Language language)
{
    const QString portText = choice.port.trimmed();
    const std::optional<int> port = portText.isEmpty() ? std::optional<int>(0) : ParseWholeNumber(portText);
    if (!port || *port < 0 || *port > 65535)
        return textsFor(language).mailbox.badPort.arg(portText);
    const QString waitText = choice.bounceWait.trimmed();
    const std::optional<int> wait = waitText.isEmpty() ? std::optional<int>(0) : ParseWholeNumber(waitText);
    if (!wait || *wait < 0 || *wait > MostBounceWaitMinutes)
        return textsFor(language).mailbox.badBounceWait.arg(waitText).arg(MostBounceWaitMinutes);
    SmtpSettings edited = st.smtpSettings;
    edited.ImapSecurity = choice.security == 1 || choice.security == 2 ? choice.security : 0;
    const QString server = choice.server.trimmed();
    edited.ImapServer = server.compare(ImapAccountFor(shown).host, Qt::CaseInsensitive) == 0 ? QString() : server;
    edited.ImapPort = *port == defaultImapPort(edited.ImapSecurity) ? 0 : *port;
    edited.ImapBounceFolder = choice.bounceFolder.trimmed();
    edited.SentCopy = choice.sentCopy && !ProviderKeepingSentCopy(shown.ServerName);
    edited.SentFolder = choice.sentFolder.trimmed();
    edited.BounceWaitMinutes = *wait;
    StoreMailboxSettings(st, paths, edited);
    return {};
}

#include "app/cli/FetchBounces.h"

#include "app/cli/ConsoleWindow.h"
#include "app/cli/SendCommand.h"
#include "app/cli/SendOptions.h"
#include "app/ProgramSetup.h"
#include "app/ProgramState.h"
#include "config/Configuration.h"
#include "platform/mail/ImapClient.h"
#include "platform/system/StopSignals.h"
#include "sending/run/BounceFetch.h"
#include "sending/run/SendLog.h"
#include "sending/run/SuppressionList.h"
#include "window/ErrorSentence.h"
#include "window/Texts.h"

#include <QFileInfo>

namespace {

QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

int runFetchBounces(const SendOptions &options, ConsoleWindow &ui, ConfigState &st)
{
    const Language language = options.english ? Language::English : Language::German;
    const BounceTexts &says = textsFor(language).bounces;
    ui.setLanguage(language);
    ProgramPaths paths = standardProgramPaths();
    if (!options.config.isEmpty())
        paths.configFile = absolute(options.config);
    paths.keptMailing.clear();
    LoadConfig(ui, st, paths);
    const SmtpSettings &cfg = st.smtpSettings;
    const auto say = [&ui](const QString &line) { ui.printLine(QStringLiteral("postello-send: ") + line); };
    if (cfg.usesOAuth()) {
        say(says.oauthNotYet.str());
        return SendExit::BadInput;
    }
    const ImapAccount account = ImapAccountOf(cfg);
    if (account.host.isEmpty()) {
        say(says.noImapServer.str());
        return SendExit::BadInput;
    }
    const QDate today = QDate::currentDate();
    const QDate since = options.since.isValid() ? options.since : today.addDays(-30);
    const QString logPath = paths.sendLogFile();
    const QString suppression = options.suppress.isEmpty() ? DefaultSuppressionFile(paths.sendLogFolder)
                                                           : absolute(options.suppress);
    try {
        ImapClient client;
        SetUpImapClient(client, account);
        client.setStopCheck([] { return StopSignals::received(); });
        say(says.fetching.arg(QStringLiteral("%1:%2").arg(account.host).arg(account.port)));
        const FetchedReports fetched = FetchBounceReports(client, since, account.processedFolder);
        client.logout();

        const std::vector<SendLogLine> log = SendLog::read(logPath);
        const QList<BounceFinding> findings =
            LinkBounces(fetched.reports, log, cfg.Absender, QDateTime(since, QTime(0, 0)));
        int bounced = 0;
        int delayed = 0;
        int unmatched = 0;
        for (const BounceFinding &finding : findings) {
            const QString reason = finding.recipient.reason();
            switch (finding.kind) {
            case BounceFinding::Kind::Bounced:
                ++bounced;
                say(says.bouncedLine.arg(finding.address(), reason));
                break;
            case BounceFinding::Kind::Delayed:
                ++delayed;
                say(says.delayedLine.arg(finding.address(), reason));
                break;
            case BounceFinding::Kind::Failed:
                say(says.failedLine.arg(finding.address(), reason));
                break;
            case BounceFinding::Kind::Unmatched:
                ++unmatched;
                say(says.unmatchedLine.arg(finding.address(), reason));
                break;
            }
        }
        if (bounced > 0 && !logPath.isEmpty()) {
            SendLog sendLog(logPath, language);
            sendLog.open();
            (void)RecordBounces(sendLog, findings, log, QDateTime::currentDateTime());
        }
        if (options.suppressBounces) {
            const QStringList added = SuppressBounces(suppression, findings, today);
            if (!added.isEmpty())
                say(says.suppressed.arg(added.size()).arg(added.join(QStringLiteral(", "))));
        } else if (bounced > 0) {
            say(says.suppressHint.str());
        }
        say(says.summary.arg(fetched.looked).arg(fetched.reports.size()).arg(bounced).arg(delayed).arg(unmatched));
    } catch (const std::exception &error) {
        say(ErrorSentence(error, language));
        return SendExit::MailFailed;
    }
    return SendExit::Sent;
}

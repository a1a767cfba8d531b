#include "app/cli/FetchBounces.h"

#include "app/cli/ConsoleWindow.h"
#include "app/cli/SendCommand.h"
#include "app/cli/SendOptions.h"
#include "app/ProgramSetup.h"
#include "app/ProgramState.h"
#include "config/Configuration.h"
#include "platform/system/StopSignals.h"
#include "sending/run/BounceFetch.h"
#include "sending/run/BounceWindow.h"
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
    const auto say = [&ui](const QString &line) { ui.printLine(QStringLiteral("postello-send: ") + line); };
    // A renewal's rotated refresh token goes into the file, as after a run.
    st.oauth.setRefreshTokenStore(
        [&st, paths](const QString &refreshToken) { StoreRefreshToken(st, paths, refreshToken); });
    const BounceMailbox mailbox = BounceMailboxOf(st.smtpSettings);
    if (mailbox.refusal != BounceRefusal::None) {
        say(BounceRefusalText(mailbox.refusal, language));
        return SendExit::BadInput;
    }
    const QDate today = QDate::currentDate();
    BounceFetchJob job;
    job.account = mailbox.account;
    job.since = options.since.isValid() ? options.since : today.addDays(-30);
    job.senderAddress = st.smtpSettings.Absender;
    job.sendLog = paths.sendLogFile();
    job.language = language;
    job.stop = [] { return StopSignals::received(); };
    job.oauth = &st.oauth;
    const QString suppression = options.suppress.isEmpty() ? DefaultSuppressionFile(paths.sendLogFolder)
                                                           : absolute(options.suppress);
    try {
        say(says.fetching.arg(QStringLiteral("%1:%2").arg(job.account.host).arg(job.account.port)));
        const BounceSummary summary = FetchBounces(job);
        for (const BounceFinding &finding : summary.findings) {
            const QString reason = finding.recipient.reason();
            switch (finding.kind) {
            case BounceFinding::Kind::Bounced: say(says.bouncedLine.arg(finding.address(), reason)); break;
            case BounceFinding::Kind::Delayed: say(says.delayedLine.arg(finding.address(), reason)); break;
            case BounceFinding::Kind::Failed: say(says.failedLine.arg(finding.address(), reason)); break;
            case BounceFinding::Kind::Unmatched: say(says.unmatchedLine.arg(finding.address(), reason)); break;
            }
        }
        if (options.suppressBounces) {
            const QStringList added = SuppressBounces(suppression, summary.findings, today);
            if (!added.isEmpty())
                say(says.suppressed.arg(added.size()).arg(added.join(QStringLiteral(", "))));
        } else if (summary.bounced > 0) {
            say(says.suppressHint.str());
        }
        say(says.summary.arg(summary.looked)
                .arg(summary.reports)
                .arg(summary.bounced)
                .arg(summary.delayed)
                .arg(summary.unmatched));
    } catch (const std::exception &error) {
        say(ErrorSentence(error, language));
        return SendExit::MailFailed;
    }
    return SendExit::Sent;
}

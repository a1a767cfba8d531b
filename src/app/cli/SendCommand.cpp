#include "app/cli/SendCommand.h"

#include "app/cli/UserTimer.h"
#include "sending/run/ScheduleWait.h"

#include "app/cli/ConsoleWindow.h"
#include "app/cli/InterruptPump.h"
#include "app/Languages.h"
#include "app/MailTextInputs.h"
#include "app/ProgramState.h"
#include "config/Configuration.h"
#include "platform/oauth/BrowserSignIn.h"
#include "platform/system/PostelloError.h"
#include "platform/system/EventPump.h"
#include "platform/system/Secrets.h"
#include "platform/system/StopSignals.h"
#include "recipients/AddressImport.h"
#include "recipients/ColumnChoices.h"
#include "recipients/RecipientAddress.h"
#include "sending/run/SendLogLock.h"
#include "sending/run/ServerPresets.h"
#include "sending/run/SendChecks.h"
#include "sending/run/SuppressionList.h"
#include "sending/run/TestMail.h"
#include "sending/compose/MailMerge.h"
#include "sending/run/WindowRunReport.h"
#include "sending/compose/MailPreview.h"
#include "sending/compose/Salutation.h"
#include "sending/compose/MailingFile.h"
#include "window/ErrorSentence.h"
#include "window/Texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTextStream>
#include <QLocale>

#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

// Why a file named on the command line cannot be read (%1 what it is, %2 its path), or
// nothing. A named pipe is never opened: it would wait for a writer.
const Text *fileProblem(const QString &path, const CommandTexts &says)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return &says.notAFile;
    return info.isFile() && info.isReadable() ? nullptr : &says.cannotRead;
}

// Why the copies of `recipient`'s mail would fail it (a field whose cell holds no valid
// address or more than one); empty when they would not.
QString copiesProblem(const MailDraft &draft, const RecipientState &recipients, const Recipient &recipient,
                      Language language)
{
    if (!draft.extras.hasCopies() && draft.extras.replyTo.trimmed().isEmpty())
        return {};
    try {
        (void)copiesFor(draft, recipient, BuildSalutation(recipient, draft, language, recipients.codes, true), language);
    } catch (const PostelloError &error) {
        return ErrorSentence(error, language);
    }
    return {};
}

} // namespace

namespace {

// The program's paths, with the settings file of --config in place of its own.
ProgramPaths commandPaths(const SendOptions &options)
{
    ProgramPaths paths = standardProgramPaths();
    if (!options.config.isEmpty())
        paths.configFile = absolute(options.config);
    // The window's kept mailing is the window's; postello-send neither offers nor changes it.
    paths.keptMailing.clear();
    // A dry run sends nothing, so there is nothing for the send log to remember.
    if (!options.dryRunDir.isEmpty())
        paths.sendLogFolder.clear();
    return paths;
}

} // namespace

SendCommand::SendCommand(SendOptions options, ConsoleWindow &ui, ProgramState &st)
    : m_options(std::move(options)), m_ui(ui), m_st(st), m_transports(st, commandPaths(m_options)),
      m_dryRun(m_options.dryRunDir), m_sendTransports(chosenTransports()),
      m_paths(commandPaths(m_options))
{
    m_ui.setLanguage(language());
}

MailTransports SendCommand::chosenTransports()
{
    // The dry run shows what the program's own client would send, one file per row.
    if (!m_options.dryRunDir.isEmpty())
        m_transports.replaceSmtp(m_dryRun);
    else if (m_options.relay)
        m_transports.useRelay(m_options.mailsPerConnection);
    return m_transports.transports();
}

SendCommand::~SendCommand() = default;

template<typename Action> bool SendCommand::withoutError(Action &&action)
{
    // An error goes to the error box, which the console prints, as the main form does with
    // an error that escapes a handler.
    try {
        action();
        return true;
    } catch (const std::exception &e) {
        m_ui.errorBox(ErrorSentence(e, language()));
    }
    return false;
}

int SendCommand::refuse(const QString &reason)
{
    m_ui.printLine(QStringLiteral("postello-send: ") + reason);
    return SendExit::BadInput;
}

int SendCommand::run()
{
    installInterruptHandler();
    // Reading the files sends nothing and writes nothing: a stop signal ends it at once, also
    // in the middle of a long parse.
    std::optional<StopSignals::ExitAtOnce> reading;
    reading.emplace(SendExit::Interrupted, (says().stoppedBeforeFirst.str() + QLatin1Char('\n')).toUtf8());
    if (!checkFiles())
        return SendExit::BadInput;

    if (!m_options.saveMailing.isEmpty()) {
        if (!loadMailText())
            return SendExit::BadInput;
        reading.reset();
        return saveMailing();
    }
    if (m_options.userTimer) {
        reading.reset();
        return setUserTimer();
    }
    startWindow();
    if (!importAddresses() || !loadMailText() || !setRange())
        return SendExit::BadInput;
    reading.reset();
    makeChoices();

    if (m_options.preview)
        return printPreview();
    if (m_options.testMail)
        return sendTestMail();
    if (interruptRequested()) {
        m_ui.printLine(says().stoppedBeforeFirst);
        return SendExit::Interrupted;
    }
    return m_options.check ? checkRange() : sendRange();
}

int SendCommand::checkRange()
{
    // The run's own checks, without the run: the sender (a message box says what is wrong),
    // then the address and the copies of every row of the range.
    const QString senderProblem = SenderAddressProblem(m_draft.senderAddress, language());
    if (!senderProblem.isEmpty())
        m_ui.messageBox(senderProblem);
    int failing = 0;
    for (int row = m_first; row <= m_last; ++row) {
        const Recipient &recipient = m_st.recipients.list.at(row);
        QString problem = RecipientAddressProblem(recipient.email, row, language());
        if (problem.isEmpty())
            problem = copiesProblem(m_draft, m_st.recipients, recipient, language());
        if (!problem.isEmpty()) {
            m_ui.printLine(problem);
            ++failing;
        }
    }
    const int total = m_last - m_first + 1;
    m_ui.printLine(failing == 0 ? says().allAddressesValid.arg(total)
                                : says().addressesWouldFail.arg(failing).arg(total));
    if (!senderProblem.isEmpty())
        return SendExit::BadInput;
    return failing == 0 ? SendExit::Sent : SendExit::MailFailed;
}

bool SendCommand::checkFiles()
{
    const QString *files[] = {&m_options.addresses, &m_options.text, &m_options.attachment, &m_options.config};
    for (size_t i = 0; i < std::size(files); ++i) {
        const QString &path = *files[i];
        // A path with recipient fields names a file per row; the run checks them all.
        if (path.isEmpty() || mayHoldFields(path))
            continue;
        if (const Text *problem = fileProblem(path, says())) {
            refuse(problem->arg(says().fileKinds[i].str(), QDir::toNativeSeparators(path)));
            return false;
        }
    }
    for (const QString &path : m_options.moreAttachments) {
        if (mayHoldFields(path))
            continue;
        if (const Text *problem = fileProblem(path, says())) {
            refuse(problem->arg(says().fileKinds[2].str(), QDir::toNativeSeparators(path)));
            return false;
        }
    }
    // The window's own list may be missing; a list named by --suppress must be there.
    try {
        (void)SuppressionList::read(suppressionFile(), m_options.suppress.isEmpty() ? SuppressionList::Missing::IsEmpty
                                                                                    : SuppressionList::Missing::IsError);
    } catch (const PostelloError &error) {
        refuse((m_options.suppress.isEmpty() ? QString() : QStringLiteral("--suppress: ")) + ErrorSentence(error, language()));
        return false;
    }
    if (!m_options.dryRunDir.isEmpty()) {
        const QFileInfo dir(m_options.dryRunDir);
        if (!QDir().mkpath(m_options.dryRunDir) || !QFileInfo(m_options.dryRunDir).isDir()
            || !QFileInfo(m_options.dryRunDir).isWritable()) {
            refuse(says().cannotWriteFolder.arg(QDir::toNativeSeparators(dir.filePath())));
            return false;
        }
    }
    return true;
}

// The settings loaded and shown as the window's start does, then the English interface when
// asked for, and what the start found that the user must mend.
void SendCommand::startWindow()
{
    ShowSettingsHints(m_ui, Language::German);
    ::LoadConfig(m_ui, m_st.config, m_paths);
    ::ShowConfig(m_ui, m_st.config);
    if (m_options.english) {
        ::GoBritish(m_ui, m_st);
        // The flag writes placeholders into the settings edits while the file holds no
        // password; the sender address and name of the settings file must stay.
        ::ShowConfig(m_ui, m_st.config);
    }
    if (!m_st.config.unreadablePassword.isEmpty())
        m_ui.messageBox(textsFor(language()).unreadablePassword);
}

bool SendCommand::importAddresses()
{
    // The window's import of the chosen file: the list, and the grid showing it. A list with
    // headings takes the --column choices, and what each column gives is printed first.
    bool headed = false;
    bool columnsUsable = true;
    const ColumnCheck checkColumns = [&](ColumnMap &map, const std::vector<QStringList> &, const QString &) {
        headed = true;
        columnsUsable = TakeColumnChoices(map, m_options.columns, m_options.addresses, language(),
                                          [this](const QString &text) { m_ui.printLine(text); });
        return columnsUsable;
    };
    // Duplicate rows are left out unless --keep-duplicates keeps them; the error list names them.
    AddressReader::Result read;
    if (!withoutError([&] {
            read = ImportFile(m_ui, m_st.recipients, m_st.language(), m_paths.firstNamesFile(),
                              absolute(m_options.addresses), checkColumns, m_options.sheet,
                              m_options.keepDuplicates ? DuplicateChoice::Keep : DuplicateChoice::LeaveOut);
        }))
        return false;
    if (!columnsUsable)
        return false;
    if (!m_options.columns.isEmpty() && !headed) {
        refuse(textsFor(language()).columnsWithoutHeadings.arg(QDir::toNativeSeparators(m_options.addresses)));
        return false;
    }
    const int refused = read.noAddressList ? 0 : read.refused;
    m_ui.printLine(says().imported.arg(m_st.recipients.RecipientCount).arg(refused));
    // The rows on the suppression list, in the error list below the refused lines.
    ListSuppressedRows(m_ui, m_st.recipients.list, m_st.recipients.RecipientCount, suppressionFile(), language());
    m_ui.printErrorWindow();
    if (m_st.recipients.RecipientCount == 0) {
        refuse(says().noRecipient.arg(QDir::toNativeSeparators(m_options.addresses)));
        return false;
    }
    return true;
}

bool SendCommand::loadMailText()
{
    if (m_options.text.isEmpty()) {
        // The mail text of --mailing, as the window keeps it.
        m_mailText.lines = m_options.textLines;
        if (m_options.base)
            m_mailText.formatted = m_options.base->formatted;
        return true;
    }
    return withoutError([&] { m_mailText = ReadMailTextFile(absolute(m_options.text)); });
}

bool SendCommand::setRange()
{
    const int count = m_st.recipients.RecipientCount;
    m_first = m_options.first.value_or(1);
    m_last = m_options.last.value_or(count);
    for (const auto &[name, row] : {std::pair{"--first", m_first}, std::pair{"--last", m_last}}) {
        if (row > count) {
            refuse(says().beyondLast.arg(QString::fromLatin1(name)).arg(row).arg(count));
            return false;
        }
    }
    if (m_last < m_first) {
        refuse(says().lastBeforeFirst.arg(m_last).arg(m_first));
        return false;
    }
    return true;
}

Mailing SendCommand::mailingOfOptions() const
{
    // The mailing of --mailing goes on (its id, keys of newer programs), with the values of
    // the command line, which readRun already took from it where none were given.
    Mailing m = m_options.base.value_or(Mailing::made());
    m.addressFile = absolute(m_options.addresses);
    m.sheet = m_options.sheet;
    m.columns = m_options.columns;
    m.subject = m_options.subject;
    m.text = m_mailText.lines;
    m.formatted = m_mailText.formatted;
    m.attachments.clear();
    if (!m_options.attachment.isEmpty())
        m.attachments.append(absolute(m_options.attachment));
    for (const QString &path : m_options.moreAttachments)
        m.attachments.append(absolute(path));
    m.form = m_options.form;
    m.title = m_options.title;
    m.priority = m_options.priority;
    m.receipt = m_options.receipt;
    m.first = m_options.first ? QString::number(*m_options.first) : QString();
    m.last = m_options.last ? QString::number(*m_options.last) : QString();
    m.pause = QString::number(m_options.pause);
    m.cc = m_options.cc;
    m.bcc = m_options.bcc;
    m.replyTo = m_options.replyTo;
    m.sizeLimit = m_options.sizeLimit.value_or(DefaultMailSizeLimit);
    m.keepGoing = m_options.keepGoing;
    m.unsubscribe = m_options.unsubscribe;
    m.mailer = m_options.mailer;
    m.schedule = m_options.schedule;
    return m;
}

void SendCommand::makeChoices()
{
    // The mailing of the command line, with the sender of the settings.
    const SmtpSettings &settings = m_st.config.smtpSettings;
    m_choices.mailing = mailingOfOptions();
    m_choices.mailing.first = QString::number(m_first);
    m_choices.mailing.last = QString::number(m_last);
    m_choices.sender = MailSender{settings.MeinName, settings.Absender, settings.ReplyTo};
    // The dry run shows what the program's own client would send, whatever the file says.
    m_choices.mailer = !m_options.dryRunDir.isEmpty() ? Mailer::Smtp : m_options.mailer.value_or(mailerOf(settings.SSL));
    m_draft = draftOf(m_choices.mailing, m_choices.sender);
}

int SendCommand::setUserTimer()
{
    const Texts &texts = textsFor(language());
    QDateTime next;
    try {
        SendingLimits limits = SettingsLimits(m_paths.configFile, m_st.config.smtpSettings);
        limits.perDay = m_options.perDay.value_or(limits.perDay);
        next = NextRunTime(m_options.schedule, limits, m_paths.sendLogFile(), QDateTime::currentDateTime());
    } catch (const PostelloError &error) {
        return refuse(ErrorSentence(error, language()));
    }
    const QString folder = userUnitFolder();
    const QString config = m_options.config.isEmpty() ? QString() : absolute(m_options.config);
    const std::optional<UserTimerUnits> units =
        userTimerUnits(m_options.base->id, QCoreApplication::applicationFilePath(), absolute(m_options.mailing), config,
                       next, folder);
    if (!units)
        return refuse(texts.schedule.timerBadPath.arg(absolute(m_options.mailing)));
    if (const QString failure = installUserTimer(*units, folder); !failure.isEmpty())
        return refuse(texts.schedule.timerFailed.arg(failure));
    m_ui.printLine(texts.schedule.timerSet.arg(units->name + QStringLiteral(".timer"),
                                               next.toString(texts.timeFormat.str()),
                                               QStringLiteral("systemctl --user disable --now %1.timer").arg(units->name)));
    return SendExit::Sent;
}

int SendCommand::saveMailing()
{
    const QString path = absolute(m_options.saveMailing);
    if (!withoutError([&] { writeMailingFile(path, mailingOfOptions(), language()); }))
        return SendExit::BadInput;
    m_ui.printLine(textsFor(language()).mailingSaved.arg(QDir::toNativeSeparators(path)));
    return SendExit::Sent;
}

void SendCommand::mailSent(int index, int total, const Recipient &recipient)
{
    m_ui.printLine(says().mailOk.arg(index).arg(total).arg(recipient.email));
}

void SendCommand::mailFailed(int index, int total, const Recipient &recipient, const QString &)
{
    m_ui.printLine(says().mailFailed.arg(index).arg(total).arg(recipient.email));
}

void SendCommand::mailUnknown(int index, int total, const Recipient &recipient, const QString &)
{
    m_ui.printLine(says().mailUnknown.arg(index).arg(total).arg(recipient.email));
}

void SendCommand::mailSkipped(int index, int total, const Recipient &recipient)
{
    m_ui.printLine(says().mailSkipped.arg(index).arg(total).arg(recipient.email));
}

void SendCommand::mailSuppressed(int index, int total, const Recipient &recipient)
{
    m_ui.printLine(textsFor(language()).rules.mailSuppressed.arg(index).arg(total).arg(recipient.email));
}

QString SendCommand::suppressionFile() const
{
    // The window's list, also for a dry run (which keeps no send log).
    return m_options.suppress.isEmpty() ? DefaultSuppressionFile(standardProgramPaths().sendLogFolder)
                                        : absolute(m_options.suppress);
}

void SendCommand::mailWaiting(int index, int total, const Recipient &recipient, int nextTry, quint32 waitMs,
                              const QString &error)
{
    m_ui.printLine(
        says().refusedForNow.arg(index).arg(total).arg(recipient.email, error).arg(nextTry).arg(waitMs / 1000));
}

int SendCommand::sendRange()
{
    const bool dryRun = !m_options.dryRunDir.isEmpty();

    // A dry run keeps the virtual clock (its waits take no time); a real run waits for real.
    SystemEventPump systemPump;
    InterruptPump pump(dryRun ? static_cast<EventPump &>(m_ui.virtualPump()) : systemPump, [this] {
        m_ui.printLine(says().stopping);
        // As the Stop button: only while a run is under way.
        if (m_st.run.SendRunActive)
            ::Anhalten(m_ui, m_st.run);
    });
    m_ui.usePump(pump);
    // A signal during a wait for the server reaches the run from the wait's own event loop.
    QObject signalWatch;
    StopSignals::onSignal(&signalWatch, [&pump] { pump.check(); });

    m_result.reset();
    // Held until the run has ended, so that a second run on the same log sends nothing.
    SendLogLock lock(m_paths.sendLogFile());
    if (!lock.tryLock()) {
        m_ui.useVirtualPump();
        m_ui.printLine(QStringLiteral("postello-send: ") + lock.refusal(language()));
        return SendExit::RunLocked;
    }
    runSendAll();
    m_ui.useVirtualPump();
    return exitStatus();
}

void SendCommand::runSendAll()
{
    // The question about rows sent before, should the send log raise it, is answered by
    // --resume (leave them out) or --resend (send again); without either the run is cancelled.
    const Answer decided = m_options.resume ? Answer::Yes : m_options.resend ? Answer::No : Answer::Cancel;
    SendRunContext run{m_st.language(), m_st.run, m_st.recipients, m_sendTransports, this, m_paths.sendLogFile()};
    run.choices = m_choices;
    run.ask = [this, decided](const QString &text, const QString &yes, const QString &no, const QString &cancel) {
        return m_ui.printQuestion(text, yes, no, cancel, decided);
    };
    run.suppressionFile = suppressionFile();
    // A dry run goes to no provider and keeps the virtual clock: no limits, and no waits for
    // the start or the sending hours.
    if (!m_options.dryRunDir.isEmpty())
        run.choices.mailing.schedule = {};
    if (m_options.dryRunDir.isEmpty()) {
        run.sentCopies = sentCopyTarget();
        run.limits = SettingsLimits(m_paths.configFile, m_st.config.smtpSettings);
        run.limits.perMinute = m_options.perMinute.value_or(run.limits.perMinute);
        run.limits.perDay = m_options.perDay.value_or(run.limits.perDay);
        run.limits.maxRefusals = m_options.maxRefusals.value_or(run.limits.maxRefusals);
        // A known relay's figures, and the warning of a server that delivers only inside.
        const QString note = ServerPresetNote(m_st.config.smtpSettings.ServerName, language());
        if (m_choices.mailer == Mailer::Smtp && !note.isEmpty())
            m_ui.printLine(textsFor(language()).presets.runNote.arg(note));
    }
    m_ui.setReporting(true);
    m_runRaised = !withoutError([&] { ::SendAll(m_ui, run); });
    m_ui.setReporting(false);
    m_ui.closeBar();
}

std::optional<SentCopyTarget> SendCommand::sentCopyTarget()
{
    const SmtpSettings &cfg = m_st.config.smtpSettings;
    if (!m_options.sentCopy.value_or(cfg.SentCopy))
        return std::nullopt;
    if (const std::optional<QString> provider = ProviderKeepingSentCopy(cfg.ServerName)) {
        if (m_options.sentCopy)
            m_ui.printLine(QStringLiteral("postello-send: ") + textsFor(language()).mailbox.copyNotNeeded.arg(*provider));
        return std::nullopt;
    }
    return SentCopyTargetOf(cfg, &m_st.config.oauth);
}

int SendCommand::exitStatus()
{
    const int total = m_last - m_first + 1;
    const int done = m_result ? m_result->sent : 0;
    const int next = m_result ? m_result->lastDone + 1 : m_first;
    const QString verb = !m_options.dryRunDir.isEmpty() ? says().writtenVerb : says().sentVerb;
    const QString skipped = m_result && m_result->skipped > 0 ? says().skippedPart.arg(m_result->skipped) : QString();
    // An error that left the run went to the error box (and so to the console) already.
    if (m_runRaised) {
        if (done == 0 && next == m_first)
            return SendExit::BadInput;
        m_ui.printLine(says().endedWithError.arg(done).arg(total).arg(verb, skipped).arg(next));
        resumeHint();
        return SendExit::MailFailed;
    }
    if (!m_result)
        return SendExit::BadInput;
    const int status = runEndStatus(done, total, verb, skipped);
    printCopies();
    return status;
}

void SendCommand::printErrorWindow()
{
    m_ui.printErrorWindow();
    m_errorWindowPrinted = true;
}

void SendCommand::printCopies()
{
    if (!m_result || !m_result->sentCopies)
        return;
    const MailboxTexts &says = textsFor(language()).mailbox;
    // The error window, when printed, named the failed copies already.
    if (!m_errorWindowPrinted) {
        for (const SentCopyFailure &failure : m_result->copyFailures)
            m_ui.printLine(says.copyFailedLine.arg(failure.row).arg(failure.address, failure.reason));
    }
    m_ui.printLine(says.copiesCounted.arg(m_result->copiesKept)
                       .arg(m_result->copiesFolder.isEmpty() ? QStringLiteral("?") : m_result->copiesFolder)
                       .arg(m_result->copyFailures.size()));
}

void SendCommand::resumeHint()
{
    if (m_result && !m_result->sendLog.isEmpty())
        m_ui.printLine(says().resumeHint);
}

int SendCommand::runEndStatus(int done, int total, const QString &verb, const QString &skipped)
{
    const int next = m_result->lastDone + 1;
    switch (m_result->end) {
    case SendResult::End::MailFailed:
        printErrorWindow();
        m_ui.printLine(says().runMailFailed.arg(m_result->failedRow).arg(done).arg(total).arg(verb, skipped));
        resumeHint();
        return SendExit::MailFailed;
    case SendResult::End::MailUnknown:
        printErrorWindow();
        m_ui.printLine(says().runMailUnknown.arg(m_result->failedRow).arg(done).arg(total).arg(verb, skipped));
        return SendExit::MailFailed;
    case SendResult::End::Stopped:
        m_ui.printLine(says().runStopped.arg(next - 1).arg(done).arg(total).arg(verb, skipped).arg(next));
        resumeHint();
        return SendExit::Interrupted;
    case SendResult::End::Finished:
        if (m_result->refused() > 0) {
            printErrorWindow();
            m_ui.printLine(textsFor(language()).rules.runRefused.arg(done).arg(total).arg(verb, skipped)
                               .arg(m_result->refused())
                               .arg(RowList(m_result->refusedRows)));
            resumeHint();
            return SendExit::MailFailed;
        }
        m_ui.printLine(!m_options.dryRunDir.isEmpty()
                           ? says().allWritten.arg(done).arg(total).arg(QDir::toNativeSeparators(m_options.dryRunDir))
                           : says().allSent.arg(done).arg(total).arg(skipped));
        return SendExit::Sent;
    case SendResult::End::DailyLimit:
        m_ui.printLine(textsFor(language()).rules.runDailyLimit.arg(m_result->dailyLimit).arg(done).arg(total)
                           .arg(verb, skipped,
                                QLocale::system().toString(m_result->resumeAt, QLocale::ShortFormat))
                           .arg(next));
        return SendExit::DailyLimit;
    case SendResult::End::TooManyRefusals:
        printErrorWindow();
        m_ui.printLine(textsFor(language()).rules.runTooManyRefusals.arg(m_result->refusalsInARow).arg(done).arg(total)
                           .arg(verb, skipped, QString::number(next), m_result->lastReply));
        resumeHint();
        return SendExit::MailFailed;
    case SendResult::End::CheckFailed:
        // The message box said why; the error list names the rows whose file is missing.
        printErrorWindow();
        return SendExit::BadInput;
    case SendResult::End::Cancelled: return refuse(says().sentBefore.arg(QDir::toNativeSeparators(m_result->sendLog)));
    case SendResult::End::NoSubject:
    case SendResult::End::NoSender:
    case SendResult::End::Error:
        break;
    }
    // The run refused to start (a message box said why).
    return SendExit::BadInput;
}

int SendCommand::sendTestMail()
{
    const int row = *m_options.testMail;
    SystemEventPump systemPump;
    InterruptPump pump(systemPump, [this] {
        m_ui.printLine(says().stopping);
        m_st.run.StopRequested = true;
    });
    m_ui.usePump(pump);
    TestMailResult result;
    (void)withoutError([&] {
        result = SendTestMail(m_ui, m_st.language(), m_st.run, m_st.recipients, m_draft, m_choices.mailer,
                              m_sendTransports, row);
    });
    m_ui.useVirtualPump();
    m_ui.printErrorWindow();
    switch (result.end) {
    case TestMailResult::End::Sent: return SendExit::Sent;
    case TestMailResult::End::Failed: return SendExit::MailFailed;
    case TestMailResult::End::Refused: break;
    }
    return SendExit::BadInput;
}

int SendCommand::printPreview()
{
    const int row = *m_options.preview;
    if (row > m_st.recipients.RecipientCount)
        return refuse(says().previewBeyond.arg(row).arg(m_st.recipients.RecipientCount));
    const std::variant<PersonalMail, MergeProblem> made = personalMail(m_draft, m_st.language(), m_st.recipients, row);
    if (const auto *problem = std::get_if<MergeProblem>(&made))
        return refuse(mergeProblemText(*problem, m_st.language()));
    QByteArray eml;
    try {
        eml = PreviewEml(std::get<PersonalMail>(made));
    } catch (const PostelloError &e) {
        return refuse(ErrorSentence(e, language()));
    }
#ifdef _WIN32
    // The mail's CR LF must reach the file as they are.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::fwrite(eml.constData(), 1, static_cast<size_t>(eml.size()), stdout);
    std::fflush(stdout);
    m_ui.printLine(says().previewDone.arg(row));
    return SendExit::Sent;
}

namespace {
void printOut(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}
} // namespace

int runSignIn(const SendOptions &options, ConsoleWindow &ui, ConfigState &st)
{
    installInterruptHandler();
    const Language language = options.english ? Language::English : Language::German;
    const CommandTexts &says = textsFor(language).command;
    ui.setLanguage(language);
    const ProgramPaths paths = commandPaths(options);
    makeConfigFolder(paths);
    LoadConfig(ui, st, paths);
    SmtpSettings &cfg = st.smtpSettings;
    if (options.oauthProvider)
        cfg.OAuthProvider = *options.oauthProvider;
    if (!options.clientId.isEmpty())
        cfg.OAuthClientId = options.clientId;
    if (options.clientSecret == QLatin1String("-")) {
        // Read from standard input so that it never stands in the list of processes.
        QTextStream input(stdin);
        cfg.OAuthClientSecret = input.readLine().trimmed();
        if (cfg.OAuthClientSecret.isEmpty()) {
            ui.printLine(QStringLiteral("postello-send: ") + textsFor(language).clientSecretNotOnInput.str());
            return SendExit::BadInput;
        }
    } else if (!options.clientSecret.isEmpty()) {
        cfg.OAuthClientSecret = options.clientSecret;
    }
    if (!options.user.isEmpty())
        cfg.ServerUser = options.user;
    const OAuthConfig config = oauthConfigOf(cfg);
    const HeldSecret heldClientSecret(config.clientSecret); // no message shows it
    if (config.clientId.isEmpty()) {
        ui.printLine(QStringLiteral("postello-send: ") + says.signInNeedsClientId.str());
        return SendExit::BadInput;
    }
    try {
        OAuthTokens tokens;
        if (options.browser || config.deviceUrl.isEmpty()) {
            BrowserSignInOptions browser;
            browser.openBrowser = [&says](const QUrl &url) {
                printOut(says.openBrowser);
                printOut(url.toString(QUrl::FullyEncoded));
            };
            browser.cancelled = [] { return interruptRequested(); };
            browser.pageText = textsFor(language).browserSignInDone;
            tokens = signInWithBrowser(config, browser);
        } else {
            const DeviceAuthorization device = TokenClient::startDeviceAuthorization(config);
            printOut(says.enterCode.arg(device.verificationUri, device.userCode));
            tokens = TokenClient::pollDeviceTokens(config, device, [] { return interruptRequested(); });
        }
        if (tokens.refreshToken.isEmpty())
            throw PostelloError(ErrorKind::OAuthProvider, &ErrorTexts::noRefreshToken);
        cfg.OAuthRefreshToken = tokens.refreshToken;
        cfg.OAuthGrantedScopes = grantedScopes(tokens, config);
        StoreSignIn(st, paths);
        st.oauth.adopt(tokens);
    } catch (const PostelloError &error) {
        ui.printLine(QStringLiteral("postello-send: %1").arg(ErrorSentence(error, language)));
        return error.kind() == ErrorKind::SignInCancelled && interruptRequested() ? SendExit::Interrupted
                                                                             : SendExit::MailFailed;
    }
    ui.printLine(says.signedIn.arg(cfg.ServerUser, QDir::toNativeSeparators(paths.configFile)));
    if (!st.oauth.allowsMailbox())
        ui.printLine(says.signedInWithoutMailbox.arg(st.oauth.config().mailboxScope));
    return SendExit::Sent;
}

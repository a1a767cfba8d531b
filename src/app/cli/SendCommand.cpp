#include "app/cli/SendCommand.h"

#include "app/cli/ConsoleWindow.h"
#include "app/cli/InterruptPump.h"
#include "app/ProgramState.h"
#include "config/Configuration.h"
#include "platform/oauth/BrowserSignIn.h"
#include "platform/oauth/OAuthErrors.h"
#include "platform/system/Error.h"
#include "platform/system/EventPump.h"
#include "platform/system/StopSignals.h"
#include "recipients/RecipientAddress.h"
#include "recipients/RecipientRow.h"
#include "sending/SendChecks.h"
#include "sending/MailPreview.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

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

bool readableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

} // namespace

namespace {

// The program's paths, with the settings file of --config in place of its own.
ProgramPaths commandPaths(const SendOptions &options)
{
    ProgramPaths paths = standardProgramPaths();
    if (!options.config.isEmpty())
        paths.configFile = absolute(options.config);
    // A dry run sends nothing, so there is nothing for the send log to remember.
    if (!options.dryRunDir.isEmpty())
        paths.sendLogFolder.clear();
    return paths;
}

} // namespace

SendCommand::SendCommand(SendOptions options, ConsoleWindow &ui, ProgramState &st)
    : m_options(std::move(options)), m_ui(ui), m_st(st), m_transports(st, commandPaths(m_options)),
      m_dryRun(m_options.dryRunDir), m_form(ui, st, commandPaths(m_options), chosenTransports())
{
    m_form.setSendObserver(this);
    m_ui.setEventSink(&m_form);
}

MailTransports SendCommand::chosenTransports()
{
    // The dry run shows what the program's own client would send, one file per row.
    if (!m_options.dryRunDir.isEmpty())
        m_transports.replaceSmtp(m_dryRun);
    return m_transports.transports();
}

SendCommand::~SendCommand()
{
    m_ui.setEventSink(nullptr);
}

template<typename Action> bool SendCommand::withoutError(Action &&action)
{
    // The main form shows an escaping error in the error box, which the console prints.
    const qsizetype before = m_ui.errors().size();
    action();
    return m_ui.errors().size() == before;
}

int SendCommand::refuse(const QString &reason)
{
    m_ui.printLine(QStringLiteral("postello-send: ") + reason);
    return SendExit::BadInput;
}

int SendCommand::run()
{
    installInterruptHandler();
    if (!checkFiles())
        return SendExit::BadInput;

    startWindow();
    if (!importAddresses() || !loadMailText() || !setRange())
        return SendExit::BadInput;
    setMailOptions();

    if (m_options.preview)
        return printPreview();
    if (interruptRequested()) {
        m_ui.printLine(QStringLiteral("Stopped before the first mail; nothing was sent."));
        return SendExit::Interrupted;
    }
    return m_options.check ? checkRange() : sendRange();
}

int SendCommand::checkRange()
{
    // The run's own checks, without the run: the sender (a message box says what is wrong),
    // then the address of every row of the range.
    const bool senderUsable = CheckSenderAddress(m_ui, m_ui.text(Control::SenderAdr), m_st.language());
    int failing = 0;
    for (int row = m_first; row <= m_last; ++row) {
        const QString problem = RecipientAddressProblem(readRecipient(m_ui, row).email, row);
        if (!problem.isEmpty()) {
            m_ui.printLine(problem);
            ++failing;
        }
    }
    const int total = m_last - m_first + 1;
    m_ui.printLine(failing == 0 ? QStringLiteral("All %1 rows of the range have one valid address.").arg(total)
                                : QStringLiteral("%1 of %2 rows of the range would fail for their address.")
                                      .arg(failing)
                                      .arg(total));
    if (!senderUsable)
        return SendExit::BadInput;
    return failing == 0 ? SendExit::Sent : SendExit::MailFailed;
}

bool SendCommand::checkFiles()
{
    const struct
    {
        const QString &path;
        const char *what;
    } files[] = {
        {m_options.addresses, "address file"},
        {m_options.text, "mail-text file"},
        {m_options.attachment, "attachment"},
        {m_options.config, "settings file"},
    };
    for (const auto &f : files) {
        // A path with recipient fields names a file per row; the run checks them all.
        if (!f.path.isEmpty() && !mayHoldFields(f.path) && !readableFile(f.path)) {
            refuse(QStringLiteral("cannot read the %1 '%2'.").arg(QString::fromLatin1(f.what), QDir::toNativeSeparators(f.path)));
            return false;
        }
    }
    if (!m_options.dryRunDir.isEmpty()) {
        const QFileInfo dir(m_options.dryRunDir);
        if (!QDir().mkpath(m_options.dryRunDir) || !QFileInfo(m_options.dryRunDir).isDir()
            || !QFileInfo(m_options.dryRunDir).isWritable()) {
            refuse(QStringLiteral("cannot write into the folder '%1'.").arg(QDir::toNativeSeparators(dir.filePath())));
            return false;
        }
    }
    return true;
}

// The window's creation (settings loaded and shown), then the British flag when asked for.
void SendCommand::startWindow()
{
    m_form.Erzeugung();
    if (m_options.english) {
        m_ui.click(Control::ImageBrit);
        // The flag writes placeholders into the settings edits while the file holds no
        // password; the sender address and name of the settings file must stay.
        ShowConfig(m_ui, m_st);
    }
    m_form.Gestartet();
}

bool SendCommand::importAddresses()
{
    m_ui.queueDialogAnswer(Dialog::OpenDialog1, absolute(m_options.addresses));
    if (!withoutError([&] { m_ui.click(Control::ImportBut); }))
        return false;
    const int refused = m_ui.memoLineCount(Control::FehlForm_Memo1);
    m_ui.printLine(QStringLiteral("%1 recipients imported, %2 refused.").arg(m_st.RecipientCount).arg(refused));
    m_ui.printErrorWindow();
    if (m_st.RecipientCount == 0) {
        refuse(QStringLiteral("no recipient to send to in '%1'.").arg(QDir::toNativeSeparators(m_options.addresses)));
        return false;
    }
    return true;
}

bool SendCommand::loadMailText()
{
    // A double click into the memo: its click clears the sample text, the double click
    // loads the file chosen in the dialog.
    m_ui.queueDialogAnswer(Dialog::OpenDialog3, absolute(m_options.text));
    return withoutError([&] { m_ui.doubleClick(Control::Memo1); });
}

bool SendCommand::setRange()
{
    const int count = m_st.RecipientCount;
    m_first = m_options.first.value_or(1);
    m_last = m_options.last.value_or(count);
    for (const auto &[name, row] : {std::pair{"--first", m_first}, std::pair{"--last", m_last}}) {
        if (row > count) {
            refuse(QStringLiteral("%1 %2 lies beyond the last imported recipient (row %3).")
                       .arg(QString::fromLatin1(name))
                       .arg(row)
                       .arg(count));
            return false;
        }
    }
    if (m_last < m_first) {
        refuse(QStringLiteral("--last %1 lies before --first %2.").arg(m_last).arg(m_first));
        return false;
    }
    m_ui.type(Control::VonEd, QString::number(m_first));
    m_ui.type(Control::BisED, QString::number(m_last));
    return true;
}

void SendCommand::setMailOptions()
{
    m_ui.type(Control::edtSubject, m_options.subject);
    m_ui.type(Control::FName, m_options.attachment.isEmpty() ? QString() : absolute(m_options.attachment));
    m_ui.type(Control::Pause, QString::number(m_options.pause));
    // Raises the form's handler, which enables the title option for the formal form.
    m_ui.choose(Control::AnredeWahl, m_options.form);
    // Set directly: the window offers these only for some choices, the command line always.
    m_ui.setChecked(Control::chkTitel, m_options.title);
    m_ui.setChosenItem(Control::cboPriority, m_options.priority);
    m_ui.setChecked(Control::chkReturnReceipt, m_options.receipt);

    // The dry run shows what the program's own client would send, whatever the file says.
    // A changed choice raises SetzeSSL as in the window.
    const std::optional<Mailer> mailer = m_options.dryRunDir.isEmpty() ? m_options.mailer : Mailer::Smtp;
    if (mailer)
        m_ui.setChosenItem(Control::SSLTYP, static_cast<int>(*mailer));
}

void SendCommand::mailSent(int index, int total, const Recipient &recipient)
{
    m_ui.printLine(QStringLiteral("%1/%2 %3 ok").arg(index).arg(total).arg(recipient.email));
}

void SendCommand::mailFailed(int index, int total, const Recipient &recipient, const QString &)
{
    m_ui.printLine(QStringLiteral("%1/%2 %3 failed").arg(index).arg(total).arg(recipient.email));
}

void SendCommand::mailUnknown(int index, int total, const Recipient &recipient, const QString &)
{
    m_ui.printLine(QStringLiteral("%1/%2 %3 unknown").arg(index).arg(total).arg(recipient.email));
}

void SendCommand::mailSkipped(int index, int total, const Recipient &recipient)
{
    m_ui.printLine(QStringLiteral("%1/%2 %3 skipped").arg(index).arg(total).arg(recipient.email));
}

void SendCommand::mailWaiting(int index, int total, const Recipient &recipient, int nextTry, quint32 waitMs,
                              const QString &error)
{
    m_ui.printLine(QStringLiteral("%1/%2 %3 refused for now (%4); try %5 in %6 s")
                       .arg(index)
                       .arg(total)
                       .arg(recipient.email, error)
                       .arg(nextTry)
                       .arg(waitMs / 1000));
}

int SendCommand::sendRange()
{
    const bool dryRun = !m_options.dryRunDir.isEmpty();

    // A dry run keeps the virtual clock (its waits take no time); a real run waits for real.
    SystemEventPump systemPump;
    InterruptPump pump(dryRun ? static_cast<EventPump &>(m_ui.virtualPump()) : systemPump, [this] {
        m_ui.printLine(QStringLiteral("Stopping: the mail under way is broken off (the signal again ends the program "
                                      "at once)."));
        m_ui.click(Control::StopBut);
    });
    m_ui.usePump(pump);
    // A signal during a wait for the server reaches the run from the wait's own event loop.
    QObject signalWatch;
    StopSignals::onSignal(&signalWatch, [&pump] { pump.check(); });

    const int total = m_last - m_first + 1;
    const qsizetype errorsBefore = m_ui.errors().size();
    m_result.reset();
    // The answer to the question about rows sent before, should the send log raise it.
    if (m_options.resume)
        m_ui.queueAnswer(Answer::Yes);
    else if (m_options.resend)
        m_ui.queueAnswer(Answer::No);
    m_ui.setReporting(true);
    const bool clicked = m_ui.click(Control::SendBut);
    m_ui.setReporting(false);
    m_ui.closeBar();
    m_ui.useVirtualPump();
    if (!clicked)
        return refuse(QStringLiteral("the send button is locked; nothing was sent."));

    const int done = m_result ? m_result->sent : 0;
    const int next = m_result ? m_result->lastDone + 1 : m_first;
    const QString verb = dryRun ? QStringLiteral("written") : QStringLiteral("sent");
    const QString skipped = m_result && m_result->skipped > 0
                                ? QStringLiteral(", %1 left out as sent before").arg(m_result->skipped)
                                : QString();
    const bool logged = m_result && !m_result->sendLog.isEmpty();
    const auto resumeHint = [&] {
        if (logged)
            m_ui.printLine(QStringLiteral("The same command with --resume leaves out the rows the send log shows sent."));
    };
    // An error that left the run went to the error box (and so to the console) already.
    if (m_ui.errors().size() > errorsBefore) {
        if (done == 0 && next == m_first)
            return SendExit::BadInput;
        m_ui.printLine(QStringLiteral("%1 of %2 mails %3%4. Resume with --first %5.")
                           .arg(done)
                           .arg(total)
                           .arg(verb, skipped)
                           .arg(next));
        resumeHint();
        return SendExit::MailFailed;
    }
    if (!m_result)
        return SendExit::BadInput;
    switch (m_result->end) {
    case SendResult::End::MailFailed:
        m_ui.printErrorWindow();
        m_ui.printLine(QStringLiteral("The mail to row %1 failed; %2 of %3 mails %4%5. Resume with --first %1.")
                           .arg(m_result->failedRow)
                           .arg(done)
                           .arg(total)
                           .arg(verb, skipped));
        resumeHint();
        return SendExit::MailFailed;
    case SendResult::End::MailUnknown:
        m_ui.printErrorWindow();
        m_ui.printLine(QStringLiteral("No answer came after the mail to row %1 went out: it may have arrived, and the "
                                      "send log marks it unknown; %2 of %3 mails %4%5. The same command with --resume "
                                      "goes on after it.")
                           .arg(m_result->failedRow)
                           .arg(done)
                           .arg(total)
                           .arg(verb, skipped));
        return SendExit::MailFailed;
    case SendResult::End::Stopped:
        m_ui.printLine(QStringLiteral("Stopped after row %1; %2 of %3 mails %4%5. Resume with --first %6.")
                           .arg(next - 1)
                           .arg(done)
                           .arg(total)
                           .arg(verb, skipped)
                           .arg(next));
        resumeHint();
        return SendExit::Interrupted;
    case SendResult::End::Finished:
        m_ui.printLine(dryRun ? QStringLiteral("%1 of %2 mails written to %3.")
                                    .arg(done)
                                    .arg(total)
                                    .arg(QDir::toNativeSeparators(m_options.dryRunDir))
                              : QStringLiteral("%1 of %2 mails sent%3.").arg(done).arg(total).arg(skipped));
        return SendExit::Sent;
    case SendResult::End::CheckFailed:
        // The message box said why; the error list names the rows whose file is missing.
        m_ui.printErrorWindow();
        return SendExit::BadInput;
    case SendResult::End::Cancelled:
        return refuse(QStringLiteral("the send log %1 shows rows of this range sent before with this mail and "
                                     "address file; nothing was sent. Give --resume to leave them out or --resend "
                                     "to send to them again.")
                          .arg(QDir::toNativeSeparators(m_result->sendLog)));
    case SendResult::End::NoSubject:
    case SendResult::End::NoSender:
    case SendResult::End::Error:
        break;
    }
    // The run refused to start (a message box said why).
    return SendExit::BadInput;
}

int SendCommand::printPreview()
{
    const int row = *m_options.preview;
    if (row > m_st.RecipientCount)
        return refuse(QStringLiteral("--preview %1 lies beyond the last imported recipient (row %2).")
                          .arg(row)
                          .arg(m_st.RecipientCount));
    const std::variant<PersonalMail, MergeProblem> made = personalMail(m_ui, m_st.language(), m_st, row);
    if (const auto *problem = std::get_if<MergeProblem>(&made))
        return refuse(mergeProblemText(*problem, m_st.language()));
    QByteArray eml;
    try {
        eml = PreviewEml(std::get<PersonalMail>(made));
    } catch (const PostelloError &e) {
        return refuse(e.message());
    }
#ifdef _WIN32
    // The mail's CR LF must reach the file as they are.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    std::fwrite(eml.constData(), 1, static_cast<size_t>(eml.size()), stdout);
    std::fflush(stdout);
    m_ui.printLine(QStringLiteral("The mail of row %1 is on standard output; nothing was sent.").arg(row));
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

int runSignIn(const SendOptions &options, ConsoleWindow &ui, ProgramState &st)
{
    installInterruptHandler();
    const ProgramPaths paths = commandPaths(options);
    makeConfigFolder(paths);
    LoadConfig(ui, st, paths);
    SmtpSettings &cfg = st.smtpSettings;
    if (options.oauthProvider)
        cfg.OAuthProvider = *options.oauthProvider;
    if (!options.clientId.isEmpty())
        cfg.OAuthClientId = options.clientId;
    if (!options.user.isEmpty())
        cfg.ServerUser = options.user;
    const OAuthConfig config = oauthConfigOf(cfg);
    if (config.clientId.isEmpty()) {
        ui.printLine(QStringLiteral("postello-send: the sign-in needs the client ID of your app registration "
                                    "(--client-id)."));
        return SendExit::BadInput;
    }
    try {
        OAuthTokens tokens;
        if (options.browser || config.deviceUrl.isEmpty()) {
            BrowserSignInOptions browser;
            browser.openBrowser = [](const QUrl &url) {
                printOut(QStringLiteral("Open this address in a browser on this machine to sign in:"));
                printOut(url.toString(QUrl::FullyEncoded));
            };
            browser.cancelled = [] { return interruptRequested(); };
            tokens = signInWithBrowser(config, browser);
        } else {
            const DeviceAuthorization device = TokenClient::startDeviceAuthorization(config);
            printOut(QStringLiteral("To sign in, open %1 in a browser on any device and enter the code %2")
                         .arg(device.verificationUri, device.userCode));
            tokens = TokenClient::pollDeviceTokens(config, device, [] { return interruptRequested(); });
        }
        if (tokens.refreshToken.isEmpty())
            throw PostelloError(OAuthError::Provider,
                                QStringLiteral("The provider gave no refresh token; the scopes need offline access."));
        cfg.OAuthRefreshToken = tokens.refreshToken;
        StoreSignIn(st, paths);
        st.oauth.adopt(tokens);
    } catch (const PostelloError &error) {
        ui.printLine(QStringLiteral("postello-send: %1").arg(error.message()));
        return error.typeName() == OAuthError::Cancelled && interruptRequested() ? SendExit::Interrupted
                                                                                 : SendExit::MailFailed;
    }
    ui.printLine(QStringLiteral("Signed in as %1; the sign-in is stored in %2.")
                     .arg(cfg.ServerUser, QDir::toNativeSeparators(paths.configFile)));
    return SendExit::Sent;
}

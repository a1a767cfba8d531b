#pragma once

#include "app/MailTextInputs.h"
#include "app/cli/SendOptions.h"
#include "app/ProgramSetup.h"
#include "platform/system/ProgramPaths.h"
#include "sending/run/SendRun.h"
#include "sending/transport/EmlFileTransport.h"
#include "window/Texts.h"

#include <optional>

class ConsoleWindow;
struct ConfigState;
struct ProgramState;

// postello-send --sign-in: loads the settings (of --config), takes the provider, client ID and
// user given, signs in (device code, or with --browser the loopback redirect) and stores the
// sign-in in the settings file. Addresses and codes to enter go to standard output, messages
// to the console. Ctrl+C cancels. Returns one of SendExit (Sent when stored).
[[nodiscard]] int runSignIn(const SendOptions &options, ConsoleWindow &ui, ConfigState &st);

// Exit statuses of postello-send.
namespace SendExit {
inline constexpr int Sent = 0;
inline constexpr int MailFailed = 1;
inline constexpr int BadInput = 2;
inline constexpr int DailyLimit = 3;
inline constexpr int RunLocked = 4; // another run holds the send log's lock: nothing was sent
inline constexpr int Interrupted = 130;
}

// One mailing from the command line, through the functions the window runs: the settings
// loaded (English when asked for), the list imported from the file, the mail text loaded,
// the mailing made from the command line and the settings, and the send run, whose result
// becomes an exit status. Progress and messages go to the window's console;
// every mail of the run gives a line "3/120 anna.berger@example.org ok" (or "failed",
// "unknown", "skipped"). The question about rows sent before is answered by --resume (skip)
// or --resend (send again); without either it is cancelled and the run refused.
class SendCommand : private SendObserver
{
public:
    SendCommand(SendOptions options, ConsoleWindow &ui, ProgramState &st);
    ~SendCommand();
    SendCommand(const SendCommand &) = delete;
    SendCommand &operator=(const SendCommand &) = delete;

    // Runs the whole mailing; returns one of SendExit.
    [[nodiscard]] int run();

private:
    [[nodiscard]] MailTransports chosenTransports();
    [[nodiscard]] bool checkFiles();
    void startWindow();
    [[nodiscard]] bool importAddresses();
    [[nodiscard]] bool loadMailText();
    [[nodiscard]] bool setRange();
    // The run's mail, range and choices from the command line and the settings.
    void makeChoices();
    // The mailing the options give, range as given; --save-mailing writes it.
    [[nodiscard]] Mailing mailingOfOptions() const;
    int saveMailing();
    // --schedule: the mailing handed to a systemd user timer at its next time.
    [[nodiscard]] int setUserTimer();
    [[nodiscard]] int sendRange();
    // The send button's run with the command line's answer to the question about rows sent
    // before; its end lands in m_result (runEnded).
    void runSendAll();
    // The exit status of the run just ended, with its closing line on the console.
    [[nodiscard]] int exitStatus();
    [[nodiscard]] int runEndStatus(int done, int total, const QString &verb, const QString &skipped);
    // Tells how to go on, when the run kept a send log.
    void resumeHint();
    void printErrorWindow();
    // The copies in "Sent" at the end of a run: the failed ones (unless the error window
    // named them) and how many were kept.
    void printCopies();
    // Where the run keeps its copies in "Sent": the settings' option, or --sent-copy /
    // --no-sent-copy; none for a provider that keeps one itself.
    [[nodiscard]] std::optional<SentCopyTarget> sentCopyTarget();
    [[nodiscard]] int checkRange();
    [[nodiscard]] int printPreview();
    [[nodiscard]] int sendTestMail();
    int refuse(const QString &reason);
    // The interface language of the run (German, or English with --english) and its lines.
    [[nodiscard]] Language language() const { return m_options.english ? Language::English : Language::German; }
    [[nodiscard]] const CommandTexts &says() const { return textsFor(language()).command; }
    // Runs a user's action; false when a handler's error reached the error box.
    template<typename Action> [[nodiscard]] bool withoutError(Action &&action);

    // SendObserver
    void mailSent(int index, int total, const Recipient &recipient) override;
    void mailFailed(int index, int total, const Recipient &recipient, const QString &error) override;
    void mailUnknown(int index, int total, const Recipient &recipient, const QString &error) override;
    void mailSkipped(int index, int total, const Recipient &recipient) override;
    void mailSuppressed(int index, int total, const Recipient &recipient) override;
    // --suppress, or the window's suppression list.
    [[nodiscard]] QString suppressionFile() const;
    void mailWaiting(int index, int total, const Recipient &recipient, int nextTry, quint32 waitMs,
                     const QString &error) override;
    void runEnded(const SendResult &result) override { m_result = result; }

    SendOptions m_options;
    ConsoleWindow &m_ui;
    ProgramState &m_st;
    ProgramTransports m_transports;
    EmlFileTransport m_dryRun;
    MailTransports m_sendTransports; // the program's, or with the dry run in place of SMTP
    ProgramPaths m_paths;
    std::optional<SendResult> m_result;
    bool m_errorWindowPrinted = false;
    bool m_runRaised = false; // the run ended with an error for the error box (printed already)
    int m_first = 0;
    int m_last = 0;
    MailTextFile m_mailText; // --text, or the text of --mailing
    RunChoices m_choices;
    MailDraft m_draft; // the mailing's draft, for the checks, the preview and the test mail
};

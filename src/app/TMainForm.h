#pragma once

#include "app/Mailing.h"
#include "app/MailTextInputs.h"
#include "platform/oauth/TokenClient.h"
#include "platform/system/ProgramPaths.h"
#include "recipients/AddressImport.h"
#include "sending/transport/MailTransport.h"
#include "sending/run/SendRun.h"
#include "sending/run/WindowRunReport.h"
#include "window/WindowOps.h"

#include <functional>

class SendObserver;
struct ProgramState;

// The main window's logic: the creation handler and the event table. Each handler forwards
// to the routine that does the work. An error escaping a handler is shown in the error box
// with its text, and the program goes on with the state the handler had reached.
class TMainForm : public WindowEvents
{
public:
    // `paths` and `transports` are the program's, made at start-up; the transports must
    // outlive the form.
    TMainForm(WindowOps &ui, ProgramState &st, ProgramPaths paths, MailTransports transports);

    // Told of every mail of a send run and of its end (by default the window's report, which
    // says in a message box what to do after a failed mail).
    void setSendObserver(SendObserver *observer) { m_observer = observer; }
    [[nodiscard]] const ProgramPaths &paths() const { return m_paths; }
    // How this program signs in with OAuth 2.0 (the window: the browser; none by default).
    // SaveConfig runs it when OAuth is the saved login type and no sign-in is stored.
    using SignIn = std::function<OAuthTokens(const OAuthConfig &)>;
    void setSignIn(SignIn signIn) { m_signIn = std::move(signIn); }
    // Runs the sign-in for the saved settings and stores its refresh token; raises on failure.
    // Without an app registration in the settings it opens the sign-in dialog where there is one.
    void signInNow();
    // The window's sign-in dialog (none by default), opened by a click on the sign-in state:
    // it gets the text of the user edit and gives back the account it leaves there.
    using SignInDialog = std::function<QString(const QString &account)>;
    void setSignInDialog(SignInDialog dialog) { m_signInDialog = std::move(dialog); }
    void signInStateClicked(); // SignInState click: the sign-in dialog
    // The window's mailbox dialog (none by default), opened by MailboxBut: it gets the saved
    // settings with the SMTP server and user the window shows, and stores what it changed.
    using MailboxDialog = std::function<void(const SmtpSettings &shown)>;
    void setMailboxDialog(MailboxDialog dialog) { m_mailboxDialog = std::move(dialog); }
    void mailboxClicked(); // MailboxBut click: the mailbox dialog
    // The window's dialogs for the mailing: the attachments and copies (answers the changed
    // choice, nullopt when cancelled) and the formatting editor (given the formatted text or,
    // without one, the memo's plain text; answers the edited text, nullopt when cancelled).
    // Without them the two buttons do nothing.
    using MailingDialog = std::function<std::optional<Mailing>(const Mailing &)>;
    using EditorDialog =
        std::function<std::optional<FormattedSource>(const std::optional<FormattedSource> &, const QString &plain)>;
    void setMailingDialogs(MailingDialog mailing, EditorDialog editor)
    {
        m_mailingDialog = std::move(mailing);
        m_editorDialog = std::move(editor);
    }
    // How the import lets the user confirm the columns of a list with headings (the window:
    // the column dialog; none by default, the columns as found).
    void setColumnCheck(ColumnCheck check) { m_columnCheck = std::move(check); }

    // Runs while the main window is created, before it is shown: German, configuration
    // loaded and shown, the grid's column colours, alignment and German headings.
    void Erzeugung();
    // Runs once the main window is shown (or the command line has chosen its language):
    // tells, in the interface's language, what the start found that the user must mend,
    // namely a stored password that could not be read.
    void started();

    // The event table.
    void Importieren();       // ImportBut click
    void SendAll();           // SendBut click
    void Anhalten();          // StopBut click
    void AnhangSelektieren(); // SelectBut click
    void AnredeClick();       // AnredeWahl item chosen
    void MemoEinKlick();      // Memo1 click
    void MemoDoppelKlick();   // Memo1 double click
    void GoBritish();         // ImageBrit click
    void GoGerman();          // ImageDeut click
    void ConfigureIt();       // ConfigBut click
    void SaveConfig();        // SConfigBut click
    void SetzeSSL();          // SSLTYP item chosen
    void authTypeChosen();    // cboAuthType item chosen: password edit or sign-in state
    void portEdited();        // SMTPPort edited: the security choice names what the port decides
    void serverEdited();      // SMTPServer edited: a known server's port where the port is none it documents
    void openMailing();       // MailingOpenBut click: a saved mailing into the window
    void saveMailing();       // MailingSaveBut click: the window's mailing into a file
    // MainForm closed by the user: the program ends once the running handler returns; a
    // send run under way stops as with Stop, breaking off the mail under way.
    void mainFormClosed();
    void MausLos(MouseButton button, Qt::KeyboardModifiers shift, int x, int y); // Adressen mouse up
    // Adressen right-button up: over a recipient row, a context menu whose item "Vorschau"
    // opens the preview of that row.
    void contextMenu(int x, int y);
    // Shows the preview of a row (1 to the last imported row); the previous and next
    // buttons of the preview window lead here too.
    void showPreview(int row);
    // Sends row `row`'s mail to the sender's own address, marked as a test (the grid's
    // context menu offers it beside the preview).
    void sendTestMail(int row);
    void editAttachments();   // AnhaengeBut click: the attachments and copies dialog
    void formatText();        // FormatBut click: the formatting editor
    void previewBack();       // VorschauZurueck click
    void previewNext();       // VorschauWeiter click
    // Puts the address of a row (1 to the list's last) on the suppression list and says so;
    // the grid's context menu leads here.
    void suppressRow(int row);
    // BounceBut click: the reports of the last 30 days fetched from the sender's mailbox, the
    // bounced rows marked, and, when the person agrees, their addresses suppressed.
    void fetchBounces();
    // The heading column and the data row under a point of the grid (0: none); MausLos uses them.
    [[nodiscard]] int GibSpalte(int x, int y) const;
    [[nodiscard]] int GibZeile(int x, int y) const;

    // Status and progress handlers of the window's own SMTP client component, which no
    // mail is sent with (every mail has a client of its own), so they are never called.
    void SMTPStatus() {}
    void SMTPBlockTransfer() {}

    // WindowEvents
    void controlEvent(Control control, UserEvent event) override;
    void gridMouseUp(MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) override;

private:
    // The suppression list beside the send log; empty without a data folder.
    [[nodiscard]] QString suppressionFile() const;
    // Runs a handler; an error that escapes it goes to the error box.
    template<typename Fn> void guarded(Fn &&handler);
    void openSignInDialog();
    // True while a run goes on, after a message box told `why` the action waits: the run
    // sends to the list as it stood at Send, so nothing changes the list under it.
    [[nodiscard]] bool waitsForRun(const QString &why);
    // Fetches the bounces in the window for the mails sent since `rowsSince` (of `mailingId`
    // when given), with the copies in "Sent" a run kept (none: said nothing of them); a mailbox
    // the settings cannot read is said in a message box.
    void fetchBouncesSince(const QDateTime &rowsSince, const QString &mailingId,
                           std::optional<int> copiesKept = std::nullopt);
    // The mailing as it stands, the settings' sender and the mailer they show.
    [[nodiscard]] RunChoices runChoices() const;

    // The mailing kept in paths().keptMailing (none when it is empty): written whenever the
    // window's mailing or its state changed, from the offer at start on. started() offers a
    // kept mailing back that a program left without closing (a crash, a kill, or the window
    // closed in the middle of a run).
    // Closing the window keeps a mailing edited since it was last opened, saved or sent
    // (MailingState::Kept), and the next start offers it back.
    void keepMailing();
    void offerKeptMailing();
    [[nodiscard]] MailingState mailingState() const;
    void settleMailing(); // the window's mailing as it stands counts as saved
    // The person changed the mailing (it was `before`): after a run to its whole range, a
    // change of the mail makes it a mailing of its own, with a new id.
    void mailingChanged(const Mailing &before);


    WindowOps &m_ui;
    ProgramState &m_st;
    ProgramPaths m_paths;
    MailTransports m_transports;
    WindowRunReport m_windowReport;
    SendObserver *m_observer = &m_windowReport;
    int m_previewRow = 0; // the row the preview window shows
    SignIn m_signIn;
    bool m_keeping = false;     // the kept mailing follows the window (after the offer at start)
    bool m_keepFailed = false;  // told once that the mailing cannot be kept
    QByteArray m_keptBytes;     // what the kept mailing holds
    bool m_sentWhole = false;   // the mailing went to its whole range, and the mail is unchanged since
    QByteArray m_settledBytes;  // the mailing as last opened, saved or sent (without its state)
    bool m_runUnderway = false; // from Send until its run has ended (not the bounce fetch after it)
    bool m_closed = false;      // the main window was closed
    bool m_runBrokenOff = false; // ... in the middle of a run
    SignInDialog m_signInDialog;
    MailboxDialog m_mailboxDialog;
    MailingDialog m_mailingDialog;
    EditorDialog m_editorDialog;
    ColumnCheck m_columnCheck;
};

#pragma once

// The program's parts as tests assemble them: paths inside a test's own folder, and the send
// button's handler over a ProgramState with the program's own transports.
#include "app/ProgramSetup.h"
#include "app/ProgramState.h"
#include "platform/system/ProgramPaths.h"
#include "sending/compose/MailDraft.h"
#include "sending/compose/Salutation.h"
#include "sending/run/SendRun.h"
#include "support/RecipientRows.h"
#include "window/HeadlessWindow.h"

#include <QString>

// Vornamen.csv and Postello.ini in `folder`, the password key and the send log below it:
// nothing a test does reaches the user's own folders.
inline ProgramPaths pathsIn(const QString &folder)
{
    ProgramPaths paths;
    paths.executableDir = withTrailingSlash(folder);
    paths.dataDir = paths.executableDir;
    paths.configFile = paths.executableDir + QStringLiteral("Postello.ini");
    paths.keyFile = paths.executableDir + QStringLiteral("home/Postello/password.key");
    paths.sendLogFolder = paths.executableDir + QStringLiteral("home/data/Postello");
    return paths;
}

// The mailing a person makes by typing what the window shows: the tests put the mailing's
// fields into the controls directly, and take the rest (further attachments, copies, a
// formatted text) from st.mailing. The memo's text goes as it stands, sample and all; a
// formatted text whose plain form the memo no longer shows was typed over.
inline Mailing mailingShownIn(const WindowOps &ui, const ProgramState &st)
{
    Mailing m = st.mailing;
    m.subject = ui.text(Control::edtSubject);
    const QString text = ui.memoText(Control::Memo1);
    m.text.clear();
    if (!text.isEmpty() || ui.memoLineCount(Control::Memo1) > 0)
        m.text = text.split(QStringLiteral("\r\n"));
    if (m.formatted && FormattedPlainLines(ReadFormatted(*m.formatted), {}) != m.text)
        m.formatted.reset();
    QStringList attachments;
    if (!ui.text(Control::FName).isEmpty())
        attachments.append(ui.text(Control::FName));
    for (const QString &path : st.mailing.attachments.mid(1)) {
        if (!path.isEmpty())
            attachments.append(path);
    }
    m.attachments = attachments;
    m.form = ui.chosenItem(Control::AnredeWahl);
    m.title = ui.isChecked(Control::chkTitel);
    m.priority = ui.chosenItem(Control::cboPriority);
    m.receipt = ui.isChecked(Control::chkReturnReceipt);
    m.keepGoing = ui.isChecked(Control::chkKeepGoing);
    m.first = ui.text(Control::VonEd);
    m.last = ui.text(Control::BisED);
    m.pause = ui.text(Control::Pause);
    return m;
}

// The run's choices for the mailing the window shows, the pause read as it stands after each mail.
inline RunChoices choicesShownIn(const WindowOps &ui, const ProgramState &st)
{
    return RunChoices{mailingShownIn(ui, st), SenderOfSettings(ui), mailerOf(ui.chosenItem(Control::SSLTYP)),
                      [&ui] { return ui.text(Control::Pause); }};
}

// The mailing's draft as the window shows it.
inline MailDraft draftShownIn(const WindowOps &ui, const ProgramState &st)
{
    return draftOf(mailingShownIn(ui, st), SenderOfSettings(ui));
}

// What the send button runs, with the transports the program makes at start-up and the send
// log of `paths` (none with the default paths).
inline SendResult SendAll(WindowOps &ui, ProgramState &st, const ProgramPaths &paths = {},
                          SendObserver *observer = nullptr)
{
    ProgramTransports transports(st, paths);
    SendRunContext run{st.language(), st.run, st.recipients, transports.transports(), observer, paths.sendLogFile()};
    run.choices = choicesShownIn(ui, st);
    return SendAll(ui, run);
}

// One mail of row `row` of the list through `transport`, with the window's draft and
// salutation as a run reads them.
inline void sendRow(MailTransport &transport, WindowOps &ui, const ProgramState &st, int row)
{
    const MailDraft draft = draftShownIn(ui, st);
    const Recipient recipient = st.recipients.list.at(row);
    SendProgress progress(ui);
    transport.send(MailJob{recipient, draft, BuildSalutation(recipient, draft, st.language(), st.recipients.codes, true)},
                   progress);
}

// The address of row `row` in the lists fillLocalRun() makes.
inline QString rowAddress(int row) { return QStringLiteral("empfaenger%1@example.org").arg(row); }

// `rows` recipients ("Herr VorN NachN", rowAddress(N)) in the list and the grid, the mailing
// "Einladung" to all of them typed, the sender absender@example.org, and the program's own
// client to the plain session on 127.0.0.1, port 25.
inline void fillLocalRun(HeadlessWindow &ui, ProgramState &st, int rows)
{
    for (int r = 1; r <= rows; ++r)
        putRecipient(ui, st.recipients, r,
                     recipientOf(QStringLiteral("Herr"), QString(), QStringLiteral("Vor%1").arg(r),
                                 QStringLiteral("Nach%1").arg(r), rowAddress(r)));
    ui.type(Control::VonEd, QStringLiteral("1"));
    ui.type(Control::BisED, QString::number(rows));
    ui.type(Control::edtSubject, QStringLiteral("Einladung"));
    ui.setText(Control::SenderAdr, QStringLiteral("absender@example.org"));
    ui.setChosenItem(Control::SSLTYP, 1);
    ui.setEnabled(Control::SendBut, true);
    st.recipients.codes.MaleCode = QStringLiteral("Herr");
    st.recipients.codes.FemaleCode = QStringLiteral("Frau");
    st.config.smtpSettings.ServerName = QStringLiteral("127.0.0.1");
    st.config.smtpSettings.ServerPort = 25;
}

// The mailing that survives the program: its file, the kept mailing offered back after a
// program that did not close, and saving and opening through the window's buttons.
#include "app/Mailing.h"
#include "app/ProgramState.h"
#include "app/TMainForm.h"
#include "sending/compose/Salutation.h"
#include "sending/transport/EmlFileTransport.h"
#include "sending/transport/SmtpTransport.h"
#include "window/HeadlessWindow.h"

#include "support/ProgramHarness.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

Mailing fullMailing()
{
    Mailing m;
    m.addressFile = QStringLiteral("/home/anna/Listen/Mitglieder Köln.csv");
    m.subject = QStringLiteral("Sommerfest \\ am 12. Juli\nzweite Zeile");
    m.attachments = {QStringLiteral("/home/anna/Einladung {{Name}}.pdf")};
    m.form = 1;
    m.title = true;
    m.priority = 0;
    m.receipt = false;
    m.first = QStringLiteral("3");
    m.last = QStringLiteral("40");
    m.pause = QStringLiteral("5");
    m.text = {QStringLiteral("wir laden Sie ein."), QString(), QStringLiteral("  eingerückt: Straße"),
              QStringLiteral("Zeile mit \\n und Doppelpunkt: ja"), QString()};
    m.schedule.start = QDateTime(QDate(2026, 3, 6), QTime(20, 15));
    m.schedule.hours = SendingHours::parse(QStringLiteral("Mo-Fr 8-18"));
    m.schedule.goOn = true;
    return m;
}

TEST(MailingFile, EveryFieldComesBackAsItWasWritten)
{
    for (const Mailing &m : {fullMailing(), Mailing{}}) {
        for (const std::optional<MailingState> state :
             {std::optional<MailingState>{}, std::optional(MailingState::Sending)}) {
            const auto parsed = parseMailing(formatMailing(m, state));
            const MailingFile *read = std::get_if<MailingFile>(&parsed);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->mailing, m) << formatMailing(m, state).toStdString();
            EXPECT_EQ(read->state, state);
        }
    }
}

// Every form of address comes back, the informal one (4) too; one past it is refused by its line.
TEST(MailingFile, EveryFormOfAddressComesBackAndNoOtherIsRead)
{
    for (int form = 0; form <= SalutationForm::Informal; ++form) {
        Mailing m = fullMailing();
        m.form = form;
        const auto parsed = parseMailing(formatMailing(m));
        const MailingFile *read = std::get_if<MailingFile>(&parsed);
        ASSERT_TRUE(read) << form;
        EXPECT_EQ(read->mailing.form, form);
    }
    Mailing m = fullMailing();
    m.form = SalutationForm::Informal + 1;
    const auto parsed = parseMailing(formatMailing(m));
    const auto *fault = std::get_if<MailingFileFault>(&parsed);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->kind, MailingFileFault::Kind::BadValue);
    EXPECT_EQ(fault->key, QStringLiteral("Anrede"));
}

// The pictures a formatted mailing picked and the folder its text takes pictures from come
// back from its file; from a file opened from elsewhere only where they lie in its folder.
TEST(MailingFile, PicturesOfAnotherFolderAreConfinedToTheMailingFilesOwn)
{
    Mailing m;
    m.formatted = FormattedSource{FormattedSource::Kind::Html, QStringLiteral("<p>x</p>"), QStringLiteral("/home/anna/Texte"),
                                  {QStringLiteral("/home/anna/Texte/logo.png"), QStringLiteral("/home/anna/Bilder/fest.jpg")}};
    const auto parsed = parseMailing(formatMailing(m));
    ASSERT_TRUE(std::holds_alternative<MailingFile>(parsed));
    EXPECT_EQ(std::get<MailingFile>(parsed).mailing.formatted, m.formatted);

    Mailing shared = m;
    confineToFolderOf(shared, QStringLiteral("/home/anna/Texte/newsletter.postello"));
    EXPECT_EQ(shared.formatted->folder, QStringLiteral("/home/anna/Texte"));
    EXPECT_EQ(shared.formatted->pictures, QStringList{QStringLiteral("/home/anna/Texte/logo.png")});
    shared = m;
    shared.formatted->folder = QStringLiteral("/");
    confineToFolderOf(shared, QStringLiteral("/tmp/geteilt/newsletter.postello"));
    EXPECT_EQ(shared.formatted->folder, QStringLiteral("/tmp/geteilt"));
    EXPECT_TRUE(shared.formatted->pictures.isEmpty());
}

// Written by hand on another system: a byte-order mark, CR LF, a key this program does not
// know; and files that are no mailing.
TEST(MailingFile, ReadsAHandWrittenFileAndRefusesOthers)
{
    const auto parsed = parseMailing(
        "\xEF\xBB\xBFPostello-Mailing: 1\r\nBetreff: Gr\xC3\xBC\xC3\x9F"
        "e\r\nCc: spaeter@example.org\r\nAnrede: 2\r\nTitel: ja\r\n\r\nHallo,\r\n\r\nbis bald\r\n");
    const MailingFile *read = std::get_if<MailingFile>(&parsed);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mailing.subject, QStringLiteral("Grüße"));
    EXPECT_EQ(read->mailing.form, 2);
    EXPECT_TRUE(read->mailing.title);
    EXPECT_EQ(read->mailing.priority, 2);
    EXPECT_EQ(read->mailing.text, QStringList({"Hallo,", "", "bis bald"}));
    EXPECT_FALSE(read->state);
    for (const QByteArray &other : {QByteArray(), QByteArray("Herr;Hans;Meier\n"), QByteArray("Betreff: x\n\ntext\n")})
        EXPECT_TRUE(std::holds_alternative<MailingFileFault>(parseMailing(other))) << other.toStdString();
}

// The window over a folder of its own, with the kept mailing in its configuration folder;
// restart() is the next start after the program ended, closed or not.
class KeptMailing : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_paths = pathsIn(m_dir.path());
        m_paths.keptMailing = m_dir.filePath(QStringLiteral("home/Postello/Aktuell.mailing"));
        // The configuration folder does not exist yet: the first keep makes it.
        ASSERT_TRUE(QFile::copy(QStringLiteral(POSTELLO_TEST_DATA "/recipients/Vornamen.csv"), m_paths.firstNamesFile()));
        m_list = QStringLiteral(POSTELLO_TEST_DATA "/cli/adressen.csv");
        restart();
    }

    void restart(std::optional<Answer> answer = {})
    {
        if (m_ui)
            m_ui->setEventSink(nullptr);
        m_ui = std::make_unique<HeadlessWindow>();
        m_st = std::make_unique<ProgramState>();
        m_transports = std::make_unique<ProgramTransports>(*m_st, m_paths);
        m_form = std::make_unique<TMainForm>(*m_ui, *m_st, m_paths, m_transports->transports());
        m_ui->setEventSink(m_form.get());
        if (answer)
            m_ui->queueAnswer(*answer);
        m_form->Erzeugung();
        m_form->started();
    }

    // The user prepares a mailing: the list, subject, text, form, title, pause.
    void prepare()
    {
        ui().queueDialogAnswer(Dialog::OpenDialog1, m_list);
        ASSERT_TRUE(ui().click(Control::ImportBut));
        ui().type(Control::edtSubject, QStringLiteral("Sommerfest"));
        ASSERT_TRUE(ui().click(Control::Memo1));
        ui().type(Control::Memo1, QStringLiteral("wir laden Sie ein.\n\nViele Grüße"));
        ASSERT_TRUE(ui().choose(Control::AnredeWahl, 1));
        ui().setChecked(Control::chkTitel, true);
        ASSERT_TRUE(ui().click(Control::chkTitel));
        ui().type(Control::BisED, QStringLiteral("3"));
        ui().type(Control::Pause, QStringLiteral("5"));
    }

    void expectPrepared() const
    {
        EXPECT_EQ(m_st->recipients.RecipientCount, 4);
        EXPECT_EQ(ui().text(Control::edtSubject), QStringLiteral("Sommerfest"));
        EXPECT_EQ(ui().memoLines(Control::Memo1), QStringList({"wir laden Sie ein.", "", "Viele Grüße"}));
        EXPECT_EQ(ui().chosenItem(Control::AnredeWahl), 1);
        EXPECT_TRUE(ui().isChecked(Control::chkTitel));
        EXPECT_EQ(ui().text(Control::VonEd), QStringLiteral("1"));
        EXPECT_EQ(ui().text(Control::BisED), QStringLiteral("3"));
        EXPECT_EQ(ui().text(Control::Pause), QStringLiteral("5"));
    }

    [[nodiscard]] std::optional<MailingState> keptState() const
    {
        return readMailingFile(m_paths.keptMailing, Language::German).state;
    }

    // The main form again, its mails written as .eml files into `out`: the window's events go
    // to it, and the mailing of prepare() is set, with a sender.
    struct WritingForm
    {
        WritingForm(HeadlessWindow &ui, ProgramState &st, const ProgramPaths &paths)
            : written(out.path()), form(ui, st, paths, MailTransports{&written, &written})
        {
        }
        QTemporaryDir out;
        EmlFileTransport written;
        TMainForm form;
    };
    std::unique_ptr<WritingForm> formWritingMails()
    {
        auto running = std::make_unique<WritingForm>(ui(), *m_st, m_paths);
        ui().setEventSink(&running->form);
        running->form.started();
        prepare();
        ui().setText(Control::SenderAdr, QStringLiteral("absender@example.org"));
        return running;
    }

    HeadlessWindow &ui() const { return *m_ui; }

    QTemporaryDir m_dir;
    ProgramPaths m_paths;
    QString m_list;
    std::unique_ptr<HeadlessWindow> m_ui;
    std::unique_ptr<ProgramState> m_st;
    std::unique_ptr<ProgramTransports> m_transports;
    std::unique_ptr<TMainForm> m_form;
};

// The mailing a new window starts with is the one it shows: a read receipt ticked at start is
// asked for by the mail too.
TEST_F(KeptMailing, TheMailingAtStartIsTheOneTheWindowShows)
{
    const Mailing &m = m_st->mailing;
    EXPECT_FALSE(m.id.isEmpty());
    EXPECT_EQ(m.receipt, ui().isChecked(Control::chkReturnReceipt));
    EXPECT_TRUE(m.receipt);
    EXPECT_EQ(m.title, ui().isChecked(Control::chkTitel));
    EXPECT_EQ(m.keepGoing, ui().isChecked(Control::chkKeepGoing));
    EXPECT_EQ(m.priority, ui().chosenItem(Control::cboPriority));
    EXPECT_EQ(m.form, ui().chosenItem(Control::AnredeWahl));
    EXPECT_EQ(m.pause, ui().text(Control::Pause));
    EXPECT_EQ(m.subject, ui().text(Control::edtSubject));
    EXPECT_EQ(m.text, ui().memoLines(Control::Memo1));
    EXPECT_TRUE(m.attachments.isEmpty());
}

// Killed while the mailing was typed, the program offers it back at the next start; closed
// with edits never saved to a file, too; closed with nothing of the person's, it does not.
TEST_F(KeptMailing, AProgramThatDidNotCloseOffersItsMailingBack)
{
    prepare();
    EXPECT_EQ(keptState(), MailingState::Editing);

    restart(Answer::Yes); // no close: as after a crash or a kill
    ASSERT_EQ(ui().questions().size(), 1);
    EXPECT_TRUE(ui().questions().first().first().contains(QStringLiteral("nicht ordentlich beendet")))
        << ui().questions().first().first().toStdString();
    EXPECT_TRUE(ui().questions().first().first().contains(QDir::toNativeSeparators(m_list)));
    expectPrepared();
    // The restored text is the user's: a click no longer clears it.
    ASSERT_TRUE(ui().click(Control::Memo1));
    EXPECT_EQ(ui().memoLines(Control::Memo1).size(), 3);
    EXPECT_TRUE(ui().errors().isEmpty()) << ui().errors().join(u'\n').toStdString();

    ui().closeWindow(Control::MainForm);
    EXPECT_EQ(keptState(), MailingState::Kept);
    restart(Answer::No);
    ASSERT_EQ(ui().questions().size(), 1);
    EXPECT_TRUE(ui().questions().first().first().contains(QStringLiteral("bearbeitet und nicht gespeichert")))
        << ui().questions().first().first().toStdString();
    EXPECT_EQ(m_st->recipients.RecipientCount, 0);
    ui().closeWindow(Control::MainForm);
    EXPECT_EQ(keptState(), MailingState::Closed);
    restart();
    EXPECT_TRUE(ui().questions().isEmpty());

    // Discarded, the old mailing gives way to the new one.
    prepare();
    restart(Answer::No);
    ASSERT_EQ(ui().questions().size(), 1);
    EXPECT_EQ(m_st->recipients.RecipientCount, 0);
    ui().type(Control::edtSubject, QStringLiteral("Neu"));
    EXPECT_EQ(readMailingFile(m_paths.keptMailing, Language::German).mailing.subject, QStringLiteral("Neu"));
}

// The window closed (or SIGTERM) in the middle of a run leaves a run that did not finish.
TEST_F(KeptMailing, AWindowClosedDuringARunOffersTheUnfinishedRunBack)
{
    const std::unique_ptr<WritingForm> running = formWritingMails();
    const QTemporaryDir &out = running->out;
    ui().virtualPump().schedule(300, [&] { ui().closeWindow(Control::MainForm); });
    ASSERT_TRUE(ui().click(Control::SendBut));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(keptState(), MailingState::Sending);
    ui().setEventSink(m_form.get());

    restart(Answer::Yes);
    ASSERT_EQ(ui().questions().size(), 1);
    EXPECT_TRUE(ui().questions().first().first().contains(QStringLiteral("nicht beendet")));
    expectPrepared();
}

// A run that goes on by itself, closed while it waited for its start: the next start offers it
// with the time its next mail may go, and the restored mailing keeps its schedule.
TEST_F(KeptMailing, AWaitingRunIsOfferedWithItsNextTime)
{
    const std::unique_ptr<WritingForm> running = formWritingMails();
    const QTemporaryDir &out = running->out;
    const QDateTime start = QDateTime(QDate::currentDate().addDays(2), QTime(9, 30));
    m_st->mailing.schedule.start = start;
    m_st->mailing.schedule.goOn = true;
    ui().virtualPump().schedule(300, [&] { ui().closeWindow(Control::MainForm); });
    ASSERT_TRUE(ui().click(Control::SendBut));
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(keptState(), MailingState::Sending);
    ui().setEventSink(m_form.get());

    restart(Answer::Yes);
    ASSERT_EQ(ui().questions().size(), 1);
    const QString question = ui().questions().first().first();
    EXPECT_TRUE(question.contains(QStringLiteral("nicht beendet"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("geht von selbst weiter; die nächste Mail darf %1 hinaus")
                                      .arg(start.toString(QStringLiteral("dd.MM.yyyy HH:mm")))))
        << question.toStdString();
    EXPECT_EQ(m_st->mailing.schedule.start, start);
    EXPECT_TRUE(m_st->mailing.schedule.goOn);
}

TEST_F(KeptMailing, SavedToAFileAndOpenedFromIt)
{
    prepare();
    const QString saved = m_dir.filePath(QStringLiteral("Sommerfest.mailing"));
    ui().queueDialogAnswer(Dialog::MailingSave, saved);
    ASSERT_TRUE(ui().click(Control::MailingSaveBut));
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_TRUE(ui().messages().first().contains(QDir::toNativeSeparators(saved)));

    // Saved, the mailing is not kept at the close: the file holds it.
    ui().closeWindow(Control::MainForm);
    EXPECT_EQ(keptState(), MailingState::Closed);
    restart();
    EXPECT_TRUE(ui().questions().isEmpty());
    ui().queueDialogAnswer(Dialog::MailingOpen, saved);
    ASSERT_TRUE(ui().click(Control::MailingOpenBut));
    expectPrepared();

    // A file that is no mailing changes nothing and says so.
    ui().queueDialogAnswer(Dialog::MailingOpen, m_list);
    ASSERT_TRUE(ui().click(Control::MailingOpenBut));
    ASSERT_EQ(ui().errors().size(), 1);
    EXPECT_TRUE(ui().errors().first().contains(QStringLiteral("keine Versand-Datei")));
    expectPrepared();

    // A list that is gone costs the list, not the text: the rest is restored and the error named.
    Mailing moved = readMailingFile(saved, Language::German).mailing;
    moved.addressFile = m_dir.filePath(QStringLiteral("verschoben.csv"));
    moved.subject = QStringLiteral("Ohne Liste");
    writeMailingFile(saved, moved, Language::German);
    ui().queueDialogAnswer(Dialog::MailingOpen, saved);
    ASSERT_TRUE(ui().click(Control::MailingOpenBut));
    ASSERT_EQ(ui().errors().size(), 2);
    EXPECT_TRUE(ui().errors().last().contains(QStringLiteral("verschoben.csv"))) << ui().errors().last().toStdString();
    EXPECT_EQ(ui().text(Control::edtSubject), QStringLiteral("Ohne Liste"));
    EXPECT_EQ(ui().memoLines(Control::Memo1), QStringList({"wir laden Sie ein.", "", "Viele Grüße"}));
}

// Everything a person sets for a mailing comes back whole: after a kill as the kept mailing,
// and from a saved file in a program started anew.
TEST_F(KeptMailing, TheWholeMailingComesBackAfterAKillAndFromItsFile)
{
    const auto write = [this](const QString &name, const QByteArray &bytes) {
        QFile f(m_dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    write(QStringLiteral("logo.png"), QByteArray("\x89PNG\r\n\x1a\nlogo", 12));
    const QString text = write(QStringLiteral("Einladung.md"), "Liebe(r) **{{Vorname}}**,\n\n![Logo](logo.png)\n");
    const QString programme = write(QStringLiteral("Programm.pdf"), "%PDF-1");
    const QString card = m_dir.filePath(QStringLiteral("Karte-{{Nr}}.txt"));
    const auto setUp = [&](TMainForm &form) {
        form.setMailingDialogs(
            [&](const Mailing &current) {
                Mailing chosen = current;
                chosen.attachments = {programme, card};
                chosen.cc = QStringLiteral("vorstand@example.org");
                chosen.bcc = QStringLiteral("archiv@example.org");
                chosen.replyTo = QStringLiteral("kasse@example.org");
                chosen.sizeLimit = 5 << 20;
                return chosen;
            },
            {});
    };
    setUp(*m_form);
    prepare();
    ui().queueDialogAnswer(Dialog::OpenDialog3, text);
    ASSERT_TRUE(ui().doubleClick(Control::Memo1));
    ASSERT_TRUE(ui().click(Control::AnhaengeBut));
    ui().setChecked(Control::chkKeepGoing, true);
    ASSERT_TRUE(ui().click(Control::chkKeepGoing));
    ui().setChosenItem(Control::cboPriority, 0);
    m_form->controlEvent(Control::cboPriority, UserEvent::ItemChosen);
    const Mailing made = m_st->mailing;
    ASSERT_TRUE(made.formatted);
    EXPECT_EQ(made.attachments, (QStringList{programme, card}));
    EXPECT_TRUE(made.keepGoing);
    EXPECT_EQ(made.priority, 0);
    // The main window tells how many attachments and copies the mailing has.
    const QString shown = programme + QStringLiteral(" (+1 weitere); Kopien: Cc 1, Bcc 1");
    EXPECT_EQ(ui().text(Control::FName), shown);

    restart(Answer::Yes); // no close: as after a kill
    EXPECT_EQ(m_st->mailing, made);
    EXPECT_EQ(ui().text(Control::FName), shown);
    EXPECT_TRUE(ui().isChecked(Control::chkKeepGoing));
    EXPECT_EQ(ui().chosenItem(Control::cboPriority), 0);
    EXPECT_EQ(ui().memoLines(Control::Memo1), made.text);
    EXPECT_EQ(m_st->recipients.RecipientCount, 4);

    const QString saved = m_dir.filePath(QStringLiteral("Sommerfest.mailing"));
    ui().queueDialogAnswer(Dialog::MailingSave, saved);
    ASSERT_TRUE(ui().click(Control::MailingSaveBut));
    ui().closeWindow(Control::MainForm);
    restart();
    EXPECT_NE(m_st->mailing.id, made.id);
    ui().queueDialogAnswer(Dialog::MailingOpen, saved);
    ASSERT_TRUE(ui().click(Control::MailingOpenBut));
    EXPECT_EQ(m_st->mailing, made);
    EXPECT_EQ(ui().memoLines(Control::Memo1), made.text);
    EXPECT_EQ(m_st->recipients.RecipientCount, 4);

    // A key of a newer program survives the window's rewrite.
    QByteArray bytes = readMailingFile(saved, Language::German).mailing.id.toUtf8();
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    bytes = file.readAll().replace("Kennung:", "Zeitplan: Mo-Fr 8-18\nKennung:");
    file.close();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    ui().queueDialogAnswer(Dialog::MailingOpen, saved);
    ASSERT_TRUE(ui().click(Control::MailingOpenBut));
    ui().queueDialogAnswer(Dialog::MailingSave, saved);
    ASSERT_TRUE(ui().click(Control::MailingSaveBut));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\nZeitplan: Mo-Fr 8-18\n"));
}

// The columns a person confirmed in the column dialog go with the mailing: opened again, the
// list is read with them and the dialog is not asked again; a list whose headings no longer
// fit the choices asks.
TEST_F(KeptMailing, TheColumnsConfirmedForAListWithHeadingsComeBackWithTheMailing)
{
    const QString list = QStringLiteral(POSTELLO_TEST_DATA "/recipients/headings-de.csv");
    int asked = 0;
    const ColumnCheck firmIsTheName = [&asked](ColumnMap &map, const std::vector<QStringList> &, const QString &) {
        ++asked;
        map.set(4, ColumnMeaning::LastName); // "Firma" in place of "Nachname"
        map.set(2, ColumnMeaning::Ignored);
        return true;
    };
    m_form->setColumnCheck(firmIsTheName);
    ui().queueDialogAnswer(Dialog::OpenDialog1, list);
    ASSERT_TRUE(ui().click(Control::ImportBut));
    ASSERT_EQ(asked, 1);
    ASSERT_EQ(m_st->recipients.list.at(1).lastName, QStringLiteral("Muster GmbH"));
    EXPECT_TRUE(m_st->mailing.columns.contains(QStringLiteral("Nachname=5"))) << m_st->mailing.columns.join(u' ').toStdString();
    const QString saved = m_dir.filePath(QStringLiteral("Firmen.mailing"));
    ui().queueDialogAnswer(Dialog::MailingSave, saved);
    ASSERT_TRUE(ui().click(Control::MailingSaveBut));

    ui().closeWindow(Control::MainForm);
    restart();
    m_form->setColumnCheck(firmIsTheName);
    ui().queueDialogAnswer(Dialog::MailingOpen, saved);
    ASSERT_TRUE(ui().click(Control::MailingOpenBut));
    EXPECT_EQ(asked, 1) << "asked again";
    EXPECT_EQ(m_st->recipients.list.at(1).lastName, QStringLiteral("Muster GmbH"));

    // Choices that name a column the list no longer has: the person is asked.
    Mailing changed = readMailingFile(saved, Language::German).mailing;
    changed.columns = {QStringLiteral("E-Mail=Kontakt")};
    writeMailingFile(saved, changed, Language::German);
    ui().queueDialogAnswer(Dialog::MailingOpen, saved);
    ASSERT_TRUE(ui().click(Control::MailingOpenBut));
    EXPECT_EQ(asked, 2);
}

// A mailing sent to its whole range and then given a new subject is the next mailing: its
// run sends to everyone, with a warning about the mailing before. Changed after a run that
// did not finish, it stays the same mailing, whose rows that got it are offered to skip.
TEST_F(KeptMailing, AFinishedMailingChangedAfterwardsIsTheNextMailing)
{
    const std::unique_ptr<WritingForm> running = formWritingMails();
    const QTemporaryDir &out = running->out;
    const auto mails = [&] { return QDir(out.path()).entryList(QDir::Files).size(); };
    ASSERT_TRUE(ui().click(Control::SendBut));
    ASSERT_EQ(mails(), 3);
    const QString first = m_st->mailing.id;

    ui().type(Control::edtSubject, QStringLiteral("Erinnerung: Sommerfest"));
    EXPECT_NE(m_st->mailing.id, first);
    for (const QString &name : QDir(out.path()).entryList(QDir::Files))
        QFile::remove(out.filePath(name));
    ASSERT_TRUE(ui().click(Control::SendBut));
    EXPECT_EQ(mails(), 3) << "the reminder went to everyone";
    EXPECT_TRUE(ui().questions().isEmpty());
    EXPECT_TRUE(ui().messages().last().contains(QStringLiteral("einen anderen Versand"))) << ui().messages().last().toStdString();

    // Stopped after the first mail, then changed: still this mailing.
    const QString reminder = m_st->mailing.id;
    ui().type(Control::edtSubject, QStringLiteral("Letzte Erinnerung"));
    const QString last = m_st->mailing.id;
    EXPECT_NE(last, reminder);
    for (const QString &name : QDir(out.path()).entryList(QDir::Files))
        QFile::remove(out.filePath(name));
    ui().virtualPump().schedule(300, [&] { ui().click(Control::StopBut); });
    ASSERT_TRUE(ui().click(Control::SendBut));
    ASSERT_EQ(mails(), 1);
    ui().type(Control::edtSubject, QStringLiteral("Letzte Erinnerung!"));
    EXPECT_EQ(m_st->mailing.id, last);
    ui().queueAnswer(Answer::Yes);
    ASSERT_TRUE(ui().click(Control::SendBut));
    ASSERT_EQ(ui().questions().size(), 1);
    EXPECT_TRUE(ui().questions().first().first().contains(QStringLiteral("Der Versand wurde seitdem geändert")))
        << ui().questions().first().first().toStdString();
    EXPECT_EQ(mails(), 3) << "rows 2 and 3 after the skipped first";
    ui().setEventSink(m_form.get());
}

} // namespace

// A whole mailing through the real windows, offscreen and in real time: import a list of
// three, type a subject, load a mail text, choose the form of address and the title option,
// pick an attachment, press "Mails versenden", and read back what the servers received.
#include "support/OwnNetwork.h"
#include "support/GuiTestApp.h"
#include "support/TypeInto.h"
#include "support/PythonMailParser.h"
#include "support/SmtpTestServer.h"
#include "support/ImapTestServer.h"

#include "SendmailStandIns.h"

#include "app/gui/PostelloProgram.h"
#include "platform/mapi/SimpleMapi.h"
#include "support/ProgramHarness.h"
#include "sending/run/SendLog.h"
#include "sending/run/SendRun.h"
#include "sending/run/SuppressionList.h"
#include "window/Texts.h"
#include "grid/TStringGridPlus.h"

#include <QFile>
#include <QHelpEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>
#include <QToolTip>
#include <QFileDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A standard-layout line: salutation, first name, last name, display name, address, and
// the title in field 25.
QByteArray addressLine(const char *first, const char *last, const char *mail, const char *title)
{
    QList<QByteArray> fields(25);
    fields[1] = first;
    fields[2] = last;
    fields[3] = QByteArray(first) + ' ' + last;
    fields[4] = mail;
    fields[24] = title;
    return fields.join(';') + "\r\n";
}

constexpr char Paragraph[] = "wir laden Sie herzlich zu unserem Sommerfest am Samstag, 12. Juli, ein, mit Musik, "
                             "Grillgut und einer Tombola zugunsten des Kindergartens.";

class SendRunWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        guiTestApp();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(POSTELLO_SOURCE_DIR "/data/Vornamen.csv"), dir.filePath("Vornamen.csv")));
        writeFile(dir.filePath("liste.csv"), addressLine("Klaus", "Weber", "klaus.weber@example.org", "Dr.")
                                                 + addressLine("Anna", "Berger", "anna.berger@example.org", "")
                                                 + addressLine("Sabine", "Roth", "sabine.roth@example.org", "Prof."));
        // The first paragraph is wider than the memo, which shows it in several rows.
        writeFile(dir.filePath("text.txt"), QByteArray(Paragraph) + "\r\nViele Gr\xFC\xDF" "e\r\n");
        writeFile(dir.filePath("Programm.pdf"), QByteArray(2048, 'x'));
    }

    void writeConfig(int mailer)
    {
        writeFile(dir.filePath("Postello.ini"), QStringLiteral("[Smtp0]\r\nServerName=127.0.0.1\r\nServerPort=25\r\n"
                                                               "Absender=absender@example.org\r\nMeinName=Erika Muster\r\n"
                                                               "SSL=%1\r\n")
                                                    .arg(mailer)
                                                    .toUtf8());
    }

    // Answers each file dialog with the next path of `answers`; message boxes are noted.
    void answerDialogs(QStringList answers)
    {
        m_answers = std::move(answers);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                if (m_answers.isEmpty()) {
                    dialog->reject(); // an unexpected dialog fails the test instead of hanging it
                    return;
                }
                // The answer is used up only once the dialog has closed with it.
                // Typed into the file name field as a user would: selectFile() depends on the
                // dialog having read the file's folder already.
                if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    name->setText(m_answers.first());
                else
                    dialog->selectFile(m_answers.first());
                static_cast<QDialog *>(dialog)->accept();
                if (!dialog->isVisible()) {
                    m_answers.removeFirst();
                    m_tries = 0;
                } else if (++m_tries > 500) {
                    dialog->reject();
                    m_tries = 0;
                }
            } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                boxes << box->text();
                box->accept();
            } else if (modal && modal->objectName() == QStringLiteral("MailingDialog")) {
                // The attachments dialog: the file browsed for (the next answer), added, taken.
                auto *path = modal->findChild<QLineEdit *>(QStringLiteral("path"));
                // Clicked after this timer's turn: the file dialog it opens needs this timer again.
                if (path->text().isEmpty() && !m_answers.isEmpty() && !m_browsing) {
                    m_browsing = true;
                    QTimer::singleShot(0, modal->findChild<QPushButton *>(QStringLiteral("browse")), [this, modal] {
                        modal->findChild<QPushButton *>(QStringLiteral("browse"))->click();
                        m_browsing = false;
                    });
                }
                else if (!path->text().isEmpty())
                    modal->findChild<QPushButton *>(QStringLiteral("add"))->click();
                else if (!m_browsing)
                    static_cast<QDialog *>(modal)->accept();
            }
        });
        m_timer.start(10);
    }

    // The user's side of a mailing, all by mouse and keyboard.
    void prepareMailing(QtWindow &ui)
    {
        answerDialogs({dir.filePath("liste.csv"), dir.filePath("text.txt"), dir.filePath("Programm.pdf")});
        QTest::mouseClick(ui.widget(Control::ImportBut), Qt::LeftButton);
        ASSERT_EQ(ui.text(Control::BisED), "3");
        QTest::keyClicks(ui.widget(Control::edtSubject), QStringLiteral("Einladung zum Sommerfest"));
        auto *memo = static_cast<QPlainTextEdit *>(ui.widget(Control::Memo1));
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
        ASSERT_TRUE(ui.memoText(Control::Memo1).startsWith(QString::fromLatin1(Paragraph) + "\r\n"));
        ASSERT_GT(ui.memoLineCount(Control::Memo1), 2) << "the paragraph wraps in the memo";
        const auto radios = ui.widget(Control::AnredeWahl)->findChildren<QRadioButton *>();
        ASSERT_GE(radios.size(), 2);
        QTest::mouseClick(radios[1], Qt::LeftButton);
        QTest::mouseClick(ui.widget(Control::chkTitel), Qt::LeftButton);
        ASSERT_TRUE(ui.isChecked(Control::chkTitel));
        QTest::mouseClick(ui.widget(Control::SelectBut), Qt::LeftButton);
        ASSERT_EQ(ui.text(Control::FName), dir.filePath("Programm.pdf"));
    }

    // The file dialogs and message boxes are no longer answered.
    void stopAnswering()
    {
        m_timer.stop();
        m_timer.disconnect();
    }

    QTemporaryDir dir;
    QStringList boxes;

private:
    QTimer m_timer;
    QStringList m_answers;
    int m_tries = 0;
    bool m_browsing = false;
};

TEST_F(SendRunWindowTest, ThreeMailsThroughTheProgramsOwnClient)
{
    POSTELLO_SKIP_WITHOUT_OWN_NETWORK();
    writeConfig(1);
    SmtpTestServer server({.port = 25});
    PostelloProgram program(guiTestApp(), VisualStyle::ProgramStyle, pathsIn(dir.path()));
    program.show();
    QtWindow &ui = program.window();
    prepareMailing(ui);

    QTest::mouseClick(ui.widget(Control::SendBut), Qt::LeftButton);

    EXPECT_EQ(boxes, QStringList());
    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::Finished);
    EXPECT_TRUE(ui.isEnabled(Control::SendBut));
    EXPECT_FALSE(ui.isEnabled(Control::StopBut));
    const QList<ReceivedMail> mails = server.messages();
    ASSERT_EQ(mails.size(), 3);
    const QStringList salutations = {"Sehr geehrter Herr Dr. Weber,", "Sehr geehrte Frau Berger,",
                                     "Sehr geehrte Frau Prof. Roth,"};
    const char *const recipients[] = {"Klaus Weber <klaus.weber@example.org>", "Anna Berger <anna.berger@example.org>",
                                      "Sabine Roth <sabine.roth@example.org>"};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject mail = PythonMailParser::parseFile(mails[i].path);
        EXPECT_EQ(PythonMailParser::header(mail, "Subject"), "Einladung zum Sommerfest");
        EXPECT_EQ(PythonMailParser::header(mail, "From"), "Erika Muster <absender@example.org>");
        EXPECT_EQ(PythonMailParser::header(mail, "To"), QString(recipients[i]));
        EXPECT_EQ(mail["text"].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                  salutations[i] + "\n" + Paragraph + "\nViele Grüße\n");
        const QJsonArray files = mail["attachments"].toArray();
        ASSERT_EQ(files.size(), 1);
        EXPECT_EQ(files[0].toObject()["filename"].toString(), "Programm.pdf");
    }
}

TEST_F(SendRunWindowTest, OneMailingThroughTheSystemMailProgram)
{
    writeConfig(0);
    SmtpTestServer server;
    ProgramPaths paths = pathsIn(dir.path());
    paths.sendmailPath = writeMsmtpSendmail(dir.path(), server.port());
    PostelloProgram program(guiTestApp(), VisualStyle::ProgramStyle, paths);
    program.show();
    QtWindow &ui = program.window();
    prepareMailing(ui);
    typeInto(ui.widget(Control::BisED), QStringLiteral("1"));

    QTest::mouseClick(ui.widget(Control::SendBut), Qt::LeftButton);

    EXPECT_EQ(ui.text(Control::Sendlab), SendRunText::Finished);
    const QList<ReceivedMail> mails = server.messages();
    ASSERT_EQ(mails.size(), 1);
    const QJsonObject mail = PythonMailParser::parseFile(mails[0].path);
    EXPECT_TRUE(PythonMailParser::header(mail, "From").contains(QStringLiteral("absender@example.org")));
    EXPECT_EQ(mail["text"].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
              QStringLiteral("Sehr geehrter Herr Dr. Weber,\n") + Paragraph + "\nViele Grüße\n");
    EXPECT_EQ(mail["attachments"].toArray().size(), 1);
}

// After a run that went on past a refused recipient, each row of the grid shows its state by
// its colour and, under the pointer, in words: sent, refused with the reason, left out for the
// suppression list; a row outside the range shows none. With POSTELLO_SCREENSHOT=FILE.png (on
// a desktop, tests/support/on-desktop.sh) the screen is saved there once the tooltip shows.
TEST_F(SendRunWindowTest, TheGridShowsEachRowsStateAfterARun)
{
    writeConfig(0);
    SmtpTestServer server;
    ProgramPaths paths = pathsIn(dir.path());
    paths.sendmailPath = writeMsmtpSendmail(dir.path(), server.port());
    writeFile(dir.filePath("zustand.csv"), addressLine("Klaus", "Weber", "klaus.weber@example.org", "Dr.")
                                               + addressLine("Anna", "Berger", "anna.berger(at)example.org", "")
                                               + addressLine("Sabine", "Roth", "sabine.roth@example.org", "Prof.")
                                               + addressLine("Peter", "Meier", "peter.meier@example.org", "")
                                               + addressLine("Maria", "Schulz", "maria.schulz@example.org", ""));
    SuppressionList::add(DefaultSuppressionFile(paths.sendLogFolder), QStringLiteral("sabine.roth@example.org"));
    PostelloProgram program(guiTestApp(), VisualStyle::ProgramStyle, paths);
    program.show();
    QtWindow &ui = program.window();
    answerDialogs({dir.filePath("zustand.csv"), dir.filePath("text.txt")});
    QTest::mouseClick(ui.widget(Control::ImportBut), Qt::LeftButton);
    ASSERT_EQ(ui.text(Control::BisED), "5");
    QTest::keyClicks(ui.widget(Control::edtSubject), QStringLiteral("Einladung zum Sommerfest"));
    QTest::mouseDClick(static_cast<QPlainTextEdit *>(ui.widget(Control::Memo1))->viewport(), Qt::LeftButton);
    QTest::mouseClick(ui.widget(Control::chkKeepGoing), Qt::LeftButton);
    ASSERT_TRUE(ui.isChecked(Control::chkKeepGoing));
    auto *last = static_cast<QLineEdit *>(ui.widget(Control::BisED));
    last->selectAll();
    QTest::keyClicks(last, QStringLiteral("4"));

    QTest::mouseClick(ui.widget(Control::SendBut), Qt::LeftButton);

    EXPECT_EQ(server.messages().size(), 2);
    EXPECT_EQ(ui.text(Control::Status), QStringLiteral("2 gesendet, 1 abgelehnt, 1 übersprungen, 0 offen"));
    const RowState states[] = {RowState::Sent, RowState::Failed, RowState::Suppressed, RowState::Sent, RowState::None};
    TStringGridPlus &grid = ui.grid();
    for (int row = 1; row <= 5; ++row) {
        EXPECT_EQ(ui.rowState(row), states[row - 1]) << row;
        EXPECT_EQ(grid.RowMarkColor(row).isValid(), row <= 4) << row;
    }
    EXPECT_NE(grid.RowMarkColor(1), grid.RowMarkColor(2));
    EXPECT_NE(grid.RowMarkColor(2), grid.RowMarkColor(3));
    EXPECT_EQ(grid.RowToolTip(1), QStringLiteral("Gesendet"));
    const QString refused = QStringLiteral("Nicht gesendet: Das E-Mail-Feld von Zeile 2 enthält keine gültige "
                                           "Mailadresse (\"anna.berger(at)example.org\").");
    EXPECT_EQ(grid.RowToolTip(2), refused);
    EXPECT_EQ(grid.RowToolTip(5), QString());

    // The pointer resting on row 2 shows its reason, as plain text.
    const GridRect cell = grid.cellRect(RecipientColumn::LastName, 2);
    const QPoint at((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), Qt::convertFromPlainText(refused, Qt::WhiteSpaceNormal));

    if (const QString shot = qEnvironmentVariable("POSTELLO_SCREENSHOT"); !shot.isEmpty()) {
        ui.widget(Control::Sending)->hide();
        ui.widget(Control::FehlForm)->hide();
        QTest::qWait(500);
        QApplication::sendEvent(grid.viewport(), &help);
        QTest::qWait(500);
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
    }
}

// "Rückläufer abholen" in the real window: after a run of three through the program's own
// client, the report of one dead address lies in the sender's Dovecot inbox. The button asks
// in a question box that names the address and its reason, with three answers; "Nicht
// sperren" suppresses nothing, and the row shows that it bounced. With POSTELLO_SCREENSHOT=
// FILE.png (on a desktop, tests/support/on-desktop.sh) the screen is saved while the box shows.
TEST_F(SendRunWindowTest, TheBounceButtonAsksBeforeSuppressing)
{
    SmtpTestServer server;
    ImapTestServer imap;
    writeFile(dir.filePath("Postello.ini"),
              QStringLiteral("[Smtp0]\r\nServerName=127.0.0.1\r\nServerPort=%1\r\nSecurity=3\r\nServerUser=anna\r\n"
                             "ServerPassword=geheim\r\nAbsender=absender@example.org\r\nMeinName=Erika Muster\r\nSSL=1\r\n"
                             "ImapServer=127.0.0.1\r\nImapPort=%2\r\nImapSecurity=2\r\n")
                  .arg(server.port())
                  .arg(imap.plainPort())
                  .toUtf8());
    const ProgramPaths paths = pathsIn(dir.path());
    PostelloProgram program(guiTestApp(), VisualStyle::ProgramStyle, paths);
    program.show();
    QtWindow &ui = program.window();
    answerDialogs({dir.filePath("liste.csv"), dir.filePath("text.txt")});
    QTest::mouseClick(ui.widget(Control::ImportBut), Qt::LeftButton);
    ASSERT_EQ(ui.text(Control::BisED), "3");
    QTest::keyClicks(ui.widget(Control::edtSubject), QStringLiteral("Einladung zum Sommerfest"));
    QTest::mouseDClick(static_cast<QPlainTextEdit *>(ui.widget(Control::Memo1))->viewport(), Qt::LeftButton);
    QTest::mouseClick(ui.widget(Control::SendBut), Qt::LeftButton);
    ASSERT_EQ(server.messages().size(), 3) << boxes.join(u'\n').toStdString();
    stopAnswering();

    static const QRegularExpression id(QStringLiteral("^Message-Id: <([^>]+)>"),
                                       QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    const QString dead = QStringLiteral("anna.berger@example.org");
    QString deadId;
    for (const ReceivedMail &mail : server.messages()) {
        if (mail.rcptTos.value(0) == dead)
            deadId = id.match(QString::fromUtf8(mail.raw)).captured(1);
    }
    ASSERT_FALSE(deadId.isEmpty());
    imap.deliver(QStringLiteral(
                     "From: Mail Delivery System <MAILER-DAEMON@mx.example.org>\r\nTo: absender@example.org\r\n"
                     "Subject: Undelivered Mail Returned to Sender\r\nMIME-Version: 1.0\r\n"
                     "Content-Type: multipart/report; report-type=delivery-status; boundary=\"R\"\r\n\r\n"
                     "--R\r\nContent-Type: text/plain\r\n\r\nThe mail could not be delivered.\r\n"
                     "--R\r\nContent-Type: message/delivery-status\r\n\r\nReporting-MTA: dns; mx.example.org\r\n\r\n"
                     "Final-Recipient: rfc822; %1\r\nAction: failed\r\nStatus: 5.1.1\r\n"
                     "Diagnostic-Code: smtp; 550 5.1.1 <%1>: Recipient address rejected: User unknown\r\n"
                     "--R\r\nContent-Type: text/rfc822-headers\r\n\r\nMessage-ID: <%2>\r\nTo: %1\r\n\r\n--R--\r\n")
                     .arg(dead, deadId)
                     .toUtf8());

    const BounceTexts &says = textsFor(Language::German).bounces;
    QString asked;
    QStringList buttons;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (!asked.isEmpty()) { // the next box: what was done
            boxes << box->text();
            box->accept();
            return;
        }
        asked = box->text();
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        if (const QString shot = qEnvironmentVariable("POSTELLO_SCREENSHOT"); !shot.isEmpty()) {
            QTest::qWait(500);
            QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
        }
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == says.suppressNo.str())
                button->click();
        }
    });
    answer.start(20);
    QTest::mouseClick(ui.widget(Control::BounceBut), Qt::LeftButton);
    answer.stop();

    EXPECT_TRUE(asked.contains(dead + QStringLiteral(" – 550 5.1.1"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(says.suppressQuestionOne.arg(dead + QStringLiteral(" – 550 5.1.1"))
                                   .left(says.suppressQuestionOne.str().indexOf(u'%') + dead.size() + 12))) << asked.toStdString();
    buttons.sort();
    QStringList expected{says.suppressYes, says.suppressNo, says.suppressCancel};
    expected.sort();
    EXPECT_EQ(buttons, expected);
    EXPECT_FALSE(QFile::exists(DefaultSuppressionFile(paths.sendLogFolder)));
    int row = 0;
    for (int r = 1; r <= 3; ++r) {
        if (ui.cell(RecipientColumn::Email, r) == dead)
            row = r;
    }
    ASSERT_GT(row, 0);
    EXPECT_EQ(ui.rowState(row), RowState::Bounced);
    EXPECT_TRUE(ui.grid().RowToolTip(row).startsWith(QStringLiteral("Zurückgekommen: 550 5.1.1"))) << row;
    EXPECT_EQ(ui.text(Control::Status), says.statusLine.arg(3).arg(1).arg(0));
    EXPECT_TRUE(ui.isEnabled(Control::BounceBut));
}

} // namespace

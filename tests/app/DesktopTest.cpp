// The program on a real X display with a window manager (tests/support/on-desktop.sh starts
// Xvfb and openbox), driven through the X server with xdotool as a person drives it: what the
// window manager makes of the three windows, and the file dialogs as a person answers them.
#include "app/gui/PostelloProgram.h"
#include "app/gui/QtWindow.h"
#include "support/GuiTestApp.h"
#include "support/TypeInto.h"
#include "support/ProgramHarness.h"
#include "support/OwnNetwork.h"
#include "support/ProgramOnDesktop.h"
#include "support/PythonMailParser.h"
#include "support/ScriptedSmtpServer.h"
#include "support/SmtpTestServer.h"
#include "sending/run/SendRun.h"
#include "window/MainFormDesign.h"
#include "window/Texts.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCompleter>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <iostream>

namespace {

constexpr int Patience = 20000; // ms; only a failing test waits this long

// Runs xdotool and lets the program handle what it does (a click may run a whole handler,
// file dialog included) until xdotool has finished.
bool xdotool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForStarted())
        return false;
    if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, Patience))
        return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A left click (or two, as a double click) into the middle of `w`.
bool clickInto(QWidget *w, int clicks = 1)
{
    const QPoint at = w->mapToGlobal(w->rect().center());
    return xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "--repeat",
                    QString::number(clicks), "--delay", "80", "1"});
}

// xprop's answer for the properties of a window.
QString xprop(WId window, const QStringList &properties)
{
    QProcess p;
    p.start(QStringLiteral("xprop"), QStringList{"-id", QString::number(window)} + properties);
    p.waitForFinished(Patience);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString hex(WId window)
{
    return QStringLiteral("0x") + QString::number(window, 16);
}

// The managed windows from the bottom of the stack to the top, as the window manager has them.
QList<WId> stackingOrder()
{
    QProcess p;
    p.start(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST_STACKING"});
    p.waitForFinished(Patience);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    QList<WId> windows;
    for (const QString &id : out.mid(out.indexOf(QLatin1Char('#')) + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        windows.append(static_cast<WId>(id.trimmed().toULongLong(nullptr, 16)));
    return windows;
}

// Starts an xdotool click at a point of the screen without waiting for it: the click may
// start a handler that waits in a dialog.
void startClick(QProcess &process, QPoint at)
{
    process.start(QStringLiteral("xdotool"),
                  {"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

QPoint centreOf(const QWidget *w)
{
    return w->mapToGlobal(w->rect().center());
}

bool completionListShown(const QLineEdit *name)
{
    const QCompleter *completer = name->completer();
    return completer && completer->popup() && completer->popup()->isVisible();
}

// Answers the next file dialog as a person does: types the file's path into the name field
// and, once the dialog's completion list shows the file, presses Enter.
class DialogAnswer
{
public:
    explicit DialogAnswer(QString path) : m_path(std::move(path))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_poll.start(20);
    }

    [[nodiscard]] bool given() const { return m_step == Step::Done; }
    // Where the dialog stood on the screen, with its frame.
    [[nodiscard]] QRect dialogFrame() const { return m_frame; }
    [[nodiscard]] bool sawCompletionList() const { return m_sawList; }

private:
    enum class Step { Type, Enter, Done };

    void poll()
    {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name || m_keys.state() != QProcess::NotRunning)
            return;
        m_frame = dialog->frameGeometry();
        if (m_step == Step::Type && dialog->isActiveWindow() && name->hasFocus()) {
            m_keys.start(QStringLiteral("xdotool"), {"type", "--delay", "10", m_path});
            m_step = Step::Enter;
        } else if (m_step == Step::Enter) {
            m_sawList = name->text() == m_path && completionListShown(name);
            // The list comes once the dialog has read the folder; a test that never sees it
            // goes on and fails on sawCompletionList() instead of hanging.
            if (!m_sawList && ++m_waits < 250)
                return;
            m_keys.start(QStringLiteral("xdotool"), {"key", "Return"});
            m_step = Step::Done;
        }
    }

    QString m_path;
    QRect m_frame;
    QTimer m_poll;
    QProcess m_keys;
    Step m_step = Step::Type;
    bool m_sawList = false;
    int m_waits = 0;
};

class Desktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guiTestApp();
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run through tests/support/on-desktop.sh";
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(POSTELLO_SOURCE_DIR "/data/Vornamen.csv"), path("Vornamen.csv")));
        write("liste.csv", "Herr;Klaus;Weber;;klaus.weber@example.org\r\nFrau;Anna;Berger;;anna.berger@example.org\r\n");
        write("text.txt", "Liebe Freunde,\r\nwir laden Sie herzlich ein.\r\n");
        write("Programm.pdf", QByteArray(512, 'x'));
        m_program = std::make_unique<PostelloProgram>(guiTestApp(), VisualStyle::ProgramStyle, pathsIn(m_dir.path()));
        m_program->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ui().widget(Control::MainForm), Patience));
    }
    void TearDown() override { m_program.reset(); }

    QtWindow &ui() { return m_program->window(); }
    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    void write(const char *name, const QByteArray &bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<PostelloProgram> m_program;
};

// A task bar lists the normal windows that are no one's transient and do not skip it; the
// two small windows belong to the main window.
TEST_F(Desktop, TheMainWindowIsTheApplicationsWindowAndTheSmallOnesAreItsToolWindows)
{
    ui().showWindow(Control::Sending);
    ui().showWindow(Control::FehlForm);
    for (Control window : {Control::Sending, Control::FehlForm})
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui().widget(window), Patience));

    const WId main = ui().widget(Control::MainForm)->winId();
    const QString mainProps = xprop(main, {"_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "WM_TRANSIENT_FOR"});
    EXPECT_TRUE(mainProps.contains("_NET_WM_WINDOW_TYPE_NORMAL")) << mainProps.toStdString();
    EXPECT_FALSE(mainProps.contains("SKIP_TASKBAR")) << mainProps.toStdString();
    EXPECT_FALSE(mainProps.contains("WM_TRANSIENT_FOR(WINDOW)")) << mainProps.toStdString();

    QProcess root;
    root.start(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST"});
    root.waitForFinished(Patience);
    EXPECT_TRUE(QString::fromUtf8(root.readAllStandardOutput()).contains(hex(main))) << "managed by the window manager";

    for (Control window : {Control::Sending, Control::FehlForm}) {
        const QString props = xprop(ui().widget(window)->winId(), {"_NET_WM_WINDOW_TYPE", "WM_TRANSIENT_FOR"});
        EXPECT_TRUE(props.contains("_NET_WM_WINDOW_TYPE_UTILITY")) << props.toStdString();
        EXPECT_TRUE(props.contains("WM_TRANSIENT_FOR(WINDOW): window id # " + hex(main))) << props.toStdString();
    }
}

// After a file was chosen by typing its name and pressing Enter, nothing of the dialog stays
// on screen, and the next click goes where it is aimed: into "Betreff", which then takes the
// typed subject. For each of the three file dialogs.
TEST_F(Desktop, AClosedFileDialogLeavesNothingThatSwallowsTheNextClick)
{
    struct Case
    {
        const char *name;
        Control opener;
        int clicks;
        const char *file;
        std::function<bool()> took;
        bool throughAttachmentsDialog = false; // the file dialog is the attachments dialog's "Durchsuchen"
    };
    const Case cases[] = {
        {"address list", Control::ImportBut, 1, "liste.csv", [&] { return m_program->state().recipients.RecipientCount == 2; }},
        {"mail text", Control::Memo1, 2, "text.txt",
         [&] { return ui().memoLine(Control::Memo1, 0) == QStringLiteral("Liebe Freunde,"); }},
        {"attachment", Control::SelectBut, 1, "Programm.pdf", [&] { return ui().text(Control::FName) == path("Programm.pdf"); },
         true},
    };
    auto *subject = static_cast<QLineEdit *>(ui().widget(Control::edtSubject));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        subject->clear();
        DialogAnswer answer(path(c.file));
        QWidget *opener = ui().widget(c.opener);
        if (auto *area = qobject_cast<QAbstractScrollArea *>(opener))
            opener = area->viewport();
        // The attachments dialog: "Durchsuchen" clicked, then, with the path taken, OK.
        QProcess attachmentClick;
        int attachmentStep = 0;
        QTimer attachments;
        QObject::connect(&attachments, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!c.throughAttachmentsDialog || !modal || modal->objectName() != QStringLiteral("MailingDialog")
                || attachmentClick.state() != QProcess::NotRunning || !modal->isActiveWindow())
                return;
            const auto *field = modal->findChild<QLineEdit *>(QStringLiteral("path"));
            if (attachmentStep == 0) {
                startClick(attachmentClick, centreOf(modal->findChild<QPushButton *>(QStringLiteral("browse"))));
                attachmentStep = 1;
            } else if (attachmentStep == 1 && !field->text().isEmpty()) {
                for (QAbstractButton *button : modal->findChild<QDialogButtonBox *>()->buttons()) {
                    if (modal->findChild<QDialogButtonBox *>()->buttonRole(button) == QDialogButtonBox::AcceptRole)
                        startClick(attachmentClick, centreOf(button));
                }
                attachmentStep = 2;
            }
        });
        attachments.start(50);
        ASSERT_TRUE(clickInto(opener, c.clicks));
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.given() && !QApplication::activeModalWidget(); }, Patience));
        attachmentClick.waitForFinished(Patience);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ui().handlerRunning(); }, Patience));
        ASSERT_TRUE(answer.sawCompletionList()) << "the dialog showed no completion list: nothing was tried";
        EXPECT_TRUE(c.took());
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a popup of the dialog is still open";

        ASSERT_TRUE(clickInto(subject));
        ASSERT_TRUE(xdotool({"type", "--delay", "10", "Sommerfest"}));
        (void)QTest::qWaitFor([&] { return subject->text() == QStringLiteral("Sommerfest"); }, 5000);
        EXPECT_EQ(subject->text(), QStringLiteral("Sommerfest"));
    }
}

// The import reads no line before the file dialog is off the screen and the main window has
// drawn the area under it again: what the screen shows there, as the first-name table starts
// loading, is what the window draws (and nothing of the dialog).
TEST_F(Desktop, TheImportReadsNoLineWhileTheClosedDialogStillShows)
{
    QImage onScreen;
    QImage drawn;
    QRect area;
    DialogAnswer answer(path("liste.csv"));
    QWidget *main = ui().widget(Control::MainForm);
    // The error window's list is emptied right after the dialog, before anything is read.
    auto *list = static_cast<QPlainTextEdit *>(ui().widget(Control::FehlForm_Memo1));
    QObject::connect(list->document(), &QTextDocument::contentsChanged, main, [&] {
        if (!onScreen.isNull())
            return;
        area = answer.dialogFrame() & main->geometry();
        onScreen = main->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        drawn = main->grab(area.translated(-main->geometry().topLeft())).toImage();
    });
    ASSERT_TRUE(clickInto(ui().widget(Control::ImportBut)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.given() && !ui().handlerRunning(); }, Patience));
    EXPECT_EQ(m_program->state().recipients.RecipientCount, 2);

    ASSERT_FALSE(onScreen.isNull()) << "the error window's list was not emptied";
    ASSERT_FALSE(area.isEmpty()) << "the dialog did not cover the main window";
    ASSERT_EQ(onScreen.size(), drawn.size());
    onScreen = onScreen.convertToFormat(QImage::Format_RGB32);
    drawn = drawn.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x)
            differing += onScreen.pixel(x, y) != drawn.pixel(x, y);
    }
    // Leaves room for a control's hover or focus look; the dialog differs nearly everywhere,
    // its leftover completion list in some 2 % of the area.
    EXPECT_LT(differing, qint64(drawn.width()) * drawn.height() / 500)
        << differing << " of " << drawn.width() * drawn.height() << " pixels differ from the window in " << area.x()
        << "," << area.y() << " " << area.width() << "x" << area.height();
}

// A server that takes the login and never answers it. Stop, clicked while the run waits for
// that answer, ends the run at once; closing the main window then ends the program's event
// loop as usual.
TEST_F(Desktop, StopEndsARunWhoseServerNeverAnswersTheLoginAndTheProgramThenCloses)
{
    ScriptedSmtpServer server(25);
    server.setExtensions({"AUTH LOGIN"});
    server.script("AUTH", {ScriptedSmtpServer::Silence});
    SmtpSettings &settings = m_program->state().config.smtpSettings;
    settings.ServerName = QStringLiteral("127.0.0.1");
    settings.ServerPort = 25;
    settings.ServerUser = QStringLiteral("anna");
    settings.ServerPassword = QStringLiteral("geheim");
    ui().setChosenItem(Control::SSLTYP, 1);
    ui().setText(Control::SenderAdr, QStringLiteral("absender@example.org"));
    typeInto(ui().widget(Control::edtSubject), QStringLiteral("Sommerfest"));

    DialogAnswer answer(path("liste.csv"));
    ASSERT_TRUE(clickInto(ui().widget(Control::ImportBut)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.given() && !ui().handlerRunning(); }, Patience));
    ASSERT_EQ(m_program->state().recipients.RecipientCount, 2);

    // The run's waits handle the clicks: Send is clicked from here, Stop from a timer once
    // the server holds the login.
    const QPoint send = ui().widget(Control::SendBut)->mapToGlobal(ui().widget(Control::SendBut)->rect().center());
    const QPoint stop = ui().widget(Control::StopBut)->mapToGlobal(ui().widget(Control::StopBut)->rect().center());
    QProcess sendClick;
    QProcess stopClick;
    QElapsedTimer sinceStop;
    QString labelAtStop;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (sinceStop.isValid() || server.commands().isEmpty() || !server.commands().last().startsWith("AUTH"))
            return;
        labelAtStop = ui().text(Control::Sendlab);
        sinceStop.start();
        stopClick.start(QStringLiteral("xdotool"), {"mousemove", "--sync", QString::number(stop.x()),
                                                     QString::number(stop.y()), "click", "1"});
    });
    watch.start(20);
    sendClick.start(QStringLiteral("xdotool"), {"mousemove", "--sync", QString::number(send.x()),
                                                 QString::number(send.y()), "click", "1"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return sinceStop.isValid() && !ui().handlerRunning(); }, Patience))
        << "the run did not reach the login, or did not end";
    const qint64 stopToEnd = sinceStop.elapsed();
    watch.stop();
    stopClick.waitForFinished(Patience);
    sendClick.waitForFinished(Patience);

    EXPECT_EQ(labelAtStop, QStringLiteral("Mail wird gesendet ..."));
    // The session's own limit for a reply is 5 minutes; Stop waits for none of it.
    EXPECT_LT(stopToEnd, 5000);
    EXPECT_EQ(ui().text(Control::Sendlab), QString::fromUtf8(SendRunText::Stopped));
    EXPECT_TRUE(ui().isEnabled(Control::SendBut));
    EXPECT_FALSE(ui().isEnabled(Control::StopBut));

    // Closed through the window manager (Alt+F4), the main window ends the event loop.
    QWidget *main = ui().widget(Control::MainForm);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main, Patience));
    QProcess close;
    QTimer::singleShot(0, [&] { close.start(QStringLiteral("xdotool"), {"key", "alt+F4"}); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(Patience);
    EXPECT_EQ(QApplication::exec(), 0) << "closing the main window did not end the program";
    close.waitForFinished(Patience);
}

// A click on the heading "E-Mail" in the middle of a run, as a person makes it: a box says
// the list is not sorted during the run (and holds it until it is closed), and every
// recipient of the range as it stood at Send gets one mail, numbered by the row it had then.
TEST_F(Desktop, AHeadingClickDuringARunWaitsAndEveryRecipientGetsOneMail)
{
    POSTELLO_SKIP_WITHOUT_OWN_NETWORK(); // the plain session goes to port 25
    const QStringList addresses = {"klaus.weber@example.org", "anna.berger@example.org", "zoe.zander@example.org",
                                   "bernd.adler@example.org"};
    write("vier.csv", "Herr;Klaus;Weber;;klaus.weber@example.org\r\nFrau;Anna;Berger;;anna.berger@example.org\r\n"
                      "Frau;Zoe;Zander;;zoe.zander@example.org\r\nHerr;Bernd;Adler;;bernd.adler@example.org\r\n");
    SmtpTestServer server({.port = 25});
    SmtpSettings &settings = m_program->state().config.smtpSettings;
    settings.ServerName = QStringLiteral("127.0.0.1");
    settings.ServerPort = 25;
    ui().setChosenItem(Control::SSLTYP, 1);
    ui().setText(Control::SenderAdr, QStringLiteral("absender@example.org"));
    typeInto(ui().widget(Control::edtSubject), QStringLiteral("Sommerfest Nr. {{Nr}}"));
    typeInto(ui().widget(Control::Pause), QStringLiteral("0"));

    DialogAnswer answer(path("vier.csv"));
    ASSERT_TRUE(clickInto(ui().widget(Control::ImportBut)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.given() && !ui().handlerRunning(); }, Patience));
    ASSERT_EQ(m_program->state().recipients.RecipientCount, 4);

    // The middle of the heading of column 5 ("E-Mail"), in the grid's viewport.
    auto *grid = qobject_cast<QAbstractScrollArea *>(ui().widget(Control::Adressen));
    ASSERT_NE(grid, nullptr);
    int x = 0;
    for (int c = 0; c < 5; ++c)
        x += ui().colWidth(c) + 1;
    const QPoint heading = grid->viewport()->mapToGlobal(QPoint(x + ui().colWidth(5) / 2, ui().rowHeight(0) / 2));
    const QPoint send = ui().widget(Control::SendBut)->mapToGlobal(ui().widget(Control::SendBut)->rect().center());

    // Once the first mail is through, the heading is clicked; the box that comes is read and
    // closed with Enter.
    QProcess sendClick;
    QProcess headingClick;
    QProcess enter;
    int mailsAtClick = -1;
    QString boxText;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (mailsAtClick < 0 && !server.messages().isEmpty()) {
            mailsAtClick = int(server.messages().size());
            headingClick.start(QStringLiteral("xdotool"), {"mousemove", "--sync", QString::number(heading.x()),
                                                            QString::number(heading.y()), "click", "1"});
        }
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && boxText.isEmpty() && box->isActiveWindow()) {
            boxText = box->text();
            enter.start(QStringLiteral("xdotool"), {"key", "Return"});
        }
    });
    watch.start(20);
    sendClick.start(QStringLiteral("xdotool"), {"mousemove", "--sync", QString::number(send.x()),
                                                 QString::number(send.y()), "click", "1"});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ui().text(Control::Sendlab) == QString::fromUtf8(SendRunText::Finished) && !ui().handlerRunning(); },
        60000))
        << "the run did not finish: " << ui().text(Control::Sendlab).toStdString();
    watch.stop();
    for (QProcess *p : {&sendClick, &headingClick, &enter})
        p->waitForFinished(Patience);

    EXPECT_GE(mailsAtClick, 1);
    EXPECT_LT(mailsAtClick, 4) << "the click came after the run";
    EXPECT_EQ(boxText, textsFor(Language::German).sortWaits.str());
    QMap<QString, QStringList> subjects;
    for (const ReceivedMail &mail : server.messages())
        for (const QString &to : mail.rcptTos)
            subjects[to].append(PythonMailParser::header(PythonMailParser::parseFile(mail.path), "Subject"));
    QMap<QString, QStringList> expected;
    for (int r = 1; r <= 4; ++r)
        expected[addresses[r - 1]] = QStringList{QStringLiteral("Sommerfest Nr. %1").arg(r)};
    EXPECT_EQ(subjects, expected);
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(ui().cell(5, r), addresses[r - 1]) << r;
}

// The main window opens whole on the screen, title bar included, at every scaling (ctest
// runs this test again with QT_SCALE_FACTOR 1.5 and 2 on the 1920x1080 screen); maximised,
// the mail text and the recipient list take the room.
TEST_F(Desktop, TheWholeWindowIsOnTheScreenAndGrowsWhenMaximised)
{
    QWidget *main = ui().widget(Control::MainForm);
    const QRect screen = main->screen()->availableGeometry();
    // The window manager's frame is known once it has framed the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->frameGeometry().top() < main->geometry().top(); }, Patience));
    EXPECT_TRUE(screen.contains(main->frameGeometry()))
        << "frame " << main->frameGeometry().x() << "," << main->frameGeometry().y() << " "
        << main->frameGeometry().width() << "x" << main->frameGeometry().height() << " on " << screen.width() << "x"
        << screen.height() << " (scale " << qgetenv("QT_SCALE_FACTOR").constData() << ")";

    const int memoWidth = ui().widget(Control::Memo1)->width();
    const int gridHeight = ui().widget(Control::Adressen)->height();
    main->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->isMaximized() && main->width() > screen.width() - 40; }, Patience))
        << "maximised to " << main->width() << "x" << main->height();
    if (screen.width() > 1100 && screen.height() > 800) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return ui().widget(Control::Memo1)->width() > memoWidth; }, Patience));
        EXPECT_GT(ui().widget(Control::Adressen)->height(), gridHeight);
    }
}

// The question about rows sent before comes above the sending window, which still shows the
// last run's end: the question's window is the top one and takes the click on its button.
TEST_F(Desktop, TheResumeQuestionComesAboveTheSendingWindowAndTakesAClick)
{
    ScriptedSmtpServer server;
    SmtpSettings &settings = m_program->state().config.smtpSettings;
    settings.ServerName = QStringLiteral("127.0.0.1");
    settings.ServerPort = server.port();
    settings.Security = static_cast<int>(SecurityChoice::Plain);
    ui().setChosenItem(Control::SSLTYP, 1);
    ui().setText(Control::SenderAdr, QStringLiteral("absender@example.org"));
    m_program->state().mailing.subject = QStringLiteral("Sommerfest");
    DialogAnswer answer(path("liste.csv"));
    ASSERT_TRUE(clickInto(ui().widget(Control::ImportBut)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.given() && !ui().handlerRunning(); }, Patience));
    ASSERT_EQ(m_program->state().recipients.RecipientCount, 2);

    QProcess firstSend;
    startClick(firstSend, centreOf(ui().widget(Control::SendBut)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.dataEnds() == 2 && !ui().handlerRunning(); }, Patience))
        << server.dataEnds() << " mails";
    firstSend.waitForFinished(Patience);
    ASSERT_TRUE(ui().widget(Control::Sending)->isVisible());

    // The question runs in a loop of its own: a timer looks at it, then clicks its button.
    WId questionWindow = 0;
    QList<WId> stack;
    QProcess click;
    bool clicked = false;
    int looks = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (clicked || !question || !question->isVisible())
            return;
        // The window manager restacks once it has mapped the question.
        stack = stackingOrder();
        if ((stack.isEmpty() || stack.last() != question->winId()) && ++looks < 100)
            return;
        questionWindow = question->winId();
        for (QAbstractButton *button : question->buttons()) {
            if (button->text() == QStringLiteral("Überspringen"))
                startClick(click, centreOf(button));
        }
        clicked = true;
    });
    watch.start(50);
    // Only a failing test gets here: a question that the click never reached is closed.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->done(QDialog::Rejected);
    });
    guard.start(Patience);
    QProcess secondSend;
    startClick(secondSend, centreOf(ui().widget(Control::SendBut)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicked && !ui().handlerRunning(); }, 2 * Patience))
        << "no question before the second run";
    EXPECT_TRUE(guard.isActive()) << "the click did not reach the question";
    watch.stop();
    click.waitForFinished(Patience);
    secondSend.waitForFinished(Patience);
    const WId sendingWindow = ui().widget(Control::Sending)->winId();
    ASSERT_TRUE(stack.contains(questionWindow) && stack.contains(sendingWindow));
    EXPECT_EQ(stack.last(), questionWindow) << "the question is not the top window";
    EXPECT_GT(stack.indexOf(questionWindow), stack.indexOf(sendingWindow)) << "the sending window covers the question";
    EXPECT_EQ(server.dataEnds(), 2) << "skipped rows were sent again";
}

QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// SIGTERM while the program's question at start waits for an answer: the program ends, and
// the kept mailing the question was about is still there to be offered at the next start.
TEST_F(Desktop, SigtermWhileTheQuestionAtStartIsOpenEndsTheProgram)
{
    m_program.reset();
    ProgramOnDesktop program(QStringLiteral(POSTELLO_OUTPUT_DIR "/postello"), m_dir.path());
    ASSERT_TRUE(QDir().mkpath(program.configFolder() + QStringLiteral("/Postello")));
    const QByteArray kept = "Postello-Mailing: 1\nAdressen: \nBetreff: Sommerfest\nZustand: Entwurf\n\nLiebe Freunde,\n";
    {
        QFile f(program.keptMailing());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kept);
    }
    ASSERT_TRUE(program.start());
    // The main window and the question.
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.windows().size() >= 2; }, Patience))
        << "the question did not show";
    EXPECT_TRUE(program.terminate());
    EXPECT_EQ(contentsOf(program.keptMailing()), kept) << "the mailing the question was about is gone";
}

// SIGTERM while a handler waits in a dialog (here the file dialog of "Versand öffnen"): the
// program ends, and the subject typed before is in the kept mailing, offered at the next start.
TEST_F(Desktop, SigtermWhileAHandlersDialogIsOpenEndsTheProgramAndKeepsTheMailing)
{
    m_program.reset();
    ProgramOnDesktop program(QStringLiteral(POSTELLO_OUTPUT_DIR "/postello"), m_dir.path());
    ASSERT_TRUE(program.start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program.windows(QStringLiteral("^Postello 1")).isEmpty(); },
                                Patience));
    const QPoint subject = program.pointOf(Control::edtSubject);
    ASSERT_TRUE(xdotool({"mousemove", "--sync", QString::number(subject.x()), QString::number(subject.y()), "click",
                         "1", "type", "--delay", "10", "Sommerfest"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return contentsOf(program.keptMailing()).contains("Betreff: Sommerfest"); },
                                Patience))
        << contentsOf(program.keptMailing()).constData();
    const QPoint open = program.pointOf(Control::MailingOpenBut);
    ASSERT_TRUE(xdotool({"mousemove", "--sync", QString::number(open.x()), QString::number(open.y()), "click", "1"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.windows().size() >= 2; }, Patience))
        << "the file dialog did not show";

    EXPECT_TRUE(program.terminate());
    const QByteArray kept = contentsOf(program.keptMailing());
    EXPECT_TRUE(kept.contains("Betreff: Sommerfest")) << kept.constData();
    EXPECT_TRUE(kept.contains("Zustand: aufbewahrt")) << kept.constData();
}

} // namespace

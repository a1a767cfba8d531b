// The real Qt windows, offscreen: start-up state, the design table's geometry and fonts,
// memo lines as displayed, the radio-group event rule, the user's events, quitting, and the
// missing-style dialog.
#include "app/gui/FlagPicture.h"
#include "app/gui/MemoWidget.h"
#include "app/gui/PostelloProgram.h"
#include "app/gui/QtWindow.h"
#include "app/gui/RadioGroup.h"
#include "app/gui/VisualStyle.h"
#include "grid/TStringGridPlus.h"
#include "window/MainFormDesign.h"
#include "support/ProgramHarness.h"
#include "support/RecordingSink.h"

#include "support/GuiTestApp.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The program as it starts, with its configuration folder empty.
class StartedProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guiTestApp();
        ASSERT_TRUE(m_dir.isValid());
        m_program = std::make_unique<PostelloProgram>(guiTestApp(), VisualStyle::ProgramStyle, pathsIn(m_dir.path()));
        m_program->show();
    }
    void TearDown() override { m_program.reset(); }

    QtWindow &ui() { return m_program->window(); }

    QTemporaryDir m_dir;
    std::unique_ptr<PostelloProgram> m_program;
};

TEST_F(StartedProgram, ShowsGermanHeadingsOverEmptyRowsAndTheDesignState)
{
    const QStringList headings = {"Nr.", "Anr.", "Titel", "Vorname", "Name", "E-Mail", "Anzeigename"};
    ASSERT_EQ(ui().colCount(), 7);
    ASSERT_EQ(ui().rowCount(), 600);
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(ui().cell(c, 0), headings[c]);
        for (int r = 1; r < 600; ++r)
            ASSERT_TRUE(ui().cell(c, r).isEmpty()) << c << "," << r;
    }
    EXPECT_FALSE(ui().isEnabled(Control::SendBut));
    EXPECT_FALSE(ui().isEnabled(Control::StopBut));
    EXPECT_EQ(ui().chosenItem(Control::AnredeWahl), 0);
    EXPECT_EQ(ui().items(Control::AnredeWahl).value(0), "Keine");
    EXPECT_TRUE(ui().isChecked(Control::chkReturnReceipt));
    EXPECT_EQ(ui().memoText(Control::Memo1), memoSampleText().join("\r\n"));
    EXPECT_EQ(ui().memoText(Control::FehlForm_Memo1), "Memo1");
    EXPECT_TRUE(ui().isVisible(Control::MainForm));
    EXPECT_FALSE(ui().isVisible(Control::Sending));
    EXPECT_FALSE(ui().isVisible(Control::FehlForm));
    EXPECT_EQ(ui().text(Control::MainForm), "Postello 1.3");

    // The grid's column settings of the creation handler.
    const TStringGridPlus &grid = ui().grid();
    EXPECT_EQ(grid.FontStyles[4], 0);
    EXPECT_EQ(grid.FontStyles[5], 1);
    EXPECT_EQ(grid.FontStyles[6], 2);
    for (int c : {4, 5, 6})
        EXPECT_EQ(grid.JustStyles[c], 0);
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(ui().colWidth(c), DesignGridColWidths[c]);
}

// The windows as built, before the creation handler changes them.
TEST(QtWindowAsBuilt, EveryControlSitsWhereTheDesignPutsItWithItsFontTextAndState)
{
    guiTestApp();
    QtWindow window;
    QtWindow &ui = window;
    for (const ControlDesign &d : mainFormDesign()) {
        SCOPED_TRACE(controlName(d.control).toStdString());
        const QWidget *w = ui.widget(d.control);
        ASSERT_NE(w, nullptr);
        if (d.kind == ControlKind::Window) {
            EXPECT_EQ(w->size(), QSize(d.width, d.height));
            EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "fixed size";
            // Title and close button only; the main window is the application's window
            // (on Windows a tool window with a task-bar entry), the others its tool windows.
            EXPECT_TRUE(w->windowFlags().testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
            EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
            if (d.control == Control::MainForm) {
#ifndef Q_OS_WIN
                EXPECT_EQ(w->windowType(), Qt::Window);
#endif
                EXPECT_EQ(w->parentWidget(), nullptr);
            } else {
                EXPECT_EQ(w->windowType(), Qt::Tool);
                EXPECT_EQ(w->parentWidget(), ui.widget(Control::MainForm));
            }
            continue;
        }
        EXPECT_EQ(w->parentWidget(), ui.widget(d.parent));
        EXPECT_EQ(w->pos(), QPoint(d.x, d.y));
        // Labels size themselves to their text, except the sending window's fixed ones.
        if (d.kind != ControlKind::Label || d.parent == Control::Sending) {
            EXPECT_EQ(w->size(), QSize(d.width, d.height));
        }
        EXPECT_EQ(ui.isEnabled(d.control), d.enabled);
        if (d.fontPx > 0) {
            EXPECT_EQ(w->font().pixelSize(), d.fontPx);
            EXPECT_EQ(w->font().bold(), d.bold);
            EXPECT_EQ(w->font().family(), d.fontFamily.isEmpty() ? QString("Arial") : d.fontFamily);
        } else {
            EXPECT_EQ(w->font().pixelSize(), d.kind == ControlKind::Grid ? DesignGridFontPx : DefaultFontPx);
        }
        if (d.kind == ControlKind::RadioGroup) {
            for (const QRadioButton *item : w->findChildren<QRadioButton *>())
                EXPECT_EQ(item->font().pixelSize(), d.fontPx);
        }
        if (d.kind != ControlKind::Memo && d.kind != ControlKind::Panel) {
            EXPECT_EQ(ui.text(d.control), d.text);
        }
        if (d.kind == ControlKind::RadioGroup || d.kind == ControlKind::ComboBox) {
            EXPECT_EQ(ui.items(d.control), d.items);
            EXPECT_EQ(ui.chosenItem(d.control), d.chosen);
        }
        if (d.kind == ControlKind::ProgressBar) {
            EXPECT_EQ(ui.progressMaximum(d.control), d.chosen);
        }
    }
    for (Control flag : {Control::ImageDeut, Control::ImageBrit})
        EXPECT_TRUE(static_cast<FlagPicture *>(ui.widget(flag))->hasPicture()) << controlName(flag).toStdString();
    EXPECT_EQ(ui.widget(Control::FehlForm)->pos(), QPoint(192, 132));
    EXPECT_TRUE(ui.widget(Control::Sending)->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(static_cast<QLineEdit *>(ui.widget(Control::edtPassword))->displayText(), QString(12, '*'));
    EXPECT_EQ(ui.widget(Control::Memo1)->palette().color(QPalette::Text), QColor(0x80, 0x00, 0x00));
}

TEST_F(StartedProgram, MemoLinesAreTheDisplayedRows)
{
    const QString paragraph = QStringLiteral(
        "Sehr geehrte Damen und Herren, wir laden Sie herzlich zu unserem Sommerfest am Samstag ein, "
        "mit Musik, Grillgut und einer Tombola zugunsten des örtlichen Kindergartens.");
    ui().memoClear(Control::Memo1);
    EXPECT_EQ(ui().memoLineCount(Control::Memo1), 0);
    EXPECT_EQ(ui().memoText(Control::Memo1), "");
    ui().memoAppendLine(Control::Memo1, paragraph);
    ui().memoAppendLine(Control::Memo1, "Gruß");

    const int rows = ui().memoLineCount(Control::Memo1);
    ASSERT_GE(rows, 3) << "the paragraph wraps at the memo's width";
    auto *memo = static_cast<MemoWidget *>(ui().widget(Control::Memo1));
    QString joined;
    for (int i = 0; i < rows - 1; ++i) {
        const QString line = ui().memoLine(Control::Memo1, i);
        EXPECT_LE(memo->fontMetrics().horizontalAdvance(line.trimmed()), memo->viewport()->width()) << i;
        joined += line;
    }
    EXPECT_EQ(joined, paragraph);
    EXPECT_EQ(ui().memoLine(Control::Memo1, rows - 1), "Gruß");
    EXPECT_EQ(ui().memoLine(Control::Memo1, rows), "");
    EXPECT_EQ(ui().memoText(Control::Memo1), paragraph + "\r\nGruß");

    // An empty first line stays a line of its own.
    ui().memoClear(Control::Memo1);
    ui().memoAppendLine(Control::Memo1, "");
    ui().memoAppendLine(Control::Memo1, "x");
    EXPECT_EQ(ui().memoLineCount(Control::Memo1), 2);
    EXPECT_EQ(ui().memoText(Control::Memo1), "\r\nx");
}

TEST_F(StartedProgram, ARadioChoiceRaisesItsEventOnlyWhenItChanges)
{
    RecordingSink sink;
    ui().setEventSink(&sink);
    const auto chosenEvents = [&] { return std::count(sink.events.begin(), sink.events.end(),
                                                      std::pair{Control::AnredeWahl, UserEvent::ItemChosen}); };

    ui().setChosenItem(Control::AnredeWahl, 2);
    EXPECT_EQ(chosenEvents(), 1);
    EXPECT_EQ(ui().chosenItem(Control::AnredeWahl), 2);
    ui().setChosenItem(Control::AnredeWahl, 2);
    ui().setItemText(Control::AnredeWahl, 2, "Hello first name,");
    EXPECT_EQ(chosenEvents(), 1);
    EXPECT_EQ(ui().chosenItem(Control::AnredeWahl), 2);

    // The user's click on another item counts, a click on the chosen one does not.
    auto buttons = ui().widget(Control::AnredeWahl)->findChildren<QRadioButton *>();
    ASSERT_EQ(buttons.size(), 4);
    QTest::mouseClick(buttons[3], Qt::LeftButton);
    EXPECT_EQ(chosenEvents(), 2);
    EXPECT_EQ(ui().chosenItem(Control::AnredeWahl), 3);
    QTest::mouseClick(buttons[3], Qt::LeftButton);
    EXPECT_EQ(chosenEvents(), 2);

    ui().setChosenItem(Control::AnredeWahl, 7);
    EXPECT_EQ(ui().chosenItem(Control::AnredeWahl), -1);
    EXPECT_EQ(chosenEvents(), 3);
    ui().setEventSink(&m_program->form());
}

TEST_F(StartedProgram, TheUsersActionsReachTheSink)
{
    RecordingSink sink;
    ui().setEventSink(&sink);
    auto *memo = static_cast<MemoWidget *>(ui().widget(Control::Memo1));
    const QPoint at(20, 20);
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, at);
    // A double click as the mouse gives it: press, release, double click, release.
    QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(memo->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(ui().widget(Control::ImageBrit), Qt::LeftButton);
    QTest::mouseClick(ui().widget(Control::ImportBut), Qt::LeftButton);
    QTest::mouseClick(ui().widget(Control::SendBut), Qt::LeftButton); // disabled: nothing
    auto *grid = static_cast<QAbstractScrollArea *>(ui().widget(Control::Adressen));
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, QPoint(40, 10));

    const std::vector<std::pair<Control, UserEvent>> expected = {
        {Control::Memo1, UserEvent::Click},     {Control::Memo1, UserEvent::Click},
        {Control::Memo1, UserEvent::DoubleClick}, {Control::ImageBrit, UserEvent::Click},
        {Control::ImportBut, UserEvent::Click},
    };
    EXPECT_EQ(sink.events, expected);
    ASSERT_EQ(sink.gridUps.size(), 1u);
    EXPECT_EQ(sink.gridUps[0], std::make_tuple(MouseButton::Right, 40, 10));
    ui().setEventSink(&m_program->form());
}

TEST_F(StartedProgram, OnlyTheClassicMouseButtonsReachTheGridHandler)
{
    RecordingSink sink;
    ui().setEventSink(&sink);
    auto *grid = static_cast<QAbstractScrollArea *>(ui().widget(Control::Adressen));
    for (Qt::MouseButton button : {Qt::BackButton, Qt::ForwardButton, Qt::ExtraButton3, Qt::MiddleButton})
        QTest::mouseClick(grid->viewport(), button, {}, QPoint(40, 10));
    ASSERT_EQ(sink.gridUps.size(), 1u);
    EXPECT_EQ(sink.gridUps[0], std::make_tuple(MouseButton::Middle, 40, 10));
    ui().setEventSink(&m_program->form());
}

TEST_F(StartedProgram, ClosingTheMainWindowDuringAHandlerEndsTheProgramWhenTheHandlerReturns)
{
    RecordingSink sink;
    bool closedWhileRunning = false;
    bool handlerFinished = false;
    sink.onEvent = [&](Control control, UserEvent) {
        if (control != Control::ImportBut)
            return;
        // A long handler that pumps events, like a send run; the user closes the window.
        QTimer::singleShot(0, ui().widget(Control::MainForm), &QWidget::close);
        for (int pass = 0; pass < 500 && !closedWhileRunning; ++pass) {
            ui().pump().processEvents();
            closedWhileRunning = !ui().isVisible(Control::MainForm);
        }
        for (int pass = 0; pass < 5; ++pass)
            ui().pump().processEvents();
        handlerFinished = true;
    };
    ui().setEventSink(&sink);
    QTimer::singleShot(0, [&] { static_cast<QPushButton *>(ui().widget(Control::ImportBut))->click(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(30000);

    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(closedWhileRunning);
    EXPECT_TRUE(handlerFinished);
    // The running handler heard of the close while it ran (a send run stops on it).
    const std::vector<std::pair<Control, UserEvent>> expected = {{Control::ImportBut, UserEvent::Click},
                                                                 {Control::MainForm, UserEvent::Close}};
    EXPECT_EQ(sink.events, expected);
    ui().setEventSink(&m_program->form());
}

TEST_F(StartedProgram, ClosingSendingOrFehlFormOnlyHidesThem)
{
    for (Control window : {Control::Sending, Control::FehlForm})
        ui().showWindow(window);
    QTimer::singleShot(0, [&] {
        for (Control window : {Control::Sending, Control::FehlForm})
            ui().widget(window)->close();
        QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
    });
    EXPECT_EQ(QCoreApplication::exec(), 7) << "the program went on";
    EXPECT_FALSE(ui().isVisible(Control::Sending));
    EXPECT_FALSE(ui().isVisible(Control::FehlForm));
    ui().showWindow(Control::Sending);
    EXPECT_TRUE(ui().isVisible(Control::Sending));
}

TEST_F(StartedProgram, FileDialogsHaveTheirTitlesAndFilters)
{
    struct Case
    {
        Dialog dialog;
        QString title;
        QStringList filters;
    };
    const Case cases[] = {
        {Dialog::OpenDialog1, "Mail-Adess-Datei", {"MailAdressen (*.csv)"}},
        {Dialog::OpenDialog2, "Anhang", {"All Files (*)"}},
        {Dialog::OpenDialog3, "Mailtext-Datei", {"Textdatei (*.txt)"}},
    };
    for (const Case &c : cases) {
        QString title;
        QStringList filters;
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                title = dialog->windowTitle();
                filters = dialog->nameFilters();
                dialog->reject();
            }
        });
        EXPECT_EQ(ui().runOpenDialog(c.dialog), std::nullopt) << "cancelled";
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(filters, c.filters);
    }
}

// The question box: caption, plain text, the three labelled buttons; each button and closing
// the box give their answer.
TEST_F(StartedProgram, TheQuestionBoxAnswersByItsButtons)
{
    struct Case
    {
        int button; // 0..2, or -1: the box is closed with Escape
        Answer answer;
    };
    for (const Case c : {Case{0, Answer::Yes}, Case{1, Answer::No}, Case{2, Answer::Cancel}, Case{-1, Answer::Cancel}}) {
        QString caption;
        QString text;
        QStringList labels;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            caption = box->windowTitle();
            text = box->text();
            const QList<QAbstractButton *> buttons = box->buttons();
            for (QAbstractButton *button : buttons)
                labels << button->text();
            labels.sort(); // the platform decides the order on screen
            if (c.button < 0) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            const QString wanted = QStringList{"Überspringen", "Erneut senden", "Abbrechen"}[c.button];
            for (QAbstractButton *button : buttons) {
                if (button->text() == wanted)
                    button->click();
            }
        });
        EXPECT_EQ(ui().askYesNoCancel("2 Empfänger <a@b.de> haben die Mail.", "Überspringen", "Erneut senden", "Abbrechen"),
                  c.answer);
        EXPECT_EQ(caption, "Postello");
        EXPECT_EQ(text, "2 Empfänger <a@b.de> haben die Mail.");
        EXPECT_EQ(labels, (QStringList{"Abbrechen", "Erneut senden", "Überspringen"}));
    }
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

TEST_F(StartedProgram, RepaintingAWindowDrawsWhatChangedBeforeReturning)
{
    ui().showWindow(Control::Sending);
    QCoreApplication::processEvents();
    PaintCounter counter;
    ui().widget(Control::Sendlab)->installEventFilter(&counter);

    ui().setText(Control::Sendlab, "Mail wird gesendet ...");
    ui().repaint(Control::Sending);
    EXPECT_EQ(counter.paints, 1);
    ui().repaint(Control::Sending); // nothing changed, nothing to draw
    EXPECT_EQ(counter.paints, 1);
    ui().repaint(Control::Sendlab);
    EXPECT_EQ(counter.paints, 2);
}

TEST(VisualStyle, TheProgramStyleIsFoundAndAMissingOneShowsTheCloseDialog)
{
    QApplication &app = guiTestApp();
    EXPECT_TRUE(VisualStyle::apply(app, VisualStyle::ProgramStyle));
    EXPECT_TRUE(app.styleSheet().contains("QPushButton"));

    QString shownText;
    QString closeText;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shownText = box->text();
        if (QAbstractButton *close = box->button(QMessageBox::Close)) {
            closeText = close->text();
            close->click();
        }
    });
    EXPECT_FALSE(VisualStyle::apply(app, "Onyx Grau"));
    EXPECT_EQ(shownText, "Stil 'Onyx Grau' nicht gefunden");
    EXPECT_FALSE(closeText.isEmpty());
    EXPECT_TRUE(app.styleSheet().isEmpty()) << "the default look";
}

} // namespace

// The settings block by mouse: locked at start, "Postello" enables its labels and options,
// "Konfiguration" unlocks the fields, "Konfiguration sichern" writes the file and locks again.
TEST_F(StartedProgram, TheSettingsBlockLocksAndUnlocksByClicks)
{
    const Control fields[] = {Control::SMTPServer, Control::SMTPPort, Control::edtAccount, Control::edtPassword,
                              Control::cboAuthType, Control::ReplyName, Control::SenderAdr, Control::SenderName};
    for (Control c : fields)
        EXPECT_FALSE(ui().isEnabled(c)) << controlName(c).toStdString();
    EXPECT_FALSE(ui().isEnabled(Control::LabSMT));

    const auto radios = ui().widget(Control::SSLTYP)->findChildren<QRadioButton *>();
    ASSERT_EQ(radios.size(), 2);
    QTest::mouseClick(radios[1], Qt::LeftButton);
    for (Control c : {Control::LabAnt, Control::LabSMT, Control::LabPor, Control::LabLog, Control::LabUse,
                      Control::LabPas, Control::cboPriority, Control::SendPrioLab, Control::chkReturnReceipt})
        EXPECT_TRUE(ui().isEnabled(c)) << controlName(c).toStdString();
    EXPECT_FALSE(ui().isEnabled(Control::SMTPServer));

    QTest::mouseClick(ui().widget(Control::ConfigBut), Qt::LeftButton);
    for (Control c : fields)
        EXPECT_TRUE(ui().isEnabled(c)) << controlName(c).toStdString();
    EXPECT_TRUE(ui().isEnabled(Control::SConfigBut));

    auto *server = static_cast<QLineEdit *>(ui().widget(Control::SMTPServer));
    server->clear();
    QTest::keyClicks(server, QStringLiteral("mail.example.org"));
    QTest::mouseClick(ui().widget(Control::SConfigBut), Qt::LeftButton);
    for (Control c : fields)
        EXPECT_FALSE(ui().isEnabled(c)) << controlName(c).toStdString();
    EXPECT_FALSE(ui().isEnabled(Control::SConfigBut));
    EXPECT_EQ(m_program->state().smtpSettings.ServerName, "mail.example.org");
    QFile ini(m_dir.filePath(QStringLiteral("Postello.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray bytes = ini.readAll();
    EXPECT_TRUE(bytes.contains("ServerName=mail.example.org"));
    EXPECT_TRUE(bytes.contains("SSL=1"));
}

// The grid's context menu in the real window: a right click on a recipient row offers
// "Vorschau", which opens the preview of that row; the left button still sorts.
TEST_F(StartedProgram, ARightClickOnARowOffersThePreview)
{
    const char *const rows[][3] = {{"Herr", "Jürgen", "Müller"}, {"Frau", "Änne", "Schröder"}, {"Frau", "Anna", "Berger"}};
    for (int r = 1; r <= 3; ++r) {
        ui().setCell(0, r, QString::number(r));
        ui().setCell(1, r, QString::fromUtf8(rows[r - 1][0]));
        ui().setCell(3, r, QString::fromUtf8(rows[r - 1][1]));
        ui().setCell(4, r, QString::fromUtf8(rows[r - 1][2]));
        ui().setCell(5, r, QStringLiteral("r%1@example.org").arg(r));
    }
    m_program->state().RecipientCount = 3;
    ui().setText(Control::edtSubject, QStringLiteral("Für {{Vorname}} {{Name}}"));

    auto *grid = static_cast<QAbstractScrollArea *>(ui().widget(Control::Adressen));
    const auto rowMiddle = [&](int row) {
        int y = ui().rowHeight(0) + 1;
        for (int r = 1; r < row; ++r)
            y += ui().rowHeight(r) + 1;
        return QPoint(40, y + ui().rowHeight(row) / 2);
    };
    QStringList offered;
    const auto chooseFirstItem = [&] {
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (const QAction *a : menu->actions())
                offered.append(a->text());
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
    };
    chooseFirstItem();
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, rowMiddle(2));

    EXPECT_EQ(offered, QStringList{QStringLiteral("Vorschau")});
    EXPECT_TRUE(ui().isVisible(Control::Vorschau));
    EXPECT_EQ(ui().text(Control::Vorschau), QStringLiteral("Vorschau – Zeile 2"));
    EXPECT_EQ(ui().text(Control::VorschauBetreff), QStringLiteral("Für Änne Schröder"));
    EXPECT_EQ(ui().text(Control::VorschauAn), QStringLiteral("r2@example.org"));
    EXPECT_TRUE(static_cast<QLineEdit *>(ui().widget(Control::VorschauBetreff))->isReadOnly());
    QTest::mouseClick(ui().widget(Control::VorschauWeiter), Qt::LeftButton);
    EXPECT_EQ(ui().text(Control::VorschauBetreff), QStringLiteral("Für Anna Berger"));
    EXPECT_FALSE(ui().isEnabled(Control::VorschauWeiter));

    // In English the menu says so; the left button on the heading of "Name" still sorts.
    QTest::mouseClick(ui().widget(Control::ImageBrit), Qt::LeftButton);
    EXPECT_EQ(ui().text(Control::Vorschau), QStringLiteral("Preview – row 3"));
    offered.clear();
    chooseFirstItem();
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, rowMiddle(1));
    EXPECT_EQ(offered, QStringList{QStringLiteral("Preview")});
    int x = 0;
    for (int c = 0; c < 4; ++c)
        x += ui().colWidth(c) + 1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(x + 20, ui().rowHeight(0) / 2));
    EXPECT_EQ(ui().cell(4, 1), QStringLiteral("Berger"));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The real Qt windows, offscreen: start-up state, the design table's geometry and fonts,
// memo lines as displayed, the radio-group event rule, the user's events, quitting, and the
// missing-style dialog.
#include "app/gui/FlagPicture.h"
#include "app/gui/MemoWidget.h"
#include "app/gui/PostelloProgram.h"
#include "app/gui/QtWindow.h"
#include "app/gui/RadioGroup.h"
#include "app/gui/VisualStyle.h"
#include "app/gui/WindowPlacement.h"
#include "grid/TStringGridPlus.h"
#include "window/MainFormDesign.h"
#include "support/ProgramHarness.h"
#include "support/RecordingSink.h"

#include "support/GuiTestApp.h"
#include "support/TypeInto.h"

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
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QStandardPaths>
#include <QAbstractScrollArea>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The program as it starts, with its configuration folder empty.
class StartedProgram : public ::testing::Test
{
protected:
    // The QApplication has to exist before any widget is built. The temporary folder is new for
    // each test, so settings saved by one test cannot reach another.
    void SetUp() override
    {
        guiTestApp();
        ASSERT_TRUE(m_dir.isValid());
        m_program = std::make_unique<PostelloProgram>(guiTestApp(), VisualStyle::ProgramStyle, pathsIn(m_dir.path()));
        m_program->show();
    }
    // Destroys the program while its folder still exists; the folder goes later, with the fixture.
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
        // Row 0 holds the headings, so the empty rows start at 1. ASSERT stops at the first filled
        // cell, which spares up to 4193 failure messages (7 columns by 599 rows).
        for (int r = 1; r < 600; ++r)
            ASSERT_TRUE(ui().cell(c, r).isEmpty()) << c << "," << r;
    }
    EXPECT_FALSE(ui().isEnabled(Control::SendBut));
    EXPECT_FALSE(ui().isEnabled(Control::StopBut));
    EXPECT_EQ(ui().chosenItem(Control::AnredeWahl), 0);
    EXPECT_EQ(ui().items(Control::AnredeWahl).value(0), "Keine");
    EXPECT_TRUE(ui().isChecked(Control::chkReturnReceipt));
    // memoText joins the lines with CR LF, so the expected text has to be joined the same way.
    EXPECT_EQ(ui().memoText(Control::Memo1), memoSampleText().join("\r\n"));
    EXPECT_EQ(ui().memoText(Control::FehlForm_Memo1), "Memo1");
    EXPECT_TRUE(ui().isVisible(Control::MainForm));
    EXPECT_FALSE(ui().isVisible(Control::Sending));
    EXPECT_FALSE(ui().isVisible(Control::FehlForm));
    EXPECT_EQ(ui().text(Control::MainForm), "Postello 1.3");

    // The grid's column settings of the creation handler.
    const TStringGridPlus &grid = ui().grid();
    // The style arrays are indexed by column: 4 is "Name", 5 "E-Mail" and 6 "Anzeigename".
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
        if (d.kind == ControlKind::Window && d.control == Control::FehlForm) {
            // Wider than the design, so that its title and reasons fit, and resizable from
            // its design size up.
            EXPECT_GT(w->width(), d.width);
            EXPECT_EQ(w->height(), d.height);
            EXPECT_EQ(w->minimumSize(), QSize(d.width, d.height));
            EXPECT_EQ(w->windowType(), Qt::Tool);
            EXPECT_EQ(w->parentWidget(), ui.widget(Control::MainForm));
            continue;
        }
        if (d.kind == ControlKind::Window) {
            EXPECT_EQ(w->size(), QSize(d.width, d.height));
            if (d.control == Control::MainForm) {
                // The application's window: resizable from its design size up, maximisable.
                EXPECT_EQ(w->windowType(), Qt::Window);
                EXPECT_EQ(w->minimumSize(), QSize(d.width, d.height));
                EXPECT_GT(w->maximumWidth(), d.width);
                EXPECT_GT(w->maximumHeight(), d.height);
                EXPECT_EQ(w->parentWidget(), nullptr);
            } else {
                // Title and close button only: tool windows of the main window, fixed in size.
                EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "fixed size";
                EXPECT_TRUE(w->windowFlags().testFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint));
                EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
                EXPECT_EQ(w->windowType(), Qt::Tool);
                EXPECT_EQ(w->parentWidget(), ui.widget(Control::MainForm));
            }
            continue;
        }
        // The main window's controls sit on its scrollable content area.
        if (d.parent == Control::MainForm) {
            EXPECT_EQ(w->parentWidget()->objectName(), "MainFormContent");
        } else {
            EXPECT_EQ(w->parentWidget(), ui.widget(d.parent));
        }
        EXPECT_EQ(w->window(), ui.widget(d.control == Control::FehlForm_Memo1 ? Control::FehlForm : d.parent)->window());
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
    // Kept on top, it would cover the program's own questions and messages.
    EXPECT_FALSE(ui.widget(Control::Sending)->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    auto *password = static_cast<QLineEdit *>(ui.widget(Control::edtPassword));
    password->setText(QStringLiteral("Ihr Passwort"));
    EXPECT_EQ(password->displayText(), QString(12, '*'));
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

    // The exact number of rows depends on the font's measurements, so the test asks for a minimum:
    // at least two rows of the paragraph and one for "Gruß".
    const int rows = ui().memoLineCount(Control::Memo1);
    ASSERT_GE(rows, 3) << "the paragraph wraps at the memo's width";
    auto *memo = static_cast<MemoWidget *>(ui().widget(Control::Memo1));
    QString joined;
    // Leaves out the last row, which belongs to "Gruß", so that the joined rows can be compared
    // with the paragraph alone.
    for (int i = 0; i < rows - 1; ++i) {
        const QString line = ui().memoLine(Control::Memo1, i);
        // Trimmed because the space at a wrap stays with its row and may reach past the visible
        // width.
        EXPECT_LE(memo->fontMetrics().horizontalAdvance(line.trimmed()), memo->viewport()->width()) << i;
        joined += line;
    }
    // Wrapping may neither drop nor add a character; the spaces at the breaks are still part of
    // the rows.
    EXPECT_EQ(joined, paragraph);
    EXPECT_EQ(ui().memoLine(Control::Memo1, rows - 1), "Gruß");
    // An index equal to the row count is one past the end and gives an empty string.
    EXPECT_EQ(ui().memoLine(Control::Memo1, rows), "");
    // The wraps do not show up in the text: CR LF stands only between the two appended lines,
    // however many rows are displayed.
    EXPECT_EQ(ui().memoText(Control::Memo1), paragraph + "\r\nGruß");

    // An empty first line stays a line of its own.
    ui().memoClear(Control::Memo1);
    // A cleared memo counts 0 lines, so an appended empty line must be told apart from no line at
    // all; otherwise "x" would land in the first row and the count would be 1.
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
    ASSERT_EQ(buttons.size(), 5); // the informal form is the fifth
    QTest::mouseClick(buttons[3], Qt::LeftButton);
    EXPECT_EQ(chosenEvents(), 2);
    EXPECT_EQ(ui().chosenItem(Control::AnredeWahl), 3);
    QTest::mouseClick(buttons[3], Qt::LeftButton);
    EXPECT_EQ(chosenEvents(), 2);

    ui().setChosenItem(Control::AnredeWahl, 7);
    EXPECT_EQ(ui().chosenItem(Control::AnredeWahl), -1);
    EXPECT_EQ(chosenEvents(), 3);
    QTest::mouseClick(buttons[4], Qt::LeftButton);
    EXPECT_EQ(chosenEvents(), 4);
    EXPECT_EQ(ui().chosenItem(Control::AnredeWahl), 4);
    EXPECT_EQ(buttons[4]->text(), QStringLiteral("Liebe(r) Vorname,"));
    ui().setEventSink(&m_program->form());
}

// The five forms of address fit the group as the window opens, in both languages: each item
// inside the frame, none over another, each as high as its text.
TEST_F(StartedProgram, EveryFormOfAddressShowsWholeInItsGroup)
{
    QWidget *group = ui().widget(Control::AnredeWahl);
    ASSERT_TRUE(group);
    const std::pair<const char *, const char *> languages[] = {{"ImageBrit", "Liebe(r) Vorname,"},
                                                               {"ImageDeut", "Dear first name,"}};
    for (const auto &[flag, informal] : languages) {
        SCOPED_TRACE(informal);
        const auto buttons = group->findChildren<QRadioButton *>();
        ASSERT_EQ(buttons.size(), 5);
        EXPECT_EQ(buttons[4]->text(), QString::fromUtf8(informal));
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            const QRect r = buttons[i]->geometry();
            EXPECT_TRUE(buttons[i]->isVisible()) << i;
            EXPECT_TRUE(group->rect().contains(r)) << i;
            EXPECT_GE(r.height(), buttons[i]->fontMetrics().height()) << i;
            if (i > 0) {
                EXPECT_LE(buttons[i - 1]->geometry().bottom(), r.top()) << i;
            }
        }
        // The other language next.
        QTest::mouseClick(ui().widget(std::string_view(flag) == "ImageBrit" ? Control::ImageBrit : Control::ImageDeut),
                          Qt::LeftButton);
    }
}

TEST_F(StartedProgram, TheUsersActionsReachTheSink)
{
    RecordingSink sink;
    ui().setEventSink(&sink);
    auto *memo = static_cast<MemoWidget *>(ui().widget(Control::Memo1));
    const QPoint at(20, 20);
    // The mouse events go to the viewport, the child widget on which a scroll area receives them.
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

    // The single click gives the first Click and the double click gives one Click and one
    // DoubleClick; its closing release adds nothing. The right click on the grid is not in this
    // list because it arrives as a grid mouse-up.
    const std::vector<std::pair<Control, UserEvent>> expected = {
        {Control::Memo1, UserEvent::Click},     {Control::Memo1, UserEvent::Click},
        {Control::Memo1, UserEvent::DoubleClick}, {Control::ImageBrit, UserEvent::Click},
        {Control::ImportBut, UserEvent::Click},
    };
    EXPECT_EQ(sink.events, expected);
    ASSERT_EQ(sink.gridUps.size(), 1u);
    // The position is relative to the viewport and has to arrive unchanged, since the handler
    // works out the cell from it.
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
    // Four buttons are clicked but one mouse-up is recorded: back, forward and the extra button
    // are dropped and the middle one passes.
    ASSERT_EQ(sink.gridUps.size(), 1u);
    EXPECT_EQ(sink.gridUps[0], std::make_tuple(MouseButton::Middle, 40, 10));
    ui().setEventSink(&m_program->form());
}

TEST_F(StartedProgram, ClosingTheMainWindowDuringAHandlerEndsTheProgramWhenTheHandlerReturns)
{
    RecordingSink sink;
    bool closedWhileRunning = false;
    bool handlerFinished = false;
    // Plays the part of a long handler: it stays on the call stack while the window is closed
    // underneath it and then runs to its end.
    sink.onEvent = [&](Control control, UserEvent) {
        if (control != Control::ImportBut)
            return;
        // A long handler that pumps events, like a send run; the user closes the window.
        QTimer::singleShot(0, ui().widget(Control::MainForm), &QWidget::close);
        // The limit of 500 passes keeps the test from hanging if the close does not arrive.
        for (int pass = 0; pass < 500 && !closedWhileRunning; ++pass) {
            ui().pump().processEvents();
            closedWhileRunning = !ui().isVisible(Control::MainForm);
        }
        // Pumps on after the close, because ending the program must wait until this handler has
        // returned; the flag after it shows that the handler was not cut short.
        for (int pass = 0; pass < 5; ++pass)
            ui().pump().processEvents();
        handlerFinished = true;
    };
    ui().setEventSink(&sink);
    // Started by a timer so that the click happens inside exec(), where a request to quit has a
    // running event loop to end.
    QTimer::singleShot(0, [&] { static_cast<QPushButton *>(ui().widget(Control::ImportBut))->click(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If the program does not end by itself, the loop is left after 30 seconds with code 1, and
    // the check for 0 fails instead of the test hanging.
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
    // Both windows must be open first, otherwise closing them would prove nothing.
    for (Control window : {Control::Sending, Control::FehlForm})
        ui().showWindow(window);
    QTimer::singleShot(0, [&] {
        for (Control window : {Control::Sending, Control::FehlForm})
            ui().widget(window)->close();
        // Queued from inside the first callback, so the loop handles the closes before this exit.
        // If a close wrongly ended the program, exec() would not return 7.
        QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
    });
    EXPECT_EQ(QCoreApplication::exec(), 7) << "the program went on";
    EXPECT_FALSE(ui().isVisible(Control::Sending));
    EXPECT_FALSE(ui().isVisible(Control::FehlForm));
    // Closing hides the window and does not destroy it, so it can be shown again.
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
        {Dialog::OpenDialog1,
         "Mail-Adess-Datei",
         {"MailAdressen (*.csv *.xlsx *.ods *.vcf)", "CSV (*.csv)", "Excel (*.xlsx)", "LibreOffice (*.ods)", "vCard (*.vcf)"}},
        // Qt's own filter in the interface language, from Debian's Qt translations.
        {Dialog::OpenDialog2, "Anhang", {"Alle Dateien (*)"}},
        {Dialog::OpenDialog3, "Mailtext-Datei",
         {"Textdatei (*.txt *.html *.htm *.md)", "Nur Text (*.txt)", "HTML (*.html *.htm)", "Markdown (*.md)"}},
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
        // Set before the question is asked, because askYesNoCancel does not return until the box
        // has been answered.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // A callback without a box returns early; the captured strings then stay empty and the
            // checks below fail.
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
            // The index follows the order in which the labels are passed: 0 is the yes label, 1
            // the no label, 2 the cancel label. The button is found by its text, as its place on
            // screen varies.
            const QString wanted = QStringList{"Überspringen", "Erneut senden", "Abbrechen"}[c.button];
            for (QAbstractButton *button : buttons) {
                if (button->text() == wanted)
                    button->click();
            }
        });
        EXPECT_EQ(ui().askYesNoCancel("2 Empfänger <a@b.de> haben die Mail.", "Überspringen", "Erneut senden", "Abbrechen"),
                  c.answer);
        EXPECT_EQ(caption, "Postello");
        // The address in angle brackets must come through whole; read as rich text it would be
        // taken for a tag and vanish.
        EXPECT_EQ(text, "2 Empfänger <a@b.de> haben die Mail.");
        // In sorted order the label with Ü comes last, because the comparison goes by character
        // code.
        EXPECT_EQ(labels, (QStringList{"Abbrechen", "Erneut senden", "Überspringen"}));
    }
}

// Counts the paint events a widget receives.
struct PaintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The comparison counts as 1 or 0, so other events leave the total unchanged.
        paints += event->type() == QEvent::Paint;
        // Returning false passes the event on, so the label is still painted.
        return false;
    }
};

TEST_F(StartedProgram, RepaintingAWindowDrawsWhatChangedBeforeReturning)
{
    ui().showWindow(Control::Sending);
    // Works off the paint events caused by showing the window, so that they are not counted below.
    QCoreApplication::processEvents();
    PaintCounter counter;
    ui().widget(Control::Sendlab)->installEventFilter(&counter);

    ui().setText(Control::Sendlab, "Mail wird gesendet ...");
    ui().repaint(Control::Sending);
    // No events are processed between repaint() and this check, so the one paint must have
    // happened inside the call.
    EXPECT_EQ(counter.paints, 1);
    ui().repaint(Control::Sending); // nothing changed, nothing to draw
    EXPECT_EQ(counter.paints, 1);
    ui().repaint(Control::Sendlab);
    // Repainting the label itself draws it even though nothing changed, unlike repainting its
    // window.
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
        // Looked up by its role and not by its label, because the label's wording depends on the
        // language.
        if (QAbstractButton *close = box->button(QMessageBox::Close)) {
            closeText = close->text();
            close->click();
        }
    });
    // The call blocks while the message box is open; the timer above closes it.
    EXPECT_FALSE(VisualStyle::apply(app, "Onyx Grau"));
    EXPECT_EQ(shownText, "Stil 'Onyx Grau' nicht gefunden");
    EXPECT_FALSE(closeText.isEmpty());
    // The style applied at the start of the test must be gone again after the failed one.
    EXPECT_TRUE(app.styleSheet().isEmpty()) << "the default look";
}

} // namespace

// The settings block by mouse: locked at start, "Postello" enables its labels and options,
// "Konfiguration" unlocks the fields, "Konfiguration sichern" writes the file and locks again.
TEST_F(StartedProgram, TheSettingsBlockLocksAndUnlocksByClicks)
{
    // The fields that the configuration button unlocks and saving locks again; the same list is
    // checked in all three states.
    const Control fields[] = {Control::SMTPServer, Control::SMTPPort, Control::edtAccount, Control::edtPassword,
                              Control::cboAuthType, Control::ReplyName, Control::SenderAdr, Control::SenderName};
    for (Control c : fields)
        EXPECT_FALSE(ui().isEnabled(c)) << controlName(c).toStdString();
    EXPECT_FALSE(ui().isEnabled(Control::LabSMT));

    const auto radios = ui().widget(Control::SSLTYP)->findChildren<QRadioButton *>();
    ASSERT_EQ(radios.size(), 2);
    // Choosing the second option is the first of two steps: it enables the labels and sending
    // options but not yet the input fields. It is also the choice that ends up as SSL=1 in the
    // file.
    QTest::mouseClick(radios[1], Qt::LeftButton);
    for (Control c : {Control::LabAnt, Control::LabSMT, Control::LabPor, Control::LabLog, Control::LabUse,
                      Control::LabPas, Control::cboPriority, Control::SendPrioLab, Control::chkReturnReceipt})
        EXPECT_TRUE(ui().isEnabled(c)) << controlName(c).toStdString();
    EXPECT_FALSE(ui().isEnabled(Control::SMTPServer));

    QTest::mouseClick(ui().widget(Control::ConfigBut), Qt::LeftButton);
    for (Control c : fields)
        EXPECT_TRUE(ui().isEnabled(c)) << controlName(c).toStdString();
    EXPECT_TRUE(ui().isEnabled(Control::SConfigBut));

    // The fields are empty with grey hints: what is typed is all they hold.
    auto *server = static_cast<QLineEdit *>(ui().widget(Control::SMTPServer));
    auto *name = static_cast<QLineEdit *>(ui().widget(Control::SenderName));
    // A hint is a placeholder and not part of text(), so typing needs no clearing first and an
    // untouched field is saved empty.
    EXPECT_EQ(name->placeholderText(), "Ihr Name");
    EXPECT_EQ(server->placeholderText(), "z.B. smtp.example.com");
    QTest::keyClicks(name, QStringLiteral("Erika"));
    QTest::keyClicks(server, QStringLiteral("mail.example.org"));
    EXPECT_EQ(name->text(), "Erika");
    // Saving confirms in a box of its own.
    QString confirmation;
    // The confirmation box blocks the click on the save button, so the callback that accepts it
    // has to be waiting beforehand.
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            confirmation = box->text();
            box->accept();
        }
    });
    QTest::mouseClick(ui().widget(Control::SConfigBut), Qt::LeftButton);
    EXPECT_TRUE(confirmation.startsWith("Die Konfiguration ist gespeichert")) << confirmation.toStdString();
    for (Control c : fields)
        EXPECT_FALSE(ui().isEnabled(c)) << controlName(c).toStdString();
    EXPECT_FALSE(ui().isEnabled(Control::SConfigBut));
    // Saving has to update the program's state as well as the file, since both hold the server
    // name.
    EXPECT_EQ(m_program->state().config.smtpSettings.ServerName, "mail.example.org");
    QFile ini(m_dir.filePath(QStringLiteral("Postello.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray bytes = ini.readAll();
    EXPECT_TRUE(bytes.contains("ServerName=mail.example.org"));
    // The line end belongs to the check: it shows that the value stops after "Erika" with nothing
    // of the hint behind it.
    EXPECT_TRUE(bytes.contains("MeinName=Erika\n"));
    EXPECT_TRUE(bytes.contains("ReplyTo=\n")) << "a hint is never stored";
    EXPECT_TRUE(bytes.contains("SSL=1"));
}

// The main window grows with the user's dragging or maximising: the bottom area, the mail
// text and the recipient list take the room, half each in width; the top area keeps its
// controls where they are. It never gets smaller than its design.
TEST_F(StartedProgram, TheWindowGrowsAndTheTextAndTheListGrowWithIt)
{
    QWidget *main = ui().widget(Control::MainForm);
    // Taken from the design table and not from the live widget, so the check also holds if the
    // window did not start at its design size.
    const QRect memoBefore = QRect(designOf(Control::Memo1).x, designOf(Control::Memo1).y, designOf(Control::Memo1).width,
                                   designOf(Control::Memo1).height);
    // Adds 300 to the width and 200 to the height. The memo and the list each take half of the
    // width, 150, and both take the full 200 in height.
    main->resize(1016 + 300, 700 + 200);
    QApplication::processEvents();
    const auto size = [&](Control c) { return ui().widget(c)->size(); };
    EXPECT_EQ(size(Control::Memo1), QSize(404 + 150, 320 + 200));
    EXPECT_EQ(size(Control::Adressen), QSize(577 + 150, 320 + 200));
    EXPECT_EQ(size(Control::Panel1), QSize(1005 + 300, 380 + 200));
    // The panel to the right of the memo moves by the 150 that the memo has gained.
    EXPECT_EQ(ui().widget(Control::Panel4)->x(), 417 + 150);
    EXPECT_EQ(ui().widget(Control::Memo1)->pos(), memoBefore.topLeft());
    for (Control c : {Control::ImportBut, Control::SMTPServer, Control::SenderName, Control::ImageBrit})
        EXPECT_EQ(ui().widget(c)->pos(), QPoint(designOf(c).x, designOf(c).y)) << controlName(c).toStdString();
    // The grid shows more rows; the memo wraps at its new width.
    EXPECT_GT(ui().grid().viewport()->height(), 320);

    // Going back to the design size must give exactly the design sizes again, with no remainder
    // from halving the extra width.
    main->resize(1016, 700);
    QApplication::processEvents();
    EXPECT_EQ(size(Control::Memo1), QSize(404, 320));
    EXPECT_EQ(size(Control::Adressen), QSize(577, 320));
    // On a screen narrower than the design the minimum may be smaller, but not below the free
    // width less 16.
    EXPECT_GE(main->minimumWidth(), std::min(1016, main->screen()->availableGeometry().width() - 16));
}

// The placement on a screen: the design size when the screen's free area holds it with the
// frame, else as much as fits; always centred with the whole frame, title bar first, inside.
TEST(WindowFit, TheWindowAndItsTitleBarStayOnTheScreen)
{
    struct Case
    {
        const char *name;
        QRect available;
        QSize client;
    };
    // Left 4, top 30, right 4, bottom 4: the frame takes 8 pixels of the width and 34 of the
    // height.
    const QMargins frame(4, 30, 4, 4);
    // In the 150 % case the width fits, as 1016 + 8 is below 1280, but the height is cut to 720 -
    // 34 = 686. At 200 % both are cut, to 960 - 8 = 952 and 540 - 34 = 506. The last case has a
    // negative origin, so a placement that assumes 0,0 would fail there.
    const Case cases[] = {
        {"100 % on 1920x1080", QRect(0, 0, 1920, 1040), QSize(1016, 700)},
        {"150 % on 1920x1080", QRect(0, 0, 1280, 720), QSize(1016, 686)},
        {"200 % on 1920x1080", QRect(0, 0, 960, 540), QSize(952, 506)},
        {"second screen left of the first", QRect(-1280, 20, 1280, 1004), QSize(1016, 700)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const WindowPlacement place = placeOnScreen(QSize(1016, 700), c.available, frame);
        EXPECT_EQ(place.client.size(), c.client);
        // The minimum shrinks together with the window; keeping the design size as minimum would
        // push it off a small screen again.
        EXPECT_EQ(place.minimumSize, c.client);
        EXPECT_TRUE(c.available.contains(place.client.marginsAdded(frame))) << "frame inside the free area";
        const QRect outer = place.client.marginsAdded(frame);
        // The margins to the left and right may differ by one pixel, because an odd remainder
        // cannot be halved. On the second screen 1280 - 1024 leaves 128 on each side.
        EXPECT_LE(std::abs((outer.left() - c.available.left()) - (c.available.right() - outer.right())), 1) << "centred";
    }
}

// A button with the focus looks clearly different: its frame's colour changes by far more than
// a shade.
TEST_F(StartedProgram, AButtonWithTheFocusIsSeenAtAGlance)
{
    QWidget *main = ui().widget(Control::MainForm);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QWidget *button = ui().widget(Control::ConfigBut);
    ui().widget(Control::edtSubject)->setFocus();
    QApplication::processEvents();
    const QImage without = button->grab().toImage();
    button->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(button->hasFocus());
    const QImage with = button->grab().toImage();
    const QColor a = without.pixelColor(1, without.height() / 2);
    const QColor b = with.pixelColor(1, with.height() / 2);
    const int distance = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    EXPECT_GT(distance, 200) << a.name().toStdString() << " without, " << b.name().toStdString() << " with the focus";
}

// Tab goes through the controls in the order they are seen: the left column top down, then
// the middle column, then the settings block, then the mail text and the list.
TEST_F(StartedProgram, TabFollowsTheVisibleOrder)
{
    QTest::mouseClick(ui().widget(Control::SSLTYP)->findChildren<QRadioButton *>().at(1), Qt::LeftButton);
    QTest::mouseClick(ui().widget(Control::ConfigBut), Qt::LeftButton);
    ui().widget(Control::MainForm)->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui().widget(Control::MainForm)));
    ui().widget(Control::edtSubject)->setFocus();
    QApplication::processEvents();
    // The control a focused widget belongs to (a radio button to its group).
    const auto nameOf = [&](QWidget *w) -> QString {
        for (QWidget *p = w; p; p = p->parentWidget()) {
            for (int i = 0; i < ControlCount; ++i) {
                const Control c = static_cast<Control>(i);
                if (ui().widget(c) == p)
                    return controlName(c);
            }
        }
        return w ? w->objectName() : QString();
    };
    QStringList visited;
    for (int i = 0; i < 40; ++i) {
        const QString name = nameOf(QApplication::focusWidget());
        if (!visited.isEmpty() && name == visited.constFirst())
            break;
        if (visited.isEmpty() || visited.constLast() != name)
            visited << name;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // Neighbours in the settings block's rows and the two-column mailer choice keep their order.
    // The read-only fields (the attachments shown, the current recipient) are no stops.
    const QStringList expected = {"edtSubject", "cboPriority", "VonEd", "BisED", "chkReturnReceipt", "Pause",
                                  "SelectBut", "AnredeWahl", "ConfigBut", "SConfigBut",
                                  "SenderName", "SenderAdr", "SSLTYP", "ReplyName", "SMTPServer", "SMTPPort",
                                  "cboAuthType", "edtAccount", "edtPassword", "Memo1", "Adressen"};
    QStringList seen = visited;
    seen.removeDuplicates();
    // Controls another helper may add to the settings block are left out of the comparison.
    QStringList known;
    for (const QString &n : seen) {
        if (expected.contains(n))
            known << n;
    }
    EXPECT_EQ(known.join(' ').toStdString(), expected.join(' ').toStdString()) << visited.join(' ').toStdString();
    EXPECT_FALSE(visited.contains(QStringLiteral("FName")) || visited.contains(QStringLiteral("edtTo")))
        << visited.join(' ').toStdString();
}

// The error window and the preview open over the main window, wherever it stands, and whole
// on its screen (they used to open at a fixed place of the screen, away from a centred window).
TEST_F(StartedProgram, TheSmallWindowsOpenOverTheMainWindowOnItsScreen)
{
    QWidget *main = ui().widget(Control::MainForm);
    const QRect area = main->screen()->availableGeometry();
    // The second position differs from the screen's corner, so a small window opening at a fixed
    // place would be noticed.
    for (const QPoint mainAt : {area.topLeft(), area.topLeft() + QPoint(200, 150)}) {
        main->move(mainAt);
        QApplication::processEvents();
        for (Control window : {Control::FehlForm, Control::Vorschau}) {
            SCOPED_TRACE(controlName(window).toStdString());
            QWidget *w = ui().widget(window);
            // Hidden first, so that showWindow has to place it again for the main window's new
            // position.
            w->hide();
            ui().showWindow(window);
            QApplication::processEvents();
            // The preview is as large as the test's screen allows beside a moved main window.
            if (window == Control::FehlForm) {
                EXPECT_TRUE(main->frameGeometry().contains(w->pos())) << "opens over the main window";
            }
            // Uses the frame's size and not just the content's, so the title bar and borders must
            // lie on the screen too.
            EXPECT_TRUE(area.contains(QRect(w->pos(), w->frameGeometry().size())))
                << "whole on the screen: " << w->pos().x() << "," << w->pos().y() << " " << w->frameGeometry().width()
                << "x" << w->frameGeometry().height() << " in " << area.width() << "x" << area.height() << " main at "
                << main->pos().x() << "," << main->pos().y();
        }
    }
}

// Escape closes the preview and the error window, as it closes a dialog.
TEST_F(StartedProgram, EscapeClosesThePreviewAndTheErrorWindow)
{
    for (Control window : {Control::Vorschau, Control::FehlForm}) {
        SCOPED_TRACE(controlName(window).toStdString());
        ui().showWindow(window);
        QWidget *w = ui().widget(window);
        w->activateWindow();
        QApplication::processEvents();
        // A key goes to the widget with the focus, as from a real keyboard, so Escape has to work
        // even when a field inside the window holds the focus. Without such a field the window
        // gets it directly.
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(ui().isVisible(window));
    }
}

// The file dialogs open in the user's documents folder, then where each chose its last file,
// also after a restart (kept in the settings file); each kind of dialog keeps its own folder.
TEST_F(StartedProgram, FileDialogsStartInTheDocumentsAndRememberTheirFolder)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString lists = m_dir.filePath(QStringLiteral("Listen"));
    ASSERT_TRUE(QDir().mkpath(lists));
    // The file has to exist because the dialog is accepted with it selected, and a dialog for
    // opening files refuses a missing one.
    QFile list(lists + QStringLiteral("/liste.csv"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.close();

    // Runs one dialog and returns the folder it opened in. With a file to choose it accepts the
    // dialog, with an empty string it cancels.
    const auto runDialog = [&](Dialog d, const QString &choose) {
        QString openedIn;
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                // Cleaned so that the comparison does not depend on how the path is written.
                openedIn = QDir::cleanPath(dialog->directory().absolutePath());
                if (choose.isEmpty()) {
                    dialog->reject();
                } else {
                    dialog->selectFile(choose);
                    // accept() is protected in QFileDialog, so it is invoked by name as a slot.
                    QMetaObject::invokeMethod(dialog, "accept");
                }
            }
        });
        (void)ui().runOpenDialog(d);
        return openedIn;
    };
    // If the documents folder does not exist on this system, the home folder is the expected
    // start.
    const QString expectedStart = QDir::cleanPath(QFileInfo(documents).isDir() ? documents : QDir::homePath());
    EXPECT_EQ(runDialog(Dialog::OpenDialog1, list.fileName()), expectedStart);
    // The file chosen in the previous run moves the start to its folder.
    EXPECT_EQ(runDialog(Dialog::OpenDialog1, {}), QDir::cleanPath(lists));
    EXPECT_EQ(runDialog(Dialog::OpenDialog3, {}), expectedStart) << "each dialog keeps its own folder";

    // The first program is gone before the second is built on the same folder, so a remembered
    // folder can only come from the settings file.
    m_program.reset();
    m_program = std::make_unique<PostelloProgram>(guiTestApp(), VisualStyle::ProgramStyle, pathsIn(m_dir.path()));
    EXPECT_EQ(runDialog(Dialog::OpenDialog1, {}), QDir::cleanPath(lists)) << "kept in the settings file";
}

// The grid's context menu in the real window: a right click on a recipient row offers
// "Vorschau", which opens the preview of that row; the left button still sorts.
TEST_F(StartedProgram, ARightClickOnARowOffersThePreview)
{
    const char *const rows[][3] = {{"Herr", "Jürgen", "Müller"}, {"Frau", "Änne", "Schröder"}, {"Frau", "Anna", "Berger"}};
    for (int r = 1; r <= 3; ++r)
        putRecipient(ui(), m_program->state().recipients, r,
                     recipientOf(QString::fromUtf8(rows[r - 1][0]), {}, QString::fromUtf8(rows[r - 1][1]),
                                 QString::fromUtf8(rows[r - 1][2]), QStringLiteral("r%1@example.org").arg(r)));
    m_program->state().recipients.RecipientCount = 3;
    typeInto(ui().widget(Control::edtSubject), QStringLiteral("Für {{Vorname}} {{Name}}"));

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

    // The preview, a test mail, and the row's address onto the suppression list.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Vorschau"), QStringLiteral("Testmail an mich"),
                                    QStringLiteral("Adresse auf die Sperrliste setzen")}));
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
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Preview"), QStringLiteral("Test mail to me"),
                                    QStringLiteral("Put the address on the suppression list")}));
    int x = 0;
    for (int c = 0; c < 4; ++c)
        x += ui().colWidth(c) + 1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(x + 20, ui().rowHeight(0) / 2));
    EXPECT_EQ(ui().cell(4, 1), QStringLiteral("Berger"));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

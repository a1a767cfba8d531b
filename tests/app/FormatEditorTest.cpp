// The window's mailing dialogs: the formatting editor's document as the mail carries it (the
// mail's own simple HTML, not the editor's), the attachments dialog, and the main form's two
// buttons that open them.
#include "support/GuiTestApp.h"

#include "app/MailTextInputs.h"
#include "app/ProgramState.h"
#include "app/TMainForm.h"
#include "app/gui/FormatEditor.h"
#include "app/gui/MailingDialog.h"
#include "sending/compose/MergeFields.h"
#include "window/HeadlessWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDateTimeEdit>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QMenu>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QTimer>
#include <QToolBar>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QString body(const QString &html)
{
    const qsizetype from = html.indexOf(QStringLiteral(";\">\n")) + 4;
    return html.mid(from, html.indexOf(QStringLiteral("</body>")) - from);
}

TEST(FormatEditorTest, TheEditorsDocumentBecomesTheMailsSimpleHtml)
{
    guiTestApp();
    QTextDocument document;
    document.setHtml(QStringLiteral(
        "<h2 style=\"color:#123456\">Einladung</h2>"
        "<p style=\"margin:4px\"><span style=\"font-family:Courier; font-size:20pt\">Hallo</span> <b>fett</b>, "
        "<i>schräg</i>, <u>unten</u>, <a href=\"https://example.org/\">Link</a><br>zweite Zeile</p>"
        "<ul><li>eins</li><li>zwei<ol><li>a</li></ol></li></ul><p><img src=\"file:///tmp/bilder/logo.png\"></p>"));

    const QString html = FormattedHtml(FormattedFromDocument(document), {}, [](const QString &path) { return path; });

    EXPECT_EQ(body(html),
              "<h2>Einladung</h2>\n<p>Hallo <b>fett</b>, <i>schräg</i>, <u>unten</u>, "
              "<a href=\"https://example.org/\">Link</a><br>zweite Zeile</p>\n"
              "<ul>\n<li>eins</li>\n<li>zwei<ol>\n<li>a</li></ol>\n</li></ul>\n"
              "<p><img src=\"/tmp/bilder/logo.png\" alt=\"logo.png\" style=\"max-width:100%\"></p>\n");
    EXPECT_FALSE(html.contains(QStringLiteral("Courier")) || html.contains(QStringLiteral("qt-")));
}

// Drives the modal dialog that opens next: `act` gets it, then it is accepted.
void whenDialogOpens(const std::function<void(QDialog &)> &act)
{
    QTimer::singleShot(0, [act] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible()) {
                act(*dialog);
                dialog->accept();
                return;
            }
        }
        ADD_FAILURE() << "no dialog";
    });
}

// The dialog sets when the mailing may send: a start, sending hours and going on by itself;
// hours that are none keep the dialog open, marked, until they are mended.
TEST(MailingDialogTest, SetsTheStartTheHoursAndGoingOnByItself)
{
    bool keptOpen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QCheckBox *>(QStringLiteral("hasStart"))->setChecked(true);
        dialog->findChild<QDateTimeEdit *>(QStringLiteral("start"))->setDateTime(QDateTime(QDate(2027, 3, 5), QTime(20, 0)));
        auto *hours = dialog->findChild<QLineEdit *>(QStringLiteral("hours"));
        hours->setText(QStringLiteral("Mo-Fr 8 bis 18"));
        dialog->findChild<QCheckBox *>(QStringLiteral("goOn"))->setChecked(true);
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        buttons->button(QDialogButtonBox::Ok)->click();
        keptOpen = dialog->isVisible() && hours->toolTip().contains(QStringLiteral("keine Versandzeiten"));
        hours->setText(QStringLiteral("Mo-Fr 8-18"));
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    const std::optional<Mailing> chosen = RunMailingDialog(nullptr, Language::German, Mailing{});
    EXPECT_TRUE(keptOpen);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->schedule.start, QDateTime(QDate(2027, 3, 5), QTime(20, 0)));
    ASSERT_TRUE(chosen->schedule.hours.has_value());
    EXPECT_EQ(chosen->schedule.hours->text(), QStringLiteral("Mon-Fri 08:00-18:00"));
    EXPECT_TRUE(chosen->schedule.goOn);

    // Opened again, it shows them; unticked, the start goes.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChild<QLineEdit *>(QStringLiteral("hours"))->text(), QStringLiteral("Mon-Fri 08:00-18:00"));
        dialog->findChild<QCheckBox *>(QStringLiteral("hasStart"))->setChecked(false);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    const std::optional<Mailing> again = RunMailingDialog(nullptr, Language::German, *chosen);
    ASSERT_TRUE(again.has_value());
    EXPECT_FALSE(again->schedule.start.isValid());
    EXPECT_EQ(again->schedule.hours, chosen->schedule.hours);
}

TEST(MailingDialogTest, ListsEveryAttachmentWithTheTotalAndTakesTheCopies)
{
    guiTestApp();
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.pdf"));
    const QString b = dir.filePath(QStringLiteral("b.pdf"));
    for (const QString &path : {a, b}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1024 * 1024, 'x'));
    }
    QString total;
    QString limit;
    whenDialogOpens([&](QDialog &dialog) {
        total = dialog.findChild<QLabel *>(QStringLiteral("total"))->text();
        limit = dialog.findChild<QDoubleSpinBox *>(QStringLiteral("sizeLimit"))->text();
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("attachments"));
        list->setCurrentRow(0);
        dialog.findChild<QPushButton *>(QStringLiteral("remove"))->click();
        dialog.findChild<QLineEdit *>(QStringLiteral("bcc"))->setText(QStringLiteral("archiv@example.org"));
    });
    Mailing current;
    current.attachments = {a, b};
    current.cc = QStringLiteral("{{Vorstand}}");
    current.sizeLimit = 20 << 20;
    const std::optional<Mailing> chosen = RunMailingDialog(nullptr, Language::German, current);

    EXPECT_EQ(total, QStringLiteral("2 Datei(en), zusammen 2,0 MB"));
    EXPECT_EQ(limit, QStringLiteral("20,0"));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->attachments, QStringList{b});
    EXPECT_EQ(chosen->cc, QStringLiteral("{{Vorstand}}"));
    EXPECT_EQ(chosen->bcc, QStringLiteral("archiv@example.org"));
    EXPECT_EQ(chosen->sizeLimit, 20 << 20);
}

// A path with fields is typed and added as it is (each row's file is looked at before the
// first mail); an entry is edited through its button; a missing file without fields is
// marked; a path typed and not yet added is taken with OK; the dialog speaks English too.
TEST(MailingDialogTest, TakesTypedPathsWithFieldsAndEditsEntriesVisibly)
{
    guiTestApp();
    QTemporaryDir dir;
    const QString programme = dir.filePath(QStringLiteral("Programm.pdf"));
    {
        QFile f(programme);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1");
    }
    const QString card = dir.filePath(QStringLiteral("Karte-{{Nr}}.txt"));
    const QString gone = dir.filePath(QStringLiteral("weg.pdf"));
    QStringList shown;
    QString editButton;
    whenDialogOpens([&](QDialog &dialog) {
        auto *path = dialog.findChild<QLineEdit *>(QStringLiteral("path"));
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("attachments"));
        editButton = dialog.findChild<QPushButton *>(QStringLiteral("edit"))->text();
        QTest::keyClicks(path, card);
        QTest::keyClick(path, Qt::Key_Return); // adds, does not close the dialog
        EXPECT_TRUE(dialog.isVisible()) << "Enter in the path field closed the dialog";
        path->setText(gone);
        dialog.findChild<QPushButton *>(QStringLiteral("add"))->click();
        // The first entry edited through the button, as the person sees it.
        list->setCurrentRow(0);
        dialog.findChild<QPushButton *>(QStringLiteral("edit"))->click();
        EXPECT_NE(list->viewport()->findChild<QLineEdit *>(), nullptr) << "the entry is not open for editing";
        EXPECT_EQ(list->currentItem()->text(), dir.filePath(QStringLiteral("alt.pdf"))) << "edited without its note";
        // What the person's edit commits: the entry's new text.
        list->currentItem()->setText(programme);
        for (int i = 0; i < list->count(); ++i)
            shown.append(list->item(i)->text());
        path->setText(QStringLiteral("/p/{{Anhang}}"));
    });
    Mailing current;
    current.attachments = {dir.filePath(QStringLiteral("alt.pdf"))};
    const std::optional<Mailing> chosen = RunMailingDialog(nullptr, Language::English, current);

    EXPECT_EQ(editButton, QStringLiteral("Edit"));
    EXPECT_EQ(shown, (QStringList{programme, card, gone + QStringLiteral(" (file missing)")}));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->attachments, (QStringList{programme, card, gone, QStringLiteral("/p/{{Anhang}}")}));
}

// The main window shows how many attachments and copies the mailing has, in its language.
TEST(MailingDialogTest, TheSummaryCountsAttachmentsAndCopies)
{
    Mailing m;
    EXPECT_EQ(attachmentSummary(m, Language::German), QString());
    m.attachments = {QStringLiteral("/p/a.pdf")};
    EXPECT_EQ(attachmentSummary(m, Language::German), QStringLiteral("/p/a.pdf"));
    m.attachments.append(QStringLiteral("/p/{{Nr}}.pdf"));
    m.attachments.append(QStringLiteral("/p/c.pdf"));
    m.cc = QStringLiteral("a@example.org, {{Kopie}}");
    m.bcc = QStringLiteral("archiv@example.org");
    EXPECT_EQ(attachmentSummary(m, Language::German), QStringLiteral("/p/a.pdf (+2 weitere); Kopien: Cc 2, Bcc 1"));
    EXPECT_EQ(attachmentSummary(m, Language::English), QStringLiteral("/p/a.pdf (+2 more); copies: Cc 2, Bcc 1"));
}

// The editor at the size it opens with: every tool shows, none behind the tool bar's extension.
TEST(FormatEditorTest, EveryToolShowsAtTheStartingSize)
{
    guiTestApp();
    for (Language language : {Language::German, Language::English}) {
        QStringList hidden;
        int tools = 0;
        whenDialogOpens([&](QDialog &dialog) {
            auto *bar = dialog.findChild<QToolBar *>();
            ASSERT_NE(bar, nullptr);
            for (QAction *action : bar->actions()) {
                ++tools;
                QWidget *button = bar->widgetForAction(action);
                if (!button || !button->isVisible())
                    hidden.append(action->text());
            }
        });
        (void)RunFormatEditor(nullptr, language, std::nullopt, QStringLiteral("Text"));
        EXPECT_EQ(tools, 12); // the ten tools, "Feld einfügen" and "Bedingung einfügen"
        EXPECT_TRUE(hidden.isEmpty()) << hidden.join(QStringLiteral(", ")).toStdString();
    }
}

// A plain text opens with its paragraphs, the lines inside one kept together ("Viele Grüße" /
// "Anna Weber"); a round trip through the editor adds nothing, lists and headings included.
TEST(FormatEditorTest, KeepsLineBreaksInsideAParagraphAndARoundTripAddsNothing)
{
    guiTestApp();
    std::optional<FormattedSource> first;
    whenDialogOpens([](QDialog &) {});
    first = RunFormatEditor(nullptr, Language::German, std::nullopt,
                            QStringLiteral("Liebe Freunde,\n\nwir laden ein.\n\nViele Grüße\nAnna Weber"));
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->text.contains(QStringLiteral("<p>Viele Grüße<br>Anna Weber</p>"))) << first->text.toStdString();
    EXPECT_EQ(first->text.count(QStringLiteral("<p>")), 3) << first->text.toStdString();

    const FormattedSource rich{FormattedSource::Kind::Html,
                               QStringLiteral("<h2>Einladung</h2><p>Hallo <b>fett</b><br>zweite Zeile</p>"
                                              "<ul><li>eins</li><li>zwei</li></ul><ol><li>a</li><li>b</li></ol>"
                                              "<p>Viele Grüße<br>Anna</p>"),
                               QStringLiteral("/tmp")};
    whenDialogOpens([](QDialog &) {});
    const std::optional<FormattedSource> once = RunFormatEditor(nullptr, Language::German, rich, QString());
    ASSERT_TRUE(once.has_value());
    whenDialogOpens([](QDialog &) {});
    const std::optional<FormattedSource> twice = RunFormatEditor(nullptr, Language::German, once, QString());
    ASSERT_TRUE(twice.has_value());
    EXPECT_EQ(twice->text, once->text);
    EXPECT_EQ(FormattedPlainLines(ReadFormatted(*once), {}), FormattedPlainLines(ReadFormatted(rich), {}));
}

// "Link" with nothing selected asks for the link's text and its address and puts the link in.
TEST(FormatEditorTest, ALinkWithNothingSelectedAsksForItsText)
{
    guiTestApp();
    whenDialogOpens([](QDialog &dialog) {
        auto *edit = dialog.findChild<QTextEdit *>(QStringLiteral("editor"));
        QTextCursor end = edit->textCursor();
        end.movePosition(QTextCursor::End);
        edit->setTextCursor(end);
        QTimer::singleShot(0, [] {
            auto *link = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(link, nullptr);
            link->findChild<QLineEdit *>(QStringLiteral("linkText"))->setText(QStringLiteral("zur Anmeldung"));
            link->findChild<QLineEdit *>(QStringLiteral("linkAddress"))->setText(QStringLiteral("https://example.org/a"));
            link->accept();
        });
        dialog.findChild<QAction *>(QStringLiteral("link"))->trigger();
    });
    const std::optional<FormattedSource> edited = RunFormatEditor(nullptr, Language::German, std::nullopt,
                                                                  QStringLiteral("Hier geht es "));
    ASSERT_TRUE(edited.has_value());
    EXPECT_TRUE(edited->text.contains(QStringLiteral("<a href=\"https://example.org/a\">zur Anmeldung</a>")))
        << edited->text.toStdString();
}

// Escape with edits asks first; keeping on editing leaves the dialog open, discarding closes it.
TEST(FormatEditorTest, EscapeAsksBeforeItThrowsEditsAway)
{
    guiTestApp();
    QStringList asked;
    bool stillOpenAfterKeep = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *edit = dialog->findChild<QTextEdit *>(QStringLiteral("editor"));
        QTest::keyClicks(edit, QStringLiteral("neu"));
        const auto answer = [&](bool discard) {
            QTimer::singleShot(0, [&, discard] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr) << "Escape did not ask";
                asked.append(box->text());
                for (QAbstractButton *b : box->buttons()) {
                    if ((b->text() == QStringLiteral("Verwerfen")) == discard)
                        b->click();
                }
            });
        };
        answer(false);
        QTest::keyClick(dialog, Qt::Key_Escape);
        stillOpenAfterKeep = dialog->isVisible();
        answer(true);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    const std::optional<FormattedSource> edited = RunFormatEditor(nullptr, Language::German, std::nullopt,
                                                                  QStringLiteral("alt"));
    EXPECT_FALSE(edited.has_value());
    EXPECT_TRUE(stillOpenAfterKeep);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Die Änderungen am Text verwerfen?"),
                                  QStringLiteral("Die Änderungen am Text verwerfen?")}));
}

// The buttons hand the dialogs the mailing as it is and take back what they answer: `FName`
// shows the attachments and copies, a formatted text shows its plain form in the memo.
TEST(MailingDialogTest, TheButtonsOfTheMainWindowOpenTheDialogs)
{
    HeadlessWindow ui;
    ProgramState st;
    TMainForm form(ui, st, {}, {});
    ui.setEventSink(&form);
    ui.type(Control::FName, QStringLiteral("/p/alt.pdf"));
    Mailing shown;
    form.setMailingDialogs(
        [&](const Mailing &current) {
            shown = current;
            Mailing chosen = current;
            chosen.attachments = {QStringLiteral("/p/neu.pdf"), QStringLiteral("/p/{{Nr}}.pdf")};
            chosen.cc = QStringLiteral("a@example.org");
            chosen.sizeLimit = 1 << 20;
            return chosen;
        },
        [](const std::optional<FormattedSource> &, const QString &plain) {
            return FormattedSource{FormattedSource::Kind::Html, QStringLiteral("<p><b>") + plain.toHtmlEscaped() + QStringLiteral("</b></p>"),
                                   QStringLiteral("/p")};
        });

    form.controlEvent(Control::AnhaengeBut, UserEvent::Click);
    EXPECT_EQ(shown.attachments, QStringList{QStringLiteral("/p/alt.pdf")});
    // The main window tells how many attachments and copies there are.
    EXPECT_EQ(ui.text(Control::FName), QStringLiteral("/p/neu.pdf (+1 weitere); Kopien: Cc 1"));
    EXPECT_EQ(st.mailing.attachments, (QStringList{QStringLiteral("/p/neu.pdf"), QStringLiteral("/p/{{Nr}}.pdf")}));
    EXPECT_EQ(st.mailing.cc, QStringLiteral("a@example.org"));

    form.controlEvent(Control::Memo1, UserEvent::Click);
    ui.type(Control::Memo1, QStringLiteral("Hallo <Welt>"));
    form.controlEvent(Control::FormatBut, UserEvent::Click);
    ASSERT_TRUE(st.mailing.formatted.has_value());
    EXPECT_EQ(st.mailing.formatted->text, QStringLiteral("<p><b>Hallo &lt;Welt&gt;</b></p>"));
    EXPECT_EQ(ui.memoText(Control::Memo1), QStringLiteral("Hallo <Welt>"));
}

} // namespace

namespace {

// The pictures picked in the editor stay picked while the text shows them; a picture that the
// loaded text only names does not become one picked by passing through the editor.
TEST(FormatEditorTest, KeepsThePickedPicturesAndPicksNoOther)
{
    guiTestApp();
    const FormattedSource current{FormattedSource::Kind::Html,
                                  QStringLiteral("<p>Hallo</p><p><img src=\"file:///tmp/bilder/logo.png\"></p>"
                                                 "<p><img src=\"file:///home/anna/.ssh/id_test\"></p>"),
                                  QStringLiteral("/tmp/mail"),
                                  {QStringLiteral("/tmp/bilder/logo.png"), QStringLiteral("/tmp/bilder/entfernt.png")}};
    whenDialogOpens([](QDialog &) {});
    const std::optional<FormattedSource> edited = RunFormatEditor(nullptr, Language::German, current, {});
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->folder, QStringLiteral("/tmp/mail"));
    EXPECT_EQ(edited->pictures, QStringList{QStringLiteral("/tmp/bilder/logo.png")});
}

} // namespace

namespace {

// The editor's menus put a field at the cursor and a condition around the selected text, in
// the interface's language, the list's own columns among the fields; the text they make is
// one the run accepts.
TEST(FormatEditorTest, InsertsFieldsAndConditionsSoNoOneMustKnowTheirSyntax)
{
    guiTestApp();
    struct Case
    {
        Language language;
        const char *field;     // the menu entry of the field menu
        const char *condition; // ... of the condition menu
        const char *expected;  // the edited text
    };
    const Case cases[] = {
        {Language::German, "Vorname", "Frau, sonst Herr", "{{#wenn Frau}}Hallo{{#sonst}}{{/wenn}} {{Vorname}}"},
        {Language::English, "FirstName", "Woman, else man", "{{#if Mrs}}Hallo{{#else}}{{/if}} {{FirstName}}"},
        {Language::German, "Firma", "Firma nicht leer", "{{#wenn Firma}}Hallo{{/wenn}} {{Firma}}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        whenDialogOpens([&c](QDialog &dialog) {
            auto *edit = dialog.findChild<QTextEdit *>(QStringLiteral("editor"));
            ASSERT_TRUE(edit);
            const auto choose = [&dialog](const char *button, const char *entry) {
                auto *tool = dialog.findChild<QToolButton *>(QString::fromLatin1(button));
                ASSERT_TRUE(tool && tool->menu());
                for (QAction *a : tool->menu()->actions()) {
                    if (a->text() == QString::fromUtf8(entry)) {
                        a->trigger();
                        return;
                    }
                }
                ADD_FAILURE() << "no entry " << entry;
            };
            QTextCursor cursor = edit->textCursor();
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(QStringLiteral(" "));
            edit->setTextCursor(cursor);
            choose("insertField", c.field);
            cursor = edit->textCursor();
            cursor.setPosition(0);
            cursor.setPosition(5, QTextCursor::KeepAnchor); // "Hallo"
            edit->setTextCursor(cursor);
            choose("insertCondition", c.condition);
        });
        const std::optional<FormattedSource> edited =
            RunFormatEditor(nullptr, c.language, std::nullopt, QStringLiteral("Hallo"), {QStringLiteral("Firma")});
        ASSERT_TRUE(edited);
        const FormattedText text = ReadFormatted(*edited);
        const QStringList lines = FormattedPlainLines(text, {});
        EXPECT_EQ(lines, QStringList{QString::fromUtf8(c.expected)});
        const auto parsed = MergeTemplate::parse(lines.value(0), {QStringLiteral("Firma")});
        EXPECT_TRUE(std::holds_alternative<MergeTemplate>(parsed));
    }
}

} // namespace

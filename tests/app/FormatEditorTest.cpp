// The window's mailing dialogs: the formatting editor's document as the mail carries it (the
// mail's own simple HTML, not the editor's), the attachments dialog, and the main form's two
// buttons that open them.
#include "support/GuiTestApp.h"

#include "app/MailTextInputs.h"
#include "app/ProgramState.h"
#include "app/TMainForm.h"
#include "app/gui/FormatEditor.h"
#include "app/gui/MailingDialog.h"
#include "window/HeadlessWindow.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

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
    whenDialogOpens([&](QDialog &dialog) {
        total = dialog.findChild<QLabel *>(QStringLiteral("total"))->text();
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

    EXPECT_EQ(total, QStringLiteral("2 Datei(en), zusammen 2.0 MB"));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->attachments, QStringList{b});
    EXPECT_EQ(chosen->cc, QStringLiteral("{{Vorstand}}"));
    EXPECT_EQ(chosen->bcc, QStringLiteral("archiv@example.org"));
    EXPECT_EQ(chosen->sizeLimit, 20 << 20);
}

// The buttons hand the dialogs the mailing as it is and take back what they answer: the
// first attachment stays `FName`, a formatted text shows its plain form in the memo.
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
    EXPECT_EQ(ui.text(Control::FName), QStringLiteral("/p/neu.pdf"));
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

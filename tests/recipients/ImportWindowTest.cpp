// One import through the real windows, offscreen: the button, the file dialog, the grid
// widget and the error window.
#include "support/GuiTestApp.h"
#include "app/gui/ColumnDialog.h"
#include "app/gui/PostelloProgram.h"
#include "support/ProgramHarness.h"
#include "recipients/RecipientTypes.h"

#include <QComboBox>
#include <QTableWidget>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {
TEST(ImportThroughTheWindow, ButtonDialogGridAndErrorWindow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(POSTELLO_TEST_DATA "/recipients/Vornamen.csv"), dir.filePath("Vornamen.csv")));
    PostelloProgram program(guiTestApp(), VisualStyle::ProgramStyle, pathsIn(dir.path()));
    program.show();
    QtWindow &ui = program.window();

    // Answers the file dialog with the fixture; any message box is noted and closed.
    QStringList boxes;
    QTimer answer;
    int tries = 0;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            // Typed into the file name field as a user would; selectFile() depends on the
            // dialog having read the file's folder already.
            const QString path = QStringLiteral(POSTELLO_TEST_DATA "/recipients/standard.csv");
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            else
                dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept(); // QFileDialog hides accept()
            // A dialog that does not close is tried again, and cancelled in the end: a test
            // may fail, but never hang.
            if (dialog->isVisible() && ++tries > 500)
                dialog->reject();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->text();
            box->accept();
        }
    });
    answer.start(10);
    QTest::mouseClick(ui.widget(Control::ImportBut), Qt::LeftButton);
    answer.stop();

    EXPECT_EQ(boxes, QStringList());
    EXPECT_EQ(program.state().recipients.RecipientCount, 7);
    EXPECT_EQ(ui.rowCount(), 8);
    const QStringList first = {"1", "Herr", "Dr.", "Hans", "Meier", "hans.meier@example.de", "Hans Meier"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(ui.cell(c, 1), first[c]);
    EXPECT_EQ(ui.cell(RecipientColumn::LastName, 5), " von Berg");
    EXPECT_EQ(ui.text(Control::VonEd), "1");
    EXPECT_EQ(ui.text(Control::BisED), "7");
    EXPECT_TRUE(ui.isEnabled(Control::SendBut));
    EXPECT_TRUE(ui.isVisible(Control::FehlForm));
    EXPECT_EQ(ui.memoText(Control::FehlForm_Memo1),
              QStringLiteral("hans.meier@example.org – kein Vorname erkennbar\r\n"
                             "Das E-Mail-Feld von Zeile 7 enthält keine gültige Mailadresse (\"E-Mail\")."));
    EXPECT_EQ(ui.progressPosition(Control::Gauge), 0);
}

// Imports `path` through the button and the file dialog; `column` handles the column dialog
// when it comes. Message boxes are noted in `boxes` and closed.
void importThroughTheWindow(QtWindow &ui, const QString &path, const std::function<void(ColumnDialog &)> &column,
                            QStringList &boxes, const std::function<void(QMessageBox &)> &onBox = {})
{
    QTimer answer;
    int tries = 0;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            else
                dialog->selectFile(path);
            static_cast<QDialog *>(dialog)->accept();
            if (dialog->isVisible() && ++tries > 500)
                dialog->reject();
        } else if (auto *columns = qobject_cast<ColumnDialog *>(modal)) {
            column(*columns);
            if (columns->isVisible())
                columns->reject();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            boxes << box->text();
            if (onBox)
                onBox(*box);
            if (box->isVisible())
                box->accept();
        }
    });
    answer.start(10);
    QTest::mouseClick(ui.widget(Control::ImportBut), Qt::LeftButton);
    answer.stop();
}

// The question about duplicate rows has two answers; "Alle behalten" keeps them, and the
// error window lists them under the rows whose mail would fail for their address.
TEST(ImportThroughTheWindow, DuplicatesAreAskedAboutWithTwoAnswers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(POSTELLO_TEST_DATA "/recipients/Vornamen.csv"), dir.filePath("Vornamen.csv")));
    PostelloProgram program(guiTestApp(), VisualStyle::ProgramStyle, pathsIn(dir.path()));
    program.show();
    QtWindow &ui = program.window();
    QStringList boxes;
    QStringList buttons;
    importThroughTheWindow(
        ui, QStringLiteral(POSTELLO_TEST_DATA "/recipients/google-multi-values-and-duplicates.csv"),
        [](ColumnDialog &d) { d.accept(); }, boxes,
        [&](QMessageBox &box) {
            for (QAbstractButton *b : box.buttons())
                buttons << b->text();
            for (QAbstractButton *b : box.buttons()) {
                if (b->text() == QStringLiteral("Alle behalten"))
                    b->click();
            }
        });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("2 Zeile(n) der Liste wiederholen")));
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"Alle behalten", "Doppelte weglassen"}));
    EXPECT_EQ(program.state().recipients.RecipientCount, 8);
    EXPECT_TRUE(ui.isVisible(Control::FehlForm));
    EXPECT_EQ(ui.memoText(Control::FehlForm_Memo1).split(QStringLiteral("\r\n")).size(), 4);

    // Escape closes the question as its first answer: the duplicates are left out.
    boxes.clear();
    importThroughTheWindow(
        ui, QStringLiteral(POSTELLO_TEST_DATA "/recipients/google-multi-values-and-duplicates.csv"),
        [](ColumnDialog &d) { d.accept(); }, boxes, [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(program.state().recipients.RecipientCount, 6);
    EXPECT_EQ(ui.text(Control::BisED), "6");
}

// A list with headings shows the column dialog: the first rows and what each column gives,
// in the interface's language; a changed choice is what the import takes. Cancel changes
// nothing, and a list without first-name and address columns is told so.
TEST(ImportThroughTheWindow, TheColumnDialogConfirmsTheColumns)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(POSTELLO_TEST_DATA "/recipients/Vornamen.csv"), dir.filePath("Vornamen.csv")));
    PostelloProgram program(guiTestApp(), VisualStyle::ProgramStyle, pathsIn(dir.path()));
    program.show();
    QtWindow &ui = program.window();
    QStringList boxes;

    QString caption, firstRows, note;
    importThroughTheWindow(ui, QStringLiteral(POSTELLO_TEST_DATA "/recipients/headings-de.csv"),
                           [&](ColumnDialog &d) {
                               caption = d.windowTitle();
                               firstRows = d.table()->item(4, 1)->text();
                               note = d.note();
                               EXPECT_EQ(d.choiceBox(3)->currentText(), "E-Mail-Adresse");
                               d.choiceBox(5)->setCurrentIndex(d.choiceBox(5)->count() - 1); // not used
                               d.accept();
                           },
                           boxes);
    EXPECT_EQ(boxes, QStringList());
    EXPECT_EQ(caption, "Spalten der Adressliste");
    EXPECT_EQ(firstRows, QStringLiteral("Muster GmbH · Schmidt; Söhne · "));
    EXPECT_EQ(note, QString());
    ASSERT_EQ(program.state().recipients.RecipientCount, 3);
    EXPECT_EQ(ui.colCount(), RecipientColumn::Count + 1);
    EXPECT_EQ(ui.cell(RecipientColumn::Count, 0), "Firma");
    EXPECT_EQ(ui.cell(RecipientColumn::Count, 2), QStringLiteral("Schmidt; Söhne"));

    // English, a list without first-name and address columns: the dialog says so; cancelled.
    QTest::mouseClick(ui.widget(Control::ImageBrit), Qt::LeftButton);
    QFile list(dir.filePath("kontakte.csv"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("Nachname;Titel;Kontakt\nMeier;Dr.;hm(at)example.de\n");
    list.close();
    importThroughTheWindow(ui, list.fileName(),
                           [&](ColumnDialog &d) {
                               caption = d.windowTitle();
                               note = d.note();
                               d.reject();
                           },
                           boxes);
    EXPECT_EQ(caption, "Columns of the address list");
    EXPECT_EQ(note, "No column gives the e-mail address: please choose the column that holds the addresses.\n"
                    "No column gives the first name; it is looked for in the display name or the address.");
    EXPECT_EQ(boxes, QStringList());
    EXPECT_EQ(program.state().recipients.RecipientCount, 3);
    EXPECT_EQ(ui.cell(RecipientColumn::FirstName, 1), "Andrea");
}

// A vCard file names its fields: the column dialog does not speak of a first line of headings.
TEST(ImportThroughTheWindow, TheColumnDialogOfAVCardFileSpeaksOfItsFields)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(POSTELLO_TEST_DATA "/recipients/Vornamen.csv"), dir.filePath("Vornamen.csv")));
    PostelloProgram program(guiTestApp(), VisualStyle::ProgramStyle, pathsIn(dir.path()));
    program.show();
    QFile cards(dir.filePath("kontakte.vcf"));
    ASSERT_TRUE(cards.open(QIODevice::WriteOnly));
    cards.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna Berger\r\nN:Berger;Anna;;;\r\nEMAIL:anna@example.org\r\n"
                "END:VCARD\r\n");
    cards.close();
    QStringList boxes;
    QStringList labels;
    bool shown = false;
    importThroughTheWindow(program.window(), cards.fileName(),
                           [&](ColumnDialog &d) {
                               shown = true;
                               for (const QLabel *label : d.findChildren<QLabel *>())
                                   labels.append(label->text());
                               d.accept();
                           },
                           boxes);
    ASSERT_TRUE(shown) << "no column dialog";
    EXPECT_FALSE(labels.join(u'\n').contains(QStringLiteral("erste Zeile"))) << labels.join(u'\n').toStdString();
    EXPECT_TRUE(labels.join(u'\n').contains(QStringLiteral("nennt seine Felder"))) << labels.join(u'\n').toStdString();
}
}

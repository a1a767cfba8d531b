// One import through the real windows, offscreen: the button, the file dialog, the grid
// widget and the error window.
#include "support/GuiTestApp.h"
#include "app/gui/PostelloProgram.h"
#include "support/ProgramHarness.h"
#include "recipients/RecipientTypes.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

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
    EXPECT_EQ(ui.memoLineCount(Control::FehlForm_Memo1), 1);
    EXPECT_EQ(ui.memoLine(Control::FehlForm_Memo1, 0), "hans.meier@example.org");
    EXPECT_EQ(ui.progressPosition(Control::Gauge), 0);
}
}

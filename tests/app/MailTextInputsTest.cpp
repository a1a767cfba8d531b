/*
 * Checks how text gets into the mail memo and how a path gets into the attachment field, using a
 * headless window in place of a real one. Where a form is attached, clicks on the window run its
 * handlers, which work on the window and on a shared ProgramState; the tests then read both back.
 * A file dialog takes its answer from a queue, so the answer has to be queued before the click
 * that opens the dialog. The file error tests call the double-click function directly, so that its
 * exception reaches the test itself.
 */
#include "window/ErrorSentence.h"
#include "app/MailTextInputs.h"
#include "app/ProgramState.h"
#include "app/TMainForm.h"
#include "platform/system/PostelloError.h"
#include "window/HeadlessWindow.h"
#include "window/MainFormDesign.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The main form's event table over the window, as the program wires it.
struct InputHandlers : TMainForm
{
    InputHandlers(HeadlessWindow &ui, ProgramState &st) : TMainForm(ui, st, ProgramPaths{}, MailTransports{})
    {
        // The form registers itself, so constructing it is enough for clicks on the window to run
        // the program's handlers.
        ui.setEventSink(this);
    }
};

// Decodes the literals as UTF-8, so expected umlauts and quotation marks compare as characters,
// not as bytes.
QStringList lines(std::initializer_list<const char *> l)
{
    QStringList out;
    for (const char *s : l)
        out.append(QString::fromUtf8(s));
    return out;
}

TEST(MemoClick, SampleTextStaysUntilTheFirstClick)
{
    HeadlessWindow ui;
    ProgramState st;
    InputHandlers handlers(ui, st);
    EXPECT_EQ(ui.memoLines(Control::Memo1), memoSampleText());

    // Typing after Tab (no click) appends below the sample; the first click clears both.
    ui.type(Control::Memo1, QStringLiteral("\nHallo"));
    // The leading newline puts "Hallo" on its own line: 11 sample lines plus one make 12.
    EXPECT_EQ(ui.memoLineCount(Control::Memo1), 12);
    ui.click(Control::Memo1);
    EXPECT_EQ(ui.memoLineCount(Control::Memo1), 0);
    EXPECT_TRUE(st.MemoIsCleared);

    ui.type(Control::Memo1, QStringLiteral("Mein Text"));
    // MemoIsCleared is set by now, so this click must leave the user's own text alone.
    ui.click(Control::Memo1);
    EXPECT_EQ(ui.memoLines(Control::Memo1), lines({"Mein Text"}));
}

TEST(MemoClick, CancelledDoubleClickOnlyClearsTheSample)
{
    HeadlessWindow ui;
    ProgramState st;
    InputHandlers handlers(ui, st);
    ui.doubleClick(Control::Memo1); // the dialog is cancelled
    // An empty memo alone would not show that the dialog opened, because the first click already
    // clears the sample. The run count shows it.
    EXPECT_EQ(ui.dialogRuns(), 1);
    EXPECT_EQ(ui.memoLineCount(Control::Memo1), 0);

    ui.type(Control::Memo1, QStringLiteral("bleibt"));
    // An explicit nullopt is the cancelled dialog; the typed text must survive it, as the sample
    // is already gone.
    ui.queueDialogAnswer(Dialog::OpenDialog3, std::nullopt);
    ui.doubleClick(Control::Memo1);
    EXPECT_EQ(ui.memoLines(Control::Memo1), lines({"bleibt"}));
}

struct FileCase
{
    const char *name;
    QByteArray bytes;
    QStringList expected;
};

// GoogleTest finds this overload by the argument's type and shows the case name in failures
// instead of a dump of the object's bytes.
void PrintTo(const FileCase &c, std::ostream *os) { *os << c.name; }

class MemoFile : public ::testing::TestWithParam<FileCase>
{
protected:
    // Returns the path only after f has been destroyed, which closes the file and flushes the
    // bytes before the program reads them.
    QString write(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("Mailtext.txt"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

TEST_P(MemoFile, ReplacesTheMemoWithTheFilesLines)
{
    HeadlessWindow ui;
    ProgramState st;
    InputHandlers handlers(ui, st);
    // Uses up the one-time clearing of the sample, so the two lines typed next are user text that
    // the loaded file has to replace.
    ui.click(Control::Memo1);
    ui.type(Control::Memo1, QStringLiteral("alter Text\nzweite Zeile"));
    ui.queueDialogAnswer(Dialog::OpenDialog3, write(GetParam().bytes));
    ui.doubleClick(Control::Memo1);
    EXPECT_EQ(ui.memoLines(Control::Memo1), GetParam().expected);
    EXPECT_TRUE(ui.errors().isEmpty());
}

// Lines end at LF and CRs are dropped, so "a\rb\rc\r\nd\r" gives "abc" and "d". A final line end
// adds no further line. Literals are split after some hex escapes because a following "e" would be
// read as another hex digit.
const FileCase FileCases[] = {
    {"Empty", "", {}},
    {"LfAndCrLf", "eins\r\nzwei\ndrei\r\n", lines({"eins", "zwei", "drei"})},
    {"LastLineWithoutEnd", "eins\nzwei", lines({"eins", "zwei"})},
    {"EmptyLinesKept", "\n\neins\r\n\r\n", lines({"", "", "eins", ""})},
    {"LoneCrDropped", "a\rb\rc\r\nd\r", lines({"abc", "d"})},
    {"CtrlZEndsTheFile", "eins\nzw\x1a" "ei\ndrei\n", lines({"eins", "zw"})},
    {"Windows1252", "Gr\xfc\xdf" "e \x80 \x84Zitat\x93", lines({"Grüße € „Zitat“"})},
    {"Utf8WithoutMark", "Grüße €\nJürgen", lines({"Grüße €", "Jürgen"})},
    {"Utf8MarkRemoved", "\xef\xbb\xbfGrüße\n", lines({"Grüße"})},
    {"MarkOnlyInUtf8", "\xef\xbb\xbf", {}},
    // One invalid byte anywhere makes the whole file Windows-1252.
    {"MixedIsAnsi", "Grüße\n\xfc", lines({"GrÃ¼ÃŸe", "ü"})},
    {"LongLine", QByteArray(200000, 'x') + "\nende", QStringList{QString(200000, QLatin1Char('x')), QStringLiteral("ende")}},
};

// The case name becomes the suffix of the test name, so names must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(MemoFile, MemoFile, ::testing::ValuesIn(FileCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MemoFileError, MissingFileEscapesNamingTheFileAndLeavesTheMemoEmpty)
{
    HeadlessWindow ui;
    ProgramState st;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fehlt.txt"));
    ui.queueDialogAnswer(Dialog::OpenDialog3, path);
    try {
        MemoDoppelKlick(ui, st);
        // Without this the test would pass silently if no exception came.
        FAIL() << "no error";
    } catch (const PostelloError &e) {
        EXPECT_TRUE(ErrorSentence(e, Language::English).contains(QDir::toNativeSeparators(path)))
            << ErrorSentence(e, Language::English).toStdString();
    }
    // The sample is cleared before the file is read, so a failed read still leaves an empty memo
    // and the flag set.
    EXPECT_EQ(ui.memoLineCount(Control::Memo1), 0);
    EXPECT_TRUE(st.MemoIsCleared);
}

TEST(MemoFileError, UnreadableFileEscapesNamingTheFile)
{
    HeadlessWindow ui;
    ProgramState st;
    QTemporaryDir dir;
    ui.queueDialogAnswer(Dialog::OpenDialog3, dir.path()); // a folder opens as no text file
    try {
        MemoDoppelKlick(ui, st);
        FAIL() << "no error";
    } catch (const PostelloError &e) {
        EXPECT_TRUE(ErrorSentence(e, Language::English).contains(QDir::toNativeSeparators(dir.path())))
            << ErrorSentence(e, Language::English).toStdString();
    }
    EXPECT_EQ(ui.memoLineCount(Control::Memo1), 0);
}

TEST(Attachment, ChosenPathOrTheOldText)
{
    HeadlessWindow ui;
    ProgramState st;
    InputHandlers handlers(ui, st);
    ui.type(Control::FName, QStringLiteral("/home/u/getippt.pdf"));
    ui.click(Control::SelectBut); // cancelled
    EXPECT_EQ(ui.text(Control::FName), QStringLiteral("/home/u/getippt.pdf"));
    ui.queueDialogAnswer(Dialog::OpenDialog2, QStringLiteral("/home/u/Preisliste 2024.pdf"));
    ui.click(Control::SelectBut);
    EXPECT_EQ(ui.text(Control::FName), QStringLiteral("/home/u/Preisliste 2024.pdf"));
    // Nothing checks that the file exists.
    ui.queueDialogAnswer(Dialog::OpenDialog2, QStringLiteral("/nicht/da"));
    ui.click(Control::SelectBut);
    EXPECT_EQ(ui.text(Control::FName), QStringLiteral("/nicht/da"));
}

TEST(FormOfAddress, OnlyTheFormalFormEnablesTheTitleOptionWhichKeepsItsCheck)
{
    HeadlessWindow ui;
    ProgramState st;
    InputHandlers handlers(ui, st);
    ASSERT_FALSE(ui.isEnabled(Control::chkTitel));
    ui.choose(Control::AnredeWahl, 1);
    EXPECT_TRUE(ui.isEnabled(Control::chkTitel));
    ui.setChecked(Control::chkTitel, true);
    // Leaving item 1 in any direction must disable the option but keep its check mark, so that
    // returning to item 1 restores the earlier choice.
    for (int item : {2, 3, 0}) {
        ui.choose(Control::AnredeWahl, item);
        EXPECT_FALSE(ui.isEnabled(Control::chkTitel)) << item;
        EXPECT_TRUE(ui.isChecked(Control::chkTitel)) << item;
    }
    ui.choose(Control::AnredeWahl, 1);
    EXPECT_TRUE(ui.isEnabled(Control::chkTitel));
    EXPECT_TRUE(ui.isChecked(Control::chkTitel));

    // Hidden in English, it is still enabled and disabled.
    ui.setVisible(Control::chkTitel, false);
    ui.choose(Control::AnredeWahl, 2);
    EXPECT_FALSE(ui.isEnabled(Control::chkTitel));
    ui.choose(Control::AnredeWahl, 1);
    EXPECT_TRUE(ui.isEnabled(Control::chkTitel));
}

} // namespace

// Texts of the language tables where the user meets them, in German and in English: the help
// of postello-send, the usage line and a spreadsheet's damage as postello-check tells them,
// the mailing file dialogs, and the page the browser shows after a sign-in in the dialog.
#include "app/gui/QtWindow.h"
#include "app/gui/SignInDialog.h"
#include "config/ConfigState.h"
#include "config/Configuration.h"
#include "support/GuiTestApp.h"
#include "support/OAuthTestServer.h"
#include "support/ProgramHarness.h"
#include "window/HeadlessWindow.h"
#include "window/Texts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Run
{
    QString out;
    QString err;
};

Run runProgram(const char *program, QStringList arguments, Language language)
{
    if (language == Language::English)
        arguments.prepend(QStringLiteral("--english"));
    QProcess p;
    p.start(QStringLiteral(POSTELLO_OUTPUT_DIR "/") + QString::fromLatin1(program), arguments);
    EXPECT_TRUE(p.waitForFinished(30000)) << program;
    return {QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// A zip archive that holds one empty file and no workbook, named as a workbook.
QString emptyWorkbook(const QTemporaryDir &dir)
{
    QByteArray zip;
    // Little-endian fields, each a value and its size in bytes.
    const auto put = [&zip](std::initializer_list<std::pair<quint32, int>> fields) {
        for (const auto &[value, bytes] : fields) {
            for (int i = 0; i < bytes; ++i)
                zip.append(char((value >> (8 * i)) & 0xFF));
        }
    };
    const QByteArray name = "a.txt";
    const quint32 nameSize = quint32(name.size());
    // The local header of a stored, empty entry (no CRC, no sizes), then the central
    // directory's entry for it at offset 0, then the end record.
    zip.append("PK\x03\x04", 4);
    put({{20, 2}, {0, 2}, {0, 2}, {0, 4}, {0, 4}, {0, 4}, {0, 4}, {nameSize, 2}, {0, 2}});
    zip.append(name);
    const auto directory = quint32(zip.size());
    zip.append("PK\x01\x02", 4);
    put({{20, 2},
         {20, 2},
         {0, 2},
         {0, 2},
         {0, 4},
         {0, 4},
         {0, 4},
         {0, 4},
         {nameSize, 2},
         {0, 2},
         {0, 2},
         {0, 2},
         {0, 2},
         {0, 4},
         {0, 4}});
    zip.append(name);
    const quint32 directorySize = quint32(zip.size()) - directory;
    zip.append("PK\x05\x06", 4);
    put({{0, 2}, {0, 2}, {1, 2}, {1, 2}, {directorySize, 4}, {directory, 4}, {0, 2}});

    const QString path = dir.filePath(QStringLiteral("leer.xlsx"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(zip);
    return path;
}

// Signs in through the dialog with the tests' own provider; the page the browser got.
QString signInPage(Language language, const QTemporaryDir &dir)
{
    OAuthTestServer provider(OAuthTestServer::Options{.clientSecret = QStringLiteral("GOCSPX-s"), .google = true});
    const ProgramPaths paths = pathsIn(dir.path());
    QFile ini(paths.configFile);
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Smtp0]\nSSL=1\nSMTPAuthenticationType=2\n");
    ini.close();
    ConfigState st;
    HeadlessWindow ui;
    LoadConfig(ui, st, paths);
    BrowserStandIn browser;
    SignInDialog dialog(st, paths, language, QStringLiteral("anna@example.test"),
                        [&browser](const QUrl &url) { browser.open(url); });
    dialog.show();
    const OAuthConfig c = provider.config();
    dialog.findChild<QComboBox *>(QStringLiteral("provider"))->setCurrentIndex(2);
    const std::pair<const char *, QString> fields[] = {{"clientId", c.clientId},
                                                       {"clientSecret", QStringLiteral("GOCSPX-s")},
                                                       {"authorizationUrl", c.authorizationUrl},
                                                       {"tokenUrl", c.tokenUrl},
                                                       {"scopes", c.scopes}};
    for (const auto &[name, value] : fields)
        dialog.findChild<QLineEdit *>(QString::fromLatin1(name))->setText(value);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("signIn")), Qt::LeftButton);
    EXPECT_EQ(browser.statusOfRedirect(), 200);
    return browser.pageOfRedirect();
}

struct Case
{
    const char *where;
    // What the user sees in `language`, and the texts of that language it must hold.
    std::function<QString(Language, const QTemporaryDir &)> shown;
    std::function<QStringList(const Texts &, const QTemporaryDir &)> expected;
};

const Case Cases[] = {
    {"postello-send --help",
     [](Language language, const QTemporaryDir &) { return runProgram("postello-send", {"--help"}, language).out; },
     [](const Texts &t, const QTemporaryDir &) {
         return QStringList{t.help.synopsis, t.help.intro, t.help.optionsHeading, t.help.subject};
     }},
    {"postello-check without a file",
     [](Language language, const QTemporaryDir &) { return runProgram("postello-check", {}, language).err; },
     [](const Texts &t, const QTemporaryDir &) { return QStringList{t.checkUsage}; }},
    {"postello-check with a workbook without one",
     [](Language language, const QTemporaryDir &dir) {
         return runProgram("postello-check", {emptyWorkbook(dir)}, language).err;
     },
     [](const Texts &t, const QTemporaryDir &dir) {
         return QStringList{t.errors.sheetNoWorkbook.arg(QDir::toNativeSeparators(emptyWorkbook(dir)))};
     }},
    {"the mailing file dialogs",
     [](Language language, const QTemporaryDir &) {
         QStringList shown;
         for (const Dialog d : {Dialog::MailingOpen, Dialog::MailingSave}) {
             const QtWindow::DialogDesign design = QtWindow::dialogDesign(d, language);
             shown << design.title << QtWindow::nameFilters(design.filter);
         }
         return shown.join(u'\n');
     },
     [](const Texts &t, const QTemporaryDir &) {
         const QString filter = t.mailingFilter.str() + QStringLiteral(" (*.mailing)");
         return QStringList{t.mailingOpenTitle.str() + u'\n' + filter, t.mailingSaveTitle.str() + u'\n' + filter};
     }},
    {"the mail-text dialog's filters",
     [](Language language, const QTemporaryDir &) {
         return QtWindow::nameFilters(QtWindow::dialogDesign(Dialog::OpenDialog3, language).filter).join(u'\n');
     },
     [](const Texts &t, const QTemporaryDir &) {
         return QStringList{t.plainTextFilter.str().trimmed() + QStringLiteral(" (*.txt)")};
     }},
    {"the browser's page after the sign-in", signInPage,
     [](const Texts &t, const QTemporaryDir &) { return QStringList{t.browserSignInDone}; }},
};

class TextsShownTest : public testing::TestWithParam<Case>
{
protected:
    static void SetUpTestSuite() { guiTestApp(); }
};

TEST_P(TextsShownTest, InGermanAndInEnglish)
{
    const Case &c = GetParam();
    QStringList shownIn[2];
    for (const Language language : {Language::German, Language::English}) {
        SCOPED_TRACE(language == Language::German ? "German" : "English");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString shown = c.shown(language, dir);
        for (const QString &text : c.expected(textsFor(language), dir))
            EXPECT_TRUE(shown.contains(text)) << text.toStdString() << "\nnot in:\n" << shown.toStdString();
        shownIn[language == Language::English] = {shown};
    }
    EXPECT_NE(shownIn[0], shownIn[1]) << "the two languages show the same";
}

INSTANTIATE_TEST_SUITE_P(Places, TextsShownTest, testing::ValuesIn(Cases), [](const auto &info) {
    QString name = QString::fromLatin1(info.param.where);
    name.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
    return name.toStdString();
});

} // namespace

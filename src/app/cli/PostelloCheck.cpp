// postello-check ADDRESSFILE: shows how the window's import reads an address list. Runs the
// same import through the headless window and prints the grid rows 1..n as UTF-8 lines of
// seven tab-separated columns; refused addresses go to standard error after "refused: ".
// Exit status: 0 when at least one recipient was accepted, 1 when none, 2 when a file could
// not be read or the command line is wrong.
#include "app/ProgramSetup.h"
#include "app/ProgramState.h"
#include "platform/system/Error.h"
#include "recipients/AddressImport.h"
#include "recipients/RecipientTypes.h"
#include "window/HeadlessWindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {
void write(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

constexpr int Accepted = 0;
constexpr int NoneAccepted = 1;
constexpr int Unreadable = 2;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the first-name list is found from the executable's folder

    QStringList args = QCoreApplication::arguments().mid(1);
    const bool english = args.removeAll(QStringLiteral("--english")) > 0;
    if (args.size() != 1 || args.front().startsWith(QLatin1Char('-'))) {
        write(stderr, QStringLiteral("usage: postello-check [--english] ADDRESSFILE\n"));
        return Unreadable;
    }

    // Left to the end of the process on purpose: freeing 64000 rows cell by cell would cost
    // more than the import itself.
    HeadlessWindow &ui = *new HeadlessWindow;
    ProgramState &st = *new ProgramState;
    st.LanguageIsEnglish = english;
    ui.queueDialogAnswer(Dialog::OpenDialog1, QFileInfo(args.front()).absoluteFilePath());
    try {
        Importieren(ui, st, st.language(), standardProgramPaths().firstNamesFile());
    } catch (const PostelloError &e) {
        write(stderr, e.message() + QLatin1Char('\n'));
        return Unreadable;
    } catch (const std::exception &e) {
        write(stderr, QString::fromLocal8Bit(e.what()) + QLatin1Char('\n'));
        return Unreadable;
    }

    QString line;
    for (int r = 1; r <= st.RecipientCount; ++r) {
        line.clear(); // keeps its capacity from row to row
        for (int c = 0; c < RecipientColumn::Count; ++c) {
            if (c > 0)
                line += QLatin1Char('\t');
            line += ui.cell(c, r);
        }
        line += QLatin1Char('\n');
        write(stdout, line);
    }

    QString refused;
    for (const QString &line : ui.memoLines(Control::FehlForm_Memo1))
        refused += QStringLiteral("refused: ") + line + QLatin1Char('\n');
    write(stderr, refused);

    return st.RecipientCount > 0 ? Accepted : NoneAccepted;
}

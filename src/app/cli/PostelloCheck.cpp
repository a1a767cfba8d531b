// postello-check ADDRESSFILE: shows how the window's import reads an address list. Runs the
// import (the window's and postello-send's) and prints the rows of the list as the grid
// shows them, as UTF-8 lines of seven tab-separated columns; refused addresses go to standard error after "refused: ",
// then, after "warning: ", each accepted row whose mail would fail for its address.
// Exit status: 0 when at least one recipient was accepted, 1 when none, 2 when a file could
// not be read or the command line is wrong.
#include "app/ProgramSetup.h"
#include "platform/system/Error.h"
#include "recipients/AddressImport.h"
#include "recipients/RecipientAddress.h"
#include "recipients/RecipientGrid.h"
#include "recipients/RecipientTypes.h"
#include "window/ErrorSentence.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringEncoder>
#include <QStringList>

#include <cstdio>
#include <vector>

namespace {
void write(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

// Standard output in UTF-8, encoded straight into one buffer that goes out in large pieces.
class Utf8Out
{
public:
    ~Utf8Out() { flush(); }
    void write(QStringView text)
    {
        const qsizetype need = m_encoder.requiredSpace(text.size());
        if (m_used + need > qsizetype(m_buffer.size()))
            flush();
        if (need > qsizetype(m_buffer.size()))
            m_buffer.resize(size_t(need));
        m_used = m_encoder.appendToBuffer(m_buffer.data() + m_used, text) - m_buffer.data();
    }
    void flush()
    {
        std::fwrite(m_buffer.data(), 1, size_t(m_used), stdout);
        m_used = 0;
    }

private:
    QStringEncoder m_encoder{QStringEncoder::Utf8};
    std::vector<char> m_buffer = std::vector<char>(size_t(1) << 16);
    qsizetype m_used = 0;
};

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

    // The import without a window: rows go out as they are accepted, refusals after the
    // last row.
    RecipientState st;
    int accepted = 0;
    QString refused;
    QString warnings;
    try {
        QString line;
        Utf8Out out;
        ImportSteps steps;
        steps.lines.accepted = [&line, &out, &warnings, english](const Recipient &r) {
            const QString problem =
                RecipientAddressProblem(r.email, r.row, english ? Language::English : Language::German);
            if (!problem.isEmpty())
                warnings += QStringLiteral("warning: ") + problem + QLatin1Char('\n');
            line.resize(0); // keeps its capacity from row to row (clear() would not)
            for (int col = 0; col < RecipientColumn::Count; ++col) {
                if (col > 0)
                    line += QLatin1Char('\t');
                line += columnText(r, col);
            }
            line += QLatin1Char('\n');
            out.write(line);
        };
        steps.lines.refused = [&refused](const QString &listLine) {
            refused += QStringLiteral("refused: ") + listLine + QLatin1Char('\n');
        };
        accepted = ImportAddresses(st, english ? Language::English : Language::German,
                                   standardProgramPaths().firstNamesFile(), QFileInfo(args.front()).absoluteFilePath(),
                                   steps)
                       .accepted;
        out.flush();
    } catch (const std::exception &e) {
        write(stderr, ErrorSentence(e, english ? Language::English : Language::German) + QLatin1Char('\n'));
        return Unreadable;
    }
    std::fflush(stdout);
    write(stderr, refused + warnings);

    return accepted > 0 ? Accepted : NoneAccepted;
}

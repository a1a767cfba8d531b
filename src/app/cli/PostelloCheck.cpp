// postello-check [--suppress FILE] [--sheet NAME] [--column MEANING=COLUMN]... ADDRESSFILE: shows how the window's import
// reads an address list. Runs the import (the window's and postello-send's) and prints the
// rows of the list as the grid shows them, as UTF-8 lines of seven tab-separated columns
// (a list with headings adds its further fields, and first tells on standard error what each
// column gives); refused addresses go to standard error after "refused: ", then, after
// "warning: ", each accepted row whose mail would fail for its address, and after
// "suppressed: ", each accepted row whose address is on the suppression list (--suppress FILE,
// or the window's list beside the send log), with its row number.
// Exit status: 0 when at least one recipient was accepted, 1 when none (or the file is no
// address list), 2 when a file could not be read, the command line is wrong or no column
// gives the address.
#include "app/ProgramSetup.h"
#include "platform/system/PostelloError.h"
#include "recipients/AddressImport.h"
#include "recipients/ColumnChoices.h"
#include "recipients/RecipientAddress.h"
#include "recipients/RecipientGrid.h"
#include "recipients/RecipientTypes.h"
#include "sending/run/SuppressionList.h"
#include "window/ErrorSentence.h"
#include "window/Texts.h"

#include <QCoreApplication>
#include <QDir>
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
    // The window's name: the suppression list lies in its data folder.
    QCoreApplication::setApplicationName(QStringLiteral("Postello"));

    QStringList args = QCoreApplication::arguments().mid(1);
    const bool english = args.removeAll(QStringLiteral("--english")) > 0;
    QString suppressionFile = DefaultSuppressionFile(standardProgramPaths().sendLogFolder);
    if (const qsizetype at = args.indexOf(QStringLiteral("--suppress")); at >= 0 && at + 1 < args.size()) {
        suppressionFile = QFileInfo(args.at(at + 1)).absoluteFilePath();
        args.remove(at, 2);
    }
    // --sheet NAME: the sheet of a workbook to read.
    QString sheet;
    if (const qsizetype at = args.indexOf(QStringLiteral("--sheet")); at >= 0 && at + 1 < args.size()) {
        sheet = args.at(at + 1);
        args.remove(at, 2);
    }
    // --column MEANING=COLUMN, as often as needed (or --column=MEANING=COLUMN).
    QStringList columnChoices;
    bool wrong = false;
    for (qsizetype i = 0; i < args.size();) {
        if (args[i] == QLatin1String("--column")) {
            wrong = wrong || i + 1 >= args.size();
            if (i + 1 < args.size())
                columnChoices.append(args[i + 1]);
            args.remove(i, std::min<qsizetype>(2, args.size() - i));
        } else if (args[i].startsWith(QLatin1String("--column="))) {
            columnChoices.append(args[i].mid(9));
            args.remove(i);
        } else {
            ++i;
        }
    }
    if (wrong || args.size() != 1 || args.front().startsWith(QLatin1Char('-'))) {
        write(stderr, QStringLiteral("usage: postello-check [--english] [--suppress FILE] [--sheet NAME] [--column MEANING=COLUMN]... ADDRESSFILE\n"));
        return Unreadable;
    }

    // The import without a window: rows go out as they are accepted, refusals after the
    // last row.
    RecipientState st;
    int accepted = 0;
    QString refused;
    QString warnings;
    QStringList fieldNames; // the further columns of a list with headings
    QString suppressedRows;
    try {
        const SuppressionList suppression = SuppressionList::read(suppressionFile);
        QString line;
        Utf8Out out;
        ImportSteps steps;
        steps.keepList = false; // each row goes out as it comes
        steps.lines.accepted = [&line, &out, &warnings, &suppressedRows, &suppression, &fieldNames,
                                english](const Recipient &r) {
            const QString problem =
                RecipientAddressProblem(r.email, r.row, english ? Language::English : Language::German);
            if (!problem.isEmpty())
                warnings += QStringLiteral("warning: ") + problem + QLatin1Char('\n');
            if (suppression.contains(r.email))
                suppressedRows += QStringLiteral("suppressed: %1 %2\n").arg(r.row).arg(r.email);
            line.resize(0); // keeps its capacity from row to row (clear() would not)
            for (int col = 0; col < RecipientColumn::Count; ++col) {
                if (col > 0)
                    line += QLatin1Char('\t');
                line += columnText(r, col);
            }
            // The further fields of a list with headings, as the grid shows them after the seven.
            for (const QString &name : fieldNames) {
                line += QLatin1Char('\t');
                line += r.field(name);
            }
            line += QLatin1Char('\n');
            out.write(line);
        };
        steps.lines.refused = [&refused, english](const QString &entry, AddressReader::Refusal reason) {
            refused += QStringLiteral("refused: ")
                       + RefusedListLine(entry, reason, english ? Language::English : Language::German)
                       + QLatin1Char('\n');
        };
        const QString path = QFileInfo(args.front()).absoluteFilePath();
        steps.sheet = sheet;
        const Language language = english ? Language::English : Language::German;
        // A list with headings: what each column gives goes to standard error before the rows.
        bool headed = false;
        steps.lines.columns = [&](ColumnMap &map, const std::vector<QStringList> &) {
            headed = true;
            const bool usable = TakeColumnChoices(map, columnChoices, path, language,
                                                  [](const QString &text) { write(stderr, text + QLatin1Char('\n')); });
            fieldNames = map.fieldNames();
            return usable;
        };
        const AddressReader::Result result =
            ImportAddresses(st, language, standardProgramPaths().firstNamesFile(), path, steps);
        out.flush();
        if (result.stopped)
            return Unreadable;
        if (!columnChoices.isEmpty() && !headed) {
            write(stderr, textsFor(language).columnsWithoutHeadings.arg(QDir::toNativeSeparators(path)) + QLatin1Char('\n'));
            return Unreadable;
        }
        if (result.noAddressList) {
            write(stderr, textsFor(language).notAnAddressList.arg(QDir::toNativeSeparators(path)) + QLatin1Char('\n'));
            return NoneAccepted;
        }
        accepted = result.accepted;
    } catch (const std::exception &e) {
        write(stderr, ErrorSentence(e, english ? Language::English : Language::German) + QLatin1Char('\n'));
        return Unreadable;
    }
    std::fflush(stdout);
    write(stderr, refused + warnings + suppressedRows);

    return accepted > 0 ? Accepted : NoneAccepted;
}

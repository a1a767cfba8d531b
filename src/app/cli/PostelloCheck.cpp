// postello-check [--suppress FILE] [--sheet NAME] [--column MEANING=COLUMN]... ADDRESSFILE: shows how the window's import
// reads an address list. Runs the import (the window's and postello-send's) and prints the
// rows of the list as the grid shows them, as UTF-8 lines of seven tab-separated columns
// (a list with headings adds its further fields, and first tells on standard error what each
// column gives); refused addresses go to standard error after "refused: ", then, after
// "warning: ", each accepted row whose mail would fail for its address, and after
// "duplicate: ", each row with the address and name of an earlier row (left out of the rows
// printed, the rows after it moving up, unless --keep-duplicates keeps it), then, after
// "suppressed: ", each accepted row whose address is on the suppression list (--suppress FILE,
// or the window's list beside the send log), with its row number, and, after "bounced: ", each
// accepted row whose address the send log (--send-log FILE, or the window's) shows bounced,
// with its row number and the reason.
// Exit status: 0 when at least one recipient was accepted, 1 when none (or the file is no
// address list), 2 when a file could not be read, the command line is wrong or no column
// gives the address.
//
// postello-check --text FILE [--subject TEXT] [other options] [ADDRESSFILE]: checks the fields,
// fallbacks, conditions and formats of a mail text (and a subject) as the run does before its
// first mail, without sending: each fault goes to standard error with its place (line and
// column). With an address list its further columns are fields too, and every row's cells
// are checked against the formats. Exit status 0 when nothing is wrong, 1 when something is,
// 2 as above.
#include "app/MailTextInputs.h"
#include "app/ProgramSetup.h"
#include "platform/system/PostelloError.h"
#include "recipients/AddressImport.h"
#include "recipients/ColumnChoices.h"
#include "recipients/ImportReview.h"
#include "recipients/RecipientGrid.h"
#include "recipients/RecipientTypes.h"
#include "recipients/RecipientState.h"
#include "sending/compose/MailDraft.h"
#include "sending/compose/MailMerge.h"
#include "sending/run/SendLog.h"
#include "sending/run/SuppressionList.h"
#include "window/ErrorSentence.h"
#include "window/Texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>
#include <QStringList>

#include <cstdio>
#include <optional>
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

// What the command line asks for.
struct CheckOptions
{
    Language language = Language::German;
    QString suppressionFile;
    bool suppressionNamed = false; // by --suppress: it must be there
    QString sendLog;               // the send log whose bounced rows are told
    QString sheet;             // the sheet of a workbook to read; empty: the first
    QStringList columnChoices; // --column MEANING=COLUMN
    bool keepDuplicates = false;
    QString file;              // the address file, absolute; may be empty with --text
    QString textFile;          // --text: the mail text to check, absolute
    QString subject;           // --subject, checked with it
};

// Takes "--name VALUE" out of `args`: the value, or nullopt when the option is not given.
std::optional<QString> takeValue(QStringList &args, const QString &name)
{
    const qsizetype at = args.indexOf(name);
    if (at < 0 || at + 1 >= args.size())
        return std::nullopt;
    const QString value = args.at(at + 1);
    args.remove(at, 2);
    return value;
}

// The options; nullopt when the command line is wrong.
std::optional<CheckOptions> readArguments(QStringList args)
{
    CheckOptions o;
    o.language = args.removeAll(QStringLiteral("--english")) > 0 ? Language::English : Language::German;
    o.keepDuplicates = args.removeAll(QStringLiteral("--keep-duplicates")) > 0;
    o.suppressionFile = DefaultSuppressionFile(standardProgramPaths().sendLogFolder);
    if (const std::optional<QString> suppress = takeValue(args, QStringLiteral("--suppress"))) {
        o.suppressionFile = QFileInfo(*suppress).absoluteFilePath();
        o.suppressionNamed = true;
    }
    o.sendLog = standardProgramPaths().sendLogFile();
    if (const std::optional<QString> log = takeValue(args, QStringLiteral("--send-log")))
        o.sendLog = QFileInfo(*log).absoluteFilePath();
    o.sheet = takeValue(args, QStringLiteral("--sheet")).value_or(QString());
    if (const std::optional<QString> text = takeValue(args, QStringLiteral("--text")))
        o.textFile = QFileInfo(*text).absoluteFilePath();
    o.subject = takeValue(args, QStringLiteral("--subject")).value_or(QString());
    if (o.textFile.isEmpty() && args.contains(QStringLiteral("--text")))
        return std::nullopt;
    // --column MEANING=COLUMN, as often as needed (or --column=MEANING=COLUMN).
    bool wrong = false;
    for (qsizetype i = 0; i < args.size();) {
        if (args[i] == QLatin1String("--column")) {
            wrong = wrong || i + 1 >= args.size();
            if (i + 1 < args.size())
                o.columnChoices.append(args[i + 1]);
            args.remove(i, std::min<qsizetype>(2, args.size() - i));
        } else if (args[i].startsWith(QLatin1String("--column="))) {
            o.columnChoices.append(args[i].mid(9));
            args.remove(i);
        } else {
            ++i;
        }
    }
    if (!o.textFile.isEmpty() && args.isEmpty())
        return wrong ? std::nullopt : std::optional<CheckOptions>(o);
    if (wrong || args.size() != 1 || args.front().startsWith(QLatin1Char('-')))
        return std::nullopt;
    o.file = QFileInfo(args.front()).absoluteFilePath();
    return o;
}

// What the import tells, as postello-check prints it: each accepted row on standard output
// as it comes (as the review numbers it, without the duplicates left out); the refusals, the
// review's warnings and duplicates and the suppressed rows, which go to standard error after
// the last row.
class RowPrinter
{
public:
    RowPrinter(const CheckOptions &options, SuppressionList suppression, QHash<QString, SendLogLine> bounced)
        : m_language(options.language), m_suppression(std::move(suppression)), m_bounced(std::move(bounced)),
          m_review(options.keepDuplicates ? ImportReview::Duplicates::Keep : ImportReview::Duplicates::LeaveOut,
                   options.language)
    {}

    void accepted(const Recipient &read)
    {
        Recipient r = read;
        if (!m_review.take(r))
            return;
        if (m_suppression.contains(r.email))
            m_suppressedRows += QStringLiteral("suppressed: %1 %2\n").arg(r.row).arg(r.email);
        if (const auto it = m_bounced.constFind(r.email.trimmed().toLower()); it != m_bounced.constEnd())
            m_bouncedRows += QStringLiteral("bounced: ") + QString::number(r.row) + u' ' + r.email + u' '
                             + it->reply.simplified() + u'\n';
        m_line.resize(0); // keeps its capacity from row to row (clear() would not)
        for (int col = 0; col < RecipientColumn::Count; ++col) {
            if (col > 0)
                m_line += QLatin1Char('\t');
            m_line += columnText(r, col);
        }
        // The further fields of a list with headings, as the grid shows them after the seven.
        for (const QString &name : m_fieldNames) {
            m_line += QLatin1Char('\t');
            m_line += r.field(name);
        }
        m_line += QLatin1Char('\n');
        m_out.write(m_line);
    }
    void refused(const QString &entry, AddressReader::Refusal reason)
    {
        m_refused += QStringLiteral("refused: ") + RefusedListLine(entry, reason, m_language) + QLatin1Char('\n');
    }
    void setFieldNames(QStringList names) { m_fieldNames = std::move(names); }
    void flush() { m_out.flush(); }
    [[nodiscard]] QString notes() const
    {
        QString out = m_refused;
        for (const QString &problem : m_review.addressProblems())
            out += QStringLiteral("warning: ") + problem + QLatin1Char('\n');
        for (const QString &line : m_review.duplicateLines())
            out += QStringLiteral("duplicate: ") + line + QLatin1Char('\n');
        return out + m_suppressedRows + m_bouncedRows;
    }

private:
    Language m_language;
    SuppressionList m_suppression;
    QHash<QString, SendLogLine> m_bounced; // by address
    ImportReview m_review;
    QStringList m_fieldNames; // the further columns of a list with headings
    QString m_line;
    Utf8Out m_out;
    QString m_refused;
    QString m_suppressedRows;
    QString m_bouncedRows;
};

// Imports the list as the window does, without a window, and prints what it reads; the exit
// status.
int check(const CheckOptions &options)
{
    RecipientState st;
    RowPrinter printer(options, SuppressionList::read(options.suppressionFile, options.suppressionNamed
                                                                                   ? SuppressionList::Missing::IsError
                                                                                   : SuppressionList::Missing::IsEmpty),
                       options.sendLog.isEmpty() ? QHash<QString, SendLogLine>() : BouncedAddresses(options.sendLog));
    ImportSteps steps;
    steps.keepList = false; // each row goes out as it comes
    steps.lines.accepted = [&printer](const Recipient &r) { printer.accepted(r); };
    steps.lines.refused = [&printer](const QString &entry, AddressReader::Refusal reason) {
        printer.refused(entry, reason);
    };
    steps.sheet = options.sheet;
    // A list with headings: what each column gives goes to standard error before the rows.
    bool headed = false;
    steps.lines.columns = [&](ColumnMap &map, const std::vector<QStringList> &) {
        headed = true;
        const bool usable = TakeColumnChoices(map, options.columnChoices, options.file, options.language,
                                              [](const QString &text) { write(stderr, text + QLatin1Char('\n')); });
        printer.setFieldNames(map.fieldNames());
        return usable;
    };
    const AddressReader::Result result =
        ImportAddresses(st, options.language, standardProgramPaths().firstNamesFile(), options.file, steps);
    printer.flush();
    const Texts &texts = textsFor(options.language);
    const QString path = QDir::toNativeSeparators(options.file);
    if (result.stopped)
        return Unreadable;
    if (!options.columnChoices.isEmpty() && !headed) {
        write(stderr, texts.columnsWithoutHeadings.arg(path) + QLatin1Char('\n'));
        return Unreadable;
    }
    if (result.noAddressList) {
        write(stderr, texts.notAnAddressList.arg(path) + QLatin1Char('\n'));
        return NoneAccepted;
    }
    std::fflush(stdout);
    write(stderr, printer.notes());
    if (result.accepted == 0 && result.refused == 0)
        write(stderr, texts.listWithoutRows.arg(path) + QLatin1Char('\n'));
    return result.accepted > 0 ? Accepted : NoneAccepted;
}
// --text: the mail text's fields and conditions as the run checks them before its first mail,
// with the list's columns and rows when an address list is named; the exit status.
int checkText(const CheckOptions &options)
{
    const Texts &texts = textsFor(options.language);
    RecipientState st;
    if (!options.file.isEmpty()) {
        ImportSteps steps;
        steps.sheet = options.sheet;
        // What each column gives is told only when no column gives the address.
        steps.lines.columns = [&](ColumnMap &map, const std::vector<QStringList> &) {
            QString told;
            const bool usable = TakeColumnChoices(map, options.columnChoices, options.file, options.language,
                                                  [&told](const QString &text) { told += text + QLatin1Char('\n'); });
            if (!usable)
                write(stderr, told);
            return usable;
        };
        const AddressReader::Result result =
            ImportAddresses(st, options.language, standardProgramPaths().firstNamesFile(), options.file, steps);
        if (result.stopped)
            return Unreadable;
        if (result.noAddressList) {
            write(stderr, texts.notAnAddressList.arg(QDir::toNativeSeparators(options.file)) + QLatin1Char('\n'));
            return Unreadable;
        }
    }
    const MailTextFile text = ReadMailTextFile(options.textFile);
    MailDraft draft;
    draft.subject = options.subject;
    draft.textLines = text.lines;
    draft.text = text.lines.join(QStringLiteral("\r\n"));
    const std::variant<MailMerge, MergeProblem> parsed = MailMerge::parse(draft, st.list.fieldNames(), options.language);
    if (const auto *problem = std::get_if<MergeProblem>(&parsed)) {
        write(stderr, mergeProblemText(*problem, options.language) + QLatin1Char('\n'));
        return NoneAccepted;
    }
    // Every row whose cell a format cannot show, each told.
    int unfit = 0;
    for (int row = 1; row <= st.list.size(); ++row) {
        if (const std::optional<MergeProblem> problem = std::get<MailMerge>(parsed).unfitFormat(st.list[row], QString())) {
            write(stderr, mergeProblemText(*problem, options.language) + QLatin1Char('\n'));
            ++unfit;
        }
    }
    if (unfit > 0)
        return NoneAccepted;
    write(stdout, texts.textChecked.arg(QDir::toNativeSeparators(options.textFile)) + QLatin1Char('\n'));
    return Accepted;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the first-name list is found from the executable's folder
    // The window's name: the suppression list lies in its data folder.
    QCoreApplication::setApplicationName(QStringLiteral("Postello"));

    const QStringList args = QCoreApplication::arguments().mid(1);
    const std::optional<CheckOptions> options = readArguments(args);
    if (!options) {
        const Language language = args.contains(QStringLiteral("--english")) ? Language::English : Language::German;
        write(stderr, textsFor(language).checkUsage.str() + QLatin1Char('\n'));
        return Unreadable;
    }
    try {
        return options->textFile.isEmpty() ? check(*options) : checkText(*options);
    } catch (const std::exception &e) {
        write(stderr, ErrorSentence(e, options->language) + QLatin1Char('\n'));
        return Unreadable;
    }
}

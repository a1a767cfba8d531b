#include "recipients/AddressReader.h"

#include "platform/text/LineReader.h"
#include "recipients/NameAnalysis.h"
#include "recipients/RecipientState.h"
#include "recipients/RecipientTypes.h"

#include <algorithm>

namespace {
// A progress step on every 21st line.
constexpr int LinesPerStep = 20;

// Fields between the e-mail address (field 5) and the title (field 25).
constexpr int FieldsBeforeTitle = 19;

struct AddressLine
{
    QString firstName, lastName, displayName, email;
};

AddressLine readNameFields(QStringView &rest, bool exportLayout)
{
    AddressLine fields;
    if (!exportLayout)
        SkipFields(rest, 1); // the salutation of the standard layout is not read
    fields.firstName = StripComment(NextField(rest));
    fields.lastName = StripComment(NextField(rest));
    fields.displayName = StripComment(NextField(rest));
    if (exportLayout)
        SkipFields(rest, 1); // nickname
    fields.email = NextField(rest);
    return fields;
}
} // namespace

namespace {

// A letter of a name as a byte of the line: a..z, A..Z, or any byte of a non-ASCII character
// (UTF-8 or the ANSI code page alike).
bool isNameLetter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80;
}

// An apostrophe inside a name (O'Neill, D'Angelo, Mc'Kay) has a letter on both sides; every
// other one (a spreadsheet's text mark, single quotes around a field) is dropped.
bool isInsideAName(QByteArrayView line, qsizetype i)
{
    return i > 0 && i + 1 < line.size() && isNameLetter(line[i - 1]) && isNameLetter(line[i + 1]);
}

} // namespace

QByteArray ConvertLine(QByteArrayView line)
{
    // One pass: dropped apostrophes vanish everywhere, so the character "right after" an
    // opening quote is the next one that is not a dropped apostrophe.
    if (!line.contains('"') && !line.contains('\'')) {
        // Most lines: only the commas change.
        QByteArray out = line.toByteArray();
        std::replace(out.begin(), out.end(), ',', ';');
        return out;
    }
    enum class Run { Outside, FirstOfQuote, InsideQuote };
    QByteArray out(line.size(), Qt::Uninitialized);
    char *o = out.data();
    Run run = Run::Outside;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\'' && !isInsideAName(line, i))
            continue;
        switch (run) {
        case Run::Outside:
            if (c == '"')
                run = Run::FirstOfQuote;
            else
                *o++ = (c == ',') ? ';' : c;
            break;
        case Run::FirstOfQuote:
            // Copied whatever it is, so an empty run or one that begins with a doubled quote
            // leaves a quote behind.
            *o++ = c;
            run = Run::InsideQuote;
            break;
        case Run::InsideQuote:
            if (c == '"')
                run = Run::Outside;
            else
                *o++ = c;
            break;
        }
    }
    out.truncate(o - out.constData());
    return out;
}

QString NextField(QStringView &line)
{
    const qsizetype semicolon = line.indexOf(u';');
    if (semicolon < 0) {
        QString field = line.toString();
        line = QStringView();
        return field;
    }
    QString field = line.first(semicolon).toString();
    line = line.sliced(semicolon + 1);
    return field;
}

void SkipFields(QStringView &line, int count)
{
    for (int k = 0; k < count; ++k) {
        const qsizetype semicolon = line.indexOf(u';');
        if (semicolon < 0) {
            // The last field is skipped as well, so it is never read again as a later field.
            line = QStringView();
            return;
        }
        line = line.sliced(semicolon + 1);
    }
}

AddressReader::AddressReader(const QString &path) : m_file(std::make_unique<LineReader>(path)) {}

AddressReader::~AddressReader() = default;

AddressReader::Result AddressReader::read(const RecipientState &st, const Callbacks &callbacks)
{
    Result result;
    const auto refuse = [&](const QString &listLine) {
        ++result.refused;
        if (callbacks.refused)
            callbacks.refused(listLine);
    };

    bool exportLayout = false;
    bool firstLineSeen = false;
    int counter = 0;
    QByteArray raw;
    while (m_file->readLine(raw)) {
        if (!firstLineSeen) {
            // An export is known by an empty-field run on its first data line or by its
            // header, which names the nickname column.
            if (raw.contains(",,,,,")) {
                exportLayout = true;
            } else if (raw.contains("Spitzname")) {
                exportLayout = true;
                continue;
            }
        }
        if (counter < LinesPerStep) {
            ++counter;
        } else {
            counter = 0;
            if (callbacks.step)
                callbacks.step();
        }
        firstLineSeen = true;

        const QString line = m_file->decode(ConvertLine(raw));
        if (line.contains(QLatin1Char('"'))) {
            // Such a line cannot be split reliably; list it rather than lose it unseen.
            refuse(m_file->decode(raw) + QuotedLineNote);
            continue;
        }

        QStringView rest(line);
        const AddressLine fields = readNameFields(rest, exportLayout);
        TNamensSatz names = AnalyseName(st, fields.firstName, fields.lastName, fields.displayName, fields.email);
        names.VName = TrimLeadingSpaces(names.VName);

        if (names.VName.isEmpty() || (names.Gesch.isEmpty() && IsRoleMailbox(fields.email, names.NName))) {
            refuse(fields.email);
            continue;
        }
        // The grid keeps display styles for MaxRecipients rows only.
        if (result.accepted >= MaxRecipients) {
            refuse(fields.email + OverLimitNote);
            continue;
        }

        Recipient r;
        r.row = ++result.accepted;
        SkipFields(rest, FieldsBeforeTitle);
        r.title = NextField(rest);
        r.sex = st.codes.sexOf(names.Gesch);
        r.codeLanguage = st.codes.language;
        r.firstName = CapitalizeFirst(names.VName);
        r.lastName = CapitalizeLastName(names.NName);
        r.email = fields.email;
        r.displayName = fields.displayName;
        if (callbacks.accepted)
            callbacks.accepted(r);
    }
    return result;
}

#include "recipients/AddressReader.h"

#include "platform/sheet/Spreadsheet.h"
#include "platform/text/LineReader.h"
#include "platform/text/VCardFile.h"
#include "recipients/NameAnalysis.h"
#include "recipients/RecipientState.h"
#include "recipients/RecipientTypes.h"

#include <QFile>

#include <algorithm>

namespace {
// A progress step on every 21st line.
constexpr int LinesPerStep = 20;

// Fields between the e-mail address (field 5) and the title (field 25).
constexpr int FieldsBeforeTitle = 19;
// The fields a line of the standard layout has, up to the title.
constexpr int FixedPlacesWidth = 25;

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

namespace {
// Where a Result and the callbacks hear of a line that yields no recipient.
void refuse(AddressReader::Result &result, const AddressReader::Callbacks &callbacks, const QString &entry,
            AddressReader::Refusal reason)
{
    ++result.refused;
    if (callbacks.refused)
        callbacks.refused(entry, reason);
}

// The next step of the progress bar on every 21st line.
void step(int &counter, const AddressReader::Callbacks &callbacks)
{
    if (counter < LinesPerStep) {
        ++counter;
        return;
    }
    counter = 0;
    if (callbacks.step)
        callbacks.step();
}
} // namespace

namespace {
// A vCard file: named .vcf, or beginning (after blank lines) with its first card.
bool isVCardFile(const QString &path)
{
    if (path.endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return StartsAsVCard(file.read(256));
}

// The columns a vCard file gives, as a list with headings: the name's prefix is the title (a
// "Herr" or "Frau" in it decides the salutation), the formatted name the display name; the
// organisation and the job title are fields.
const QStringList VCardHeadings = {
    QStringLiteral("Titel"),  QStringLiteral("Vorname"),      QStringLiteral("Nachname"), QStringLiteral("Anzeigename"),
    QStringLiteral("E-Mail"), QStringLiteral("Organisation"), QStringLiteral("Position"),
};
} // namespace

AddressReader::AddressReader(const QString &path, const QString &sheet)
{
    if (isVCardFile(path)) {
        auto cards = std::make_shared<std::vector<VCard>>(ReadVCards(path));
        m_nextRow = [cards, next = -1](QStringList &cells) mutable {
            if (next >= int(cards->size()))
                return false;
            if (next < 0) {
                cells = VCardHeadings;
            } else {
                const VCard &card = (*cards)[size_t(next)];
                cells = QStringList{card.prefix, card.givenName,    card.familyName, card.formattedName,
                                    card.email,  card.organisation, card.jobTitle};
            }
            ++next;
            return true;
        };
        return;
    }
    if (Spreadsheet::isWorkbook(path)) {
        auto workbook = std::make_shared<Spreadsheet>(path, sheet);
        // Only the first row's columns (the headings), or the places of the standard layout
        // without headings, are ever read: a cell far to the right of them costs nothing.
        m_nextRow = [workbook, row = 0, width = int(Spreadsheet::MaxColumns)](QStringList &cells) mutable {
            if (row >= workbook->rowCount())
                return false;
            cells = workbook->row(row++, width);
            if (row == 1)
                width = std::max(int(cells.size()), FixedPlacesWidth);
            return true;
        };
        return;
    }
    m_file = std::make_unique<LineReader>(path);
}

AddressReader::~AddressReader() = default;

AddressReader::Result AddressReader::read(const RecipientState &st, const Callbacks &callbacks)
{
    Result result;
    m_columns.reset();
    if (m_nextRow) {
        readTable(st, callbacks, result);
        result.columns = m_columns;
        return result;
    }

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
            } else if (!raw.contains('@')) {
                const QString first = m_file->decode(raw);
                const QChar separator = separatorOf(first);
                QStringList headings;
                if (splitRecord(first, separator, headings) && isHeadingLine(headings)) {
                    m_columns = ColumnMap::of(headings);
                    readWithHeadings(st, callbacks, separator, result);
                    result.columns = m_columns;
                    return result;
                }
            }
        }
        step(counter, callbacks);
        firstLineSeen = true;

        const QString line = m_file->decode(ConvertLine(raw));
        if (line.contains(QLatin1Char('"'))) {
            // Such a line cannot be split reliably; list it rather than lose it unseen.
            refuse(result, callbacks, m_file->decode(raw), Refusal::QuotedField);
            continue;
        }
        readFixedPlaces(st, callbacks, line, exportLayout, raw.trimmed().isEmpty(), result);
    }
    return result;
}

void AddressReader::readFixedPlaces(const RecipientState &st, const Callbacks &callbacks, QStringView line,
                                    bool exportLayout, bool emptyLine, Result &result)
{
    QStringView rest(line);
    const AddressLine fields = readNameFields(rest, exportLayout);
    TNamensSatz names = AnalyseName(st, fields.firstName, fields.lastName, fields.displayName, fields.email);
    names.VName = TrimLeadingSpaces(names.VName);

    if (names.VName.isEmpty()) {
        refuse(result, callbacks, fields.email, emptyLine ? Refusal::EmptyLine : Refusal::NoFirstName);
        return;
    }
    if (names.Gesch == Sex::Unknown && IsRoleMailbox(fields.email, names.NName)) {
        refuse(result, callbacks, fields.email, Refusal::RoleMailbox);
        return;
    }
    // The grid keeps display styles for MaxRecipients rows only.
    if (result.accepted >= MaxRecipients) {
        refuse(result, callbacks, fields.email, Refusal::OverLimit);
        return;
    }

    Recipient r;
    r.row = ++result.accepted;
    SkipFields(rest, FieldsBeforeTitle);
    r.title = NextField(rest);
    r.sex = names.Gesch;
    r.codeLanguage = st.codes.languageOrGerman();
    r.firstName = CapitalizeFirst(names.VName);
    r.lastName = CapitalizeLastName(names.NName);
    r.email = fields.email;
    r.displayName = fields.displayName;
    if (callbacks.accepted)
        callbacks.accepted(r);
}

void AddressReader::readTable(const RecipientState &st, const Callbacks &callbacks, Result &result)
{
    Record first;
    if (!nextRecord(QChar(), first))
        return;
    if (isHeadingLine(first.fields)) {
        m_columns = ColumnMap::of(first.fields);
        readWithHeadings(st, callbacks, QChar(), result);
        return;
    }
    // Without headings the cells stand at the places of the standard layout.
    int counter = 0;
    Record record = std::move(first);
    do {
        step(counter, callbacks);
        for (QString &cell : record.fields)
            cell.replace(QLatin1Char(';'), QLatin1Char(','));
        readFixedPlaces(st, callbacks, record.fields.join(QLatin1Char(';')), false, record.empty, result);
    } while (nextRecord(QChar(), record));
}

namespace {
// A quoted field may run over this many lines; a quote left open by mistake then costs
// that line, not the rest of the file.
constexpr int MaxLinesPerRecord = 100;

// The sex and the title that a salutation or title cell gives: "Herr", "Frau", "Mr.",
// "Ms.", "m", "w", ... decide the sex; the other words ("Dr.", "Prof.") are the title.
struct SalutationCell
{
    Sex sex = Sex::Unknown;
    QString title;
};

SalutationCell readSalutation(const QString &cell)
{
    static const QStringList male = {"herr", "herrn", "mr", "mister", "m", "male", "männlich", "mann"};
    static const QStringList female = {"frau", "mrs", "ms", "miss", "w", "f", "female", "weiblich"};
    SalutationCell out;
    QStringList title;
    for (const QString &word : cell.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QString bare = word.toLower();
        if (bare.endsWith(QLatin1Char('.')))
            bare.chop(1);
        const Sex sex = male.contains(bare) ? Sex::Male : female.contains(bare) ? Sex::Female : Sex::Unknown;
        if (sex == Sex::Unknown)
            title.append(word);
        else
            out.sex = (out.sex == Sex::Unknown || out.sex == sex) ? sex : Sex::Either;
    }
    out.title = title.join(QLatin1Char(' '));
    return out;
}
} // namespace

bool AddressReader::nextRecord(QChar separator, Record &record)
{
    if (m_nextRow) {
        record = Record();
        if (!m_nextRow(record.fields))
            return false;
        record.text = record.fields.join(QStringLiteral(", "));
        record.empty = std::all_of(record.fields.cbegin(), record.fields.cend(),
                                   [](const QString &cell) { return cell.trimmed().isEmpty(); });
        return true;
    }
    const auto nextLine = [this](QByteArray &line) {
        if (!m_ahead.empty()) {
            line = std::move(m_ahead.front());
            m_ahead.pop_front();
            return true;
        }
        return m_file->readLine(line);
    };
    QByteArray raw;
    if (!nextLine(raw))
        return false;
    record = Record();
    record.text = m_file->decode(raw);
    record.empty = raw.trimmed().isEmpty();
    if (splitRecord(record.text, separator, record.fields))
        return true;
    // A quoted field goes on in the next lines.
    std::vector<QByteArray> taken;
    QString joined = record.text;
    while (int(taken.size()) < MaxLinesPerRecord) {
        QByteArray more;
        if (!nextLine(more))
            break;
        joined += QLatin1Char('\n') + m_file->decode(more);
        taken.push_back(std::move(more));
        if (splitRecord(joined, separator, record.fields)) {
            record.text = joined;
            return true;
        }
    }
    // Never closed: this line cannot be split; the lines after it are read again.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
        m_ahead.push_front(std::move(*it));
    record.open = true;
    record.fields.clear();
    return true;
}

namespace {
// The columns of a list with headings that make a recipient.
struct HeadedColumns
{
    explicit HeadedColumns(const ColumnMap &map)
        : firstName(map.columnOf(ColumnMeaning::FirstName)), lastName(map.columnOf(ColumnMeaning::LastName)),
          displayName(map.columnOf(ColumnMeaning::DisplayName)), email(map.columnOf(ColumnMeaning::Email)),
          title(map.columnOf(ColumnMeaning::Title)), salutation(map.columnOf(ColumnMeaning::Salutation)),
          fields(map.fields())
    {}
    int firstName, lastName, displayName, email, title, salutation;
    std::vector<std::pair<int, QString>> fields;
};

// One row of a list with headings, split into its cells: a recipient, or a refusal.
void readHeadedRow(const RecipientState &st, const AddressReader::Callbacks &callbacks, const QStringList &cells,
                   bool emptyLine, const HeadedColumns &columns, AddressReader::Result &result)
{
    using Refusal = AddressReader::Refusal;
    const auto cell = [&cells](int col) { return col >= 0 && col < cells.size() ? cells[col].trimmed() : QString(); };
    const QString firstName = StripComment(cell(columns.firstName));
    const QString lastName = StripComment(cell(columns.lastName));
    const QString displayName = StripComment(cell(columns.displayName));
    const QString email = cell(columns.email);
    TNamensSatz names = AnalyseName(st, firstName, lastName, displayName, email);
    names.VName = TrimLeadingSpaces(names.VName);

    // The list's own salutation decides over the first-name table.
    const SalutationCell salutation = readSalutation(cell(columns.salutation));
    const SalutationCell titleCell = readSalutation(cell(columns.title));
    Sex sex = names.Gesch;
    if (salutation.sex != Sex::Unknown)
        sex = salutation.sex;
    else if (titleCell.sex != Sex::Unknown)
        sex = titleCell.sex;

    if (names.VName.isEmpty())
        return refuse(result, callbacks, email, emptyLine ? Refusal::EmptyLine : Refusal::NoFirstName);
    if (sex == Sex::Unknown && IsRoleMailbox(email, names.NName))
        return refuse(result, callbacks, email, Refusal::RoleMailbox);
    if (result.accepted >= MaxRecipients)
        return refuse(result, callbacks, email, Refusal::OverLimit);

    Recipient r;
    r.row = ++result.accepted;
    r.title = columns.title >= 0 ? titleCell.title : salutation.title;
    r.sex = sex;
    r.codeLanguage = st.codes.languageOrGerman();
    r.firstName = CapitalizeFirst(names.VName);
    r.lastName = CapitalizeLastName(names.NName);
    r.email = email;
    r.displayName = displayName;
    for (const auto &[col, name] : columns.fields) {
        QString value = cell(col);
        if (!value.isEmpty())
            r.more.insert(name, std::move(value));
    }
    if (callbacks.accepted)
        callbacks.accepted(r);
}
} // namespace

void AddressReader::readWithHeadings(const RecipientState &st, const Callbacks &callbacks, QChar separator,
                                     Result &result)
{
    std::vector<Record> first;
    Record record;
    while (int(first.size()) < FirstRowsShown && nextRecord(separator, record))
        first.push_back(std::move(record));
    if (callbacks.columns) {
        std::vector<QStringList> shown;
        for (const Record &r : first)
            shown.push_back(r.fields);
        if (!callbacks.columns(*m_columns, shown)) {
            result.stopped = true;
            return;
        }
    }
    const HeadedColumns columns(*m_columns);
    int counter = 0;
    size_t next = 0;
    for (;;) {
        if (next < first.size())
            record = std::move(first[next++]);
        else if (!nextRecord(separator, record))
            break;
        step(counter, callbacks);
        if (record.open)
            refuse(result, callbacks, record.text, Refusal::QuotedField);
        else
            readHeadedRow(st, callbacks, record.fields, record.empty, columns, result);
    }
}

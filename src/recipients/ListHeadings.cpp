#include "recipients/ListHeadings.h"

#include "recipients/AsciiCase.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// A heading as compared: lower case, letters and digits only ("E-Mail-Adresse" and
// "e-mail adresse" are one heading).
QString bareHeading(QStringView heading)
{
    QString bare;
    bare.reserve(heading.size());
    for (const QChar c : heading) {
        if (c.isLetterOrNumber())
            bare += c.toLower();
    }
    return bare;
}

struct KnownHeading
{
    const char *bare; // as bareHeading gives it, UTF-8
    ColumnMeaning meaning;
};

// The headings of German and English lists and of the contact exports of the common mail
// programs (Outlook, Thunderbird), web mail (Google, Yahoo) and phones. "Name" is decided
// apart (the last name beside a first-name column, else the display name).
constexpr KnownHeading KnownHeadings[] = {
    {"vorname", ColumnMeaning::FirstName},
    {"vornamen", ColumnMeaning::FirstName},
    {"rufname", ColumnMeaning::FirstName},
    {"firstname", ColumnMeaning::FirstName},
    {"first", ColumnMeaning::FirstName},
    {"givenname", ColumnMeaning::FirstName},
    {"forename", ColumnMeaning::FirstName},
    {"nachname", ColumnMeaning::LastName},
    {"familienname", ColumnMeaning::LastName},
    {"zuname", ColumnMeaning::LastName},
    {"lastname", ColumnMeaning::LastName},
    {"last", ColumnMeaning::LastName},
    {"surname", ColumnMeaning::LastName},
    {"familyname", ColumnMeaning::LastName},
    {"anzeigename", ColumnMeaning::DisplayName},
    {"displayname", ColumnMeaning::DisplayName},
    {"fullname", ColumnMeaning::DisplayName},
    {"vollständigername", ColumnMeaning::DisplayName},
    {"vollername", ColumnMeaning::DisplayName},
    {"email", ColumnMeaning::Email},
    {"mail", ColumnMeaning::Email},
    {"emailadresse", ColumnMeaning::Email},
    {"mailadresse", ColumnMeaning::Email},
    {"emailaddress", ColumnMeaning::Email},
    {"mailaddress", ColumnMeaning::Email},
    {"primaryemail", ColumnMeaning::Email},
    {"primäreemailadresse", ColumnMeaning::Email},
    {"email1value", ColumnMeaning::Email},
    {"email1", ColumnMeaning::Email},
    {"emailadresse1", ColumnMeaning::Email},
    {"titel", ColumnMeaning::Title},
    {"title", ColumnMeaning::Title},
    {"akademischertitel", ColumnMeaning::Title},
    {"anrede", ColumnMeaning::Salutation},
    {"salutation", ColumnMeaning::Salutation},
    {"nameprefix", ColumnMeaning::Salutation},
    {"namenspräfix", ColumnMeaning::Salutation},
    {"prefix", ColumnMeaning::Salutation},
    {"honorific", ColumnMeaning::Salutation},
};

// The names of the meanings that a --column choice may give ("E-Mail=Mail"), beside the
// headings above.
constexpr KnownHeading ChoiceNames[] = {
    {"feld", ColumnMeaning::Field},
    {"field", ColumnMeaning::Field},
    {"name", ColumnMeaning::LastName},
};

const QHash<QString, ColumnMeaning> &knownHeadings()
{
    static const QHash<QString, ColumnMeaning> table = [] {
        QHash<QString, ColumnMeaning> t;
        for (const KnownHeading &k : KnownHeadings)
            t.insert(QString::fromUtf8(k.bare), k.meaning);
        return t;
    }();
    return table;
}

bool isNameHeading(QStringView heading)
{
    return bareHeading(heading) == QLatin1String("name");
}

} // namespace

std::optional<ColumnMeaning> meaningOfHeading(QStringView heading)
{
    const auto found = knownHeadings().constFind(bareHeading(heading));
    if (found == knownHeadings().cend())
        return std::nullopt;
    return *found;
}

bool isBuiltInFieldName(QStringView name)
{
    const QStringView bare = name.trimmed();
    return std::any_of(std::begin(BuiltInFieldNames), std::end(BuiltInFieldNames), [&](const BuiltInFieldName &n) {
        return EqualsIgnoringAsciiCase(bare, QString::fromLatin1(n.german))
               || EqualsIgnoringAsciiCase(bare, QString::fromLatin1(n.english));
    });
}

int ColumnMap::columnOf(ColumnMeaning meaning) const
{
    const auto found = std::find(meanings.begin(), meanings.end(), meaning);
    return found == meanings.end() ? -1 : int(found - meanings.begin());
}

std::vector<std::pair<int, QString>> ColumnMap::fields() const
{
    std::vector<std::pair<int, QString>> out;
    for (size_t c = 0; c < meanings.size(); ++c) {
        if (meanings[c] == ColumnMeaning::Field)
            out.emplace_back(int(c), headings[qsizetype(c)]);
    }
    return out;
}

QStringList ColumnMap::fieldNames() const
{
    QStringList names;
    for (const auto &field : fields())
        names.append(field.second);
    return names;
}

ColumnMap ColumnMap::of(const QStringList &headings)
{
    ColumnMap map;
    for (const QString &h : headings)
        map.headings.append(h.trimmed());
    map.meanings.assign(size_t(headings.size()), ColumnMeaning::Field);
    for (qsizetype c = 0; c < map.headings.size(); ++c) {
        const std::optional<ColumnMeaning> meaning = meaningOfHeading(map.headings[c]);
        // The first column of a meaning takes it; a second address column is a field.
        if (meaning && map.columnOf(*meaning) < 0)
            map.meanings[size_t(c)] = *meaning;
        else if (map.headings[c].isEmpty())
            map.meanings[size_t(c)] = ColumnMeaning::Ignored;
    }
    // "Name" beside a first name and no last name is the last name ("Vorname;Name"),
    // otherwise the whole name ("Name,Email"; Google's "Name,Given Name,Family Name").
    for (qsizetype c = 0; c < map.headings.size(); ++c) {
        if (!isNameHeading(map.headings[c]))
            continue;
        if (map.columnOf(ColumnMeaning::FirstName) >= 0 && map.columnOf(ColumnMeaning::LastName) < 0)
            map.meanings[size_t(c)] = ColumnMeaning::LastName;
        else if (map.columnOf(ColumnMeaning::DisplayName) < 0)
            map.meanings[size_t(c)] = ColumnMeaning::DisplayName;
    }
    map.checkFieldNames();
    return map;
}

void ColumnMap::checkFieldNames()
{
    problems.erase(std::remove_if(problems.begin(), problems.end(),
                                  [](const Problem &p) {
                                      return p.kind == Problem::Kind::SharedName || p.kind == Problem::Kind::BuiltInName
                                             || p.kind == Problem::Kind::UnusableName;
                                  }),
                   problems.end());
    QSet<QString> taken;
    for (size_t c = 0; c < meanings.size(); ++c) {
        if (meanings[c] != ColumnMeaning::Field)
            continue;
        const QString &name = headings[qsizetype(c)];
        const QString key = AsciiUpper(name);
        std::optional<Problem::Kind> problem;
        if (isBuiltInFieldName(name))
            problem = Problem::Kind::BuiltInName;
        else if (taken.contains(key))
            problem = Problem::Kind::SharedName;
        else if (name.contains(QLatin1String("{{")) || name.contains(QLatin1String("}}")))
            problem = Problem::Kind::UnusableName;
        if (problem) {
            problems.push_back({*problem, int(c), name});
            meanings[c] = ColumnMeaning::Ignored;
            continue;
        }
        taken.insert(key);
    }
}

void ColumnMap::set(int column, ColumnMeaning meaning)
{
    if (column < 0 || size_t(column) >= meanings.size())
        return;
    if (meaning != ColumnMeaning::Field && meaning != ColumnMeaning::Ignored) {
        for (ColumnMeaning &m : meanings) {
            if (m == meaning)
                m = ColumnMeaning::Field;
        }
    }
    meanings[size_t(column)] = meaning;
    checkFieldNames();
}

bool ColumnMap::choose(const QString &column, const QString &meaning)
{
    int index = -1;
    for (qsizetype c = 0; c < headings.size() && index < 0; ++c) {
        if (headings[c].compare(column.trimmed(), Qt::CaseInsensitive) == 0)
            index = int(c);
    }
    bool isNumber = false;
    const int number = column.trimmed().toInt(&isNumber);
    if (index < 0 && isNumber && number >= 1 && number <= headings.size())
        index = number - 1;
    if (index < 0) {
        problems.push_back({Problem::Kind::UnknownColumn, -1, column});
        return false;
    }

    std::optional<ColumnMeaning> chosen;
    if (meaning.trimmed() == QLatin1String("-")) {
        chosen = ColumnMeaning::Ignored;
    } else {
        const QString bare = bareHeading(meaning);
        for (const KnownHeading &k : ChoiceNames) {
            if (bare == QString::fromUtf8(k.bare))
                chosen = k.meaning;
        }
        if (!chosen)
            chosen = meaningOfHeading(meaning);
    }
    if (!chosen) {
        problems.push_back({Problem::Kind::UnknownMeaning, index, meaning});
        return false;
    }
    set(index, *chosen);
    return true;
}

QChar separatorOf(QStringView headingLine)
{
    int tabs = 0, semicolons = 0, commas = 0;
    bool quoted = false;
    for (const QChar c : headingLine) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\t'))
            ++tabs;
        else if (c == QLatin1Char(';'))
            ++semicolons;
        else if (c == QLatin1Char(','))
            ++commas;
    }
    if (tabs > 0 && tabs >= semicolons && tabs >= commas)
        return QLatin1Char('\t');
    if (semicolons > commas)
        return QLatin1Char(';');
    return QLatin1Char(',');
}

bool splitRecord(QStringView record, QChar separator, QStringList &fields)
{
    fields.clear();
    QString field;
    qsizetype i = 0;
    const qsizetype n = record.size();
    for (;;) {
        field.clear();
        if (i < n && record[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                if (record[i] == QLatin1Char('"')) {
                    if (i + 1 < n && record[i + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                field += record[i++];
            }
            if (!closed)
                return false;
            // Text after the closing quote up to the separator belongs to the field.
            while (i < n && record[i] != separator)
                field += record[i++];
        } else {
            const qsizetype end = record.indexOf(separator, i);
            const qsizetype to = end < 0 ? n : end;
            field = record.mid(i, to - i).toString();
            i = to;
        }
        fields.append(field);
        if (i >= n)
            return true;
        ++i; // the separator
    }
}

bool isHeadingLine(const QStringList &fields)
{
    int known = 0;
    bool address = false;
    for (const QString &f : fields) {
        if (f.contains(QLatin1Char('@')))
            return false;
        const std::optional<ColumnMeaning> meaning = meaningOfHeading(f);
        if (meaning || isNameHeading(f))
            ++known;
        address = address || meaning == ColumnMeaning::Email;
    }
    return address || known >= 2;
}

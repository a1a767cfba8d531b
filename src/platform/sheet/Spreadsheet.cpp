#include "platform/sheet/Spreadsheet.h"

#include "platform/system/PostelloError.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QLocale>
#include <QXmlStreamReader>

#include <expat.h>
#include <zip.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <limits>
#include <memory>

namespace {

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void throwDamaged(const QString &path, const QString &reason)
{
    throw PostelloError(ErrorKind::InOut, &ErrorTexts::sheetDamaged, {nativePath(path), reason}, nativePath(path));
}

// A damaged file, told by one of the sheet sentences; `values` fill %2, %3.
[[noreturn]] void throwDamagedBy(const QString &path, PostelloError::Sentence sentence, QStringList values = {})
{
    throw PostelloError(ErrorKind::InOut, sentence, QStringList{nativePath(path)} + values, nativePath(path));
}

[[noreturn]] void throwProtected(const QString &path)
{
    throw PostelloError(ErrorKind::InOut, &ErrorTexts::sheetProtected, {nativePath(path)}, nativePath(path));
}

// An entry of the zip container, read as a device: the XML reader pulls it in pieces. The
// bytes it gives count against the budget of the whole workbook.
class ZipEntryDevice : public QIODevice
{
public:
    ZipEntryDevice(zip_file_t *file, qint64 &budget) : m_file(file), m_budget(budget) { open(QIODevice::ReadOnly); }
    ~ZipEntryDevice() override { zip_fclose(m_file); }

    [[nodiscard]] bool isSequential() const override { return true; }
    [[nodiscard]] bool overBudget() const { return m_overBudget; }
    [[nodiscard]] const QString &failure() const { return m_failure; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_budget <= 0) {
            m_overBudget = true;
            return -1;
        }
        const zip_int64_t n = zip_fread(m_file, data, zip_uint64_t(std::min(maxSize, m_budget)));
        if (n < 0) {
            m_failure = QString::fromLocal8Bit(zip_error_strerror(zip_file_get_error(m_file)));
            return -1;
        }
        m_budget -= n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    zip_file_t *m_file;
    qint64 &m_budget;
    bool m_overBudget = false;
    QString m_failure;
};

class ZipArchive
{
public:
    explicit ZipArchive(const QString &path) : m_path(path)
    {
        int code = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
        if (!m_zip) {
            if (code == ZIP_ER_OPEN || code == ZIP_ER_READ) {
                QFile file(path);
                file.open(QIODevice::ReadOnly);
                throw PostelloError(ErrorKind::FileOpen, &ErrorTexts::fileCannotOpen,
                                    {nativePath(path), file.errorString()}, nativePath(path));
            }
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            const QString reason = QString::fromLocal8Bit(zip_error_strerror(&error));
            zip_error_fini(&error);
            throwDamaged(path, reason);
        }
    }
    ~ZipArchive() { zip_discard(m_zip); }
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    [[nodiscard]] bool has(const QString &name) const { return index(name) >= 0; }

    // The entry `name` as a device; nullptr when the container has no such entry.
    std::unique_ptr<ZipEntryDevice> open(const QString &name)
    {
        const zip_int64_t i = index(name);
        if (i < 0)
            return nullptr;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_zip, zip_uint64_t(i), 0, &stat) == 0) {
            if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
                throwProtected(m_path);
            // Refused at once when the container itself says it is too much.
            if ((stat.valid & ZIP_STAT_SIZE) && qint64(stat.size) > m_budget)
                tooLarge();
        }
        zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(i), 0);
        if (!file) {
            const int code = zip_error_code_zip(zip_get_error(m_zip));
            if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP)
                throwProtected(m_path);
            throwDamaged(m_path, QString::fromLocal8Bit(zip_strerror(m_zip)));
        }
        return std::make_unique<ZipEntryDevice>(file, m_budget);
    }

    // The whole entry `name`; empty when there is none.
    QByteArray read(const QString &name)
    {
        const std::unique_ptr<ZipEntryDevice> device = open(name);
        if (!device)
            return {};
        QByteArray all = device->readAll();
        finish(*device, false);
        return all;
    }

    // Throws when reading `device` stopped short: over the budget or a damaged entry (a
    // checksum that does not match, a broken stream). `xmlFailed` tells that the XML reader
    // stopped on the entry's text.
    void finish(const ZipEntryDevice &device, bool xmlFailed, const QString &xmlError = {})
    {
        if (device.overBudget())
            tooLarge();
        if (!device.failure().isEmpty())
            throwDamaged(m_path, device.failure());
        if (xmlFailed)
            throwDamaged(m_path, xmlError);
    }

    [[noreturn]] void tooLarge() const
    {
        throw PostelloError(ErrorKind::InOut, &ErrorTexts::sheetTooLarge,
                            {nativePath(m_path), QString::number(Spreadsheet::MaxUnpackedBytes / (1024 * 1024))},
                            nativePath(m_path));
    }

private:
    [[nodiscard]] zip_int64_t index(const QString &name) const
    {
        return zip_name_locate(m_zip, name.toUtf8().constData(), 0);
    }

    QString m_path;
    zip_t *m_zip = nullptr;
    qint64 m_budget = Spreadsheet::MaxUnpackedBytes;
};

// A cell's reference as the spreadsheet shows it: "C7" for column 2 (from 0) of row 7.
QString referenceOf(int column, int row)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

// The column of a cell reference ("C7" is 2), -1 when it has none.
int columnOfReference(const char *reference)
{
    int column = 0;
    int i = 0;
    for (; reference[i] != 0; ++i) {
        char c = reference[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            break;
        if (i >= 3)
            return -1;
        column = column * 26 + (c - 'A' + 1);
    }
    return i == 0 ? -1 : column - 1;
}

// How a style shows a number: plainly, or as a date or time by a Qt format.
struct NumberStyle
{
    bool dateTime = false;
    QString format; // Qt's date-time format
};

// Excel's format code of a date or time as Qt's format; empty when the code shows no date
// or time. The first of several sections counts; colours, locales ([$-407]) and elapsed
// times ([h]) in brackets are left out, quoted and escaped literals kept.
class DateFormat
{
public:
    explicit DateFormat(const QString &code) : m_code(code) {}

    QString read()
    {
        for (qsizetype i = 0; i < m_code.size() && m_code[i] != u';'; ++i) {
            const QChar c = m_code[i];
            if (c == u'[') {
                if (!bracket(i))
                    break;
            } else if (c == u'"' || (c == u'\\' && i + 1 < m_code.size())) {
                literal(i);
            } else if (!run(i)) {
                return {}; // a number format, not a date
            }
        }
        return m_any ? m_out : QString();
    }

private:
    // [h], [mm], [ss] (elapsed time, shown as a time of day); colours and locales are left out.
    bool bracket(qsizetype &i)
    {
        const qsizetype end = m_code.indexOf(u']', i);
        if (end < 0)
            return false;
        const QString inside = m_code.mid(i + 1, end - i - 1).toLower();
        if (inside == u"h" || inside == u"hh" || inside == u"m" || inside == u"mm" || inside == u"s"
            || inside == u"ss") {
            m_out += inside;
            m_hourBefore = m_hourBefore || inside.startsWith(u'h');
            m_any = true;
        }
        i = end;
        return true;
    }

    // "quoted text" or one \escaped character, kept as Qt's quoted text.
    void literal(qsizetype &i)
    {
        if (m_code[i] == u'\\') {
            m_out += u'\'' + QString(m_code[++i]) + u'\'';
            return;
        }
        const qsizetype end = m_code.indexOf(u'"', i + 1);
        const QString text = m_code.mid(i + 1, (end < 0 ? m_code.size() : end) - i - 1);
        m_out += u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
        i = end < 0 ? m_code.size() : end;
    }

    // A run of one letter (yyyy, mm, d, ...) or another character; false for a number's digit
    // place before any date part.
    bool run(qsizetype &i)
    {
        const QChar c = m_code[i];
        const QChar lower = c.toLower();
        qsizetype count = 1;
        while (i + count < m_code.size() && m_code[i + count].toLower() == lower)
            ++count;
        if (m_code.mid(i, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0) {
            m_out += QStringLiteral("AP");
            i += 4;
            return true;
        }
        if (lower == u'_' || lower == u'*') {
            ++i; // padding with the next character
            return true;
        }
        const QString part = datePart(lower, i, count);
        if (!part.isEmpty()) {
            m_out += part;
            m_any = true;
        } else if (lower == u'0' || lower == u'#' || lower == u'?' || lower == u'@' || lower == u'e' || lower == u'g') {
            if (!m_any)
                return false;
            m_out += c;
            count = 1;
        } else {
            m_out += c.isLetter() ? u'\'' + QString(count, c) + u'\'' : QString(count, c);
        }
        i += count - 1;
        return true;
    }

    // Qt's form of a run of y, d, h, s or m; empty for any other letter.
    QString datePart(QChar lower, qsizetype i, qsizetype count)
    {
        if (lower == u'y')
            return count <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        if (lower == u'd')
            return QString(std::min<qsizetype>(count, 4), u'd');
        if (lower == u'h') {
            m_hourBefore = true;
            return QString(std::min<qsizetype>(count, 2), u'h');
        }
        if (lower == u's')
            return QString(std::min<qsizetype>(count, 2), u's');
        if (lower != u'm')
            return {};
        // Minutes after an hour or before seconds; otherwise the month.
        qsizetype next = i + count;
        while (next < m_code.size() && !m_code[next].isLetter())
            ++next;
        const bool minutes = count <= 2 && (m_hourBefore || (next < m_code.size() && m_code[next].toLower() == u's'));
        return minutes ? QString(count, u'm') : QString(std::min<qsizetype>(count, 4), u'M');
    }

    const QString &m_code;
    QString m_out;
    bool m_any = false;
    bool m_hourBefore = false; // a following "m" is minutes
};

QString dateFormatOf(const QString &code)
{
    return DateFormat(code).read();
}

// The built-in number formats of Excel that show dates and times. 14 and 22 follow the
// system's short date, as Excel does.
QString builtInDateFormat(int id)
{
    QString shortDate = QLocale().dateFormat(QLocale::ShortFormat);
    if (!shortDate.contains(QStringLiteral("yyyy")))
        shortDate.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    switch (id) {
    case 14: return shortDate;
    case 15: return QStringLiteral("d-MMM-yy");
    case 16: return QStringLiteral("d-MMM");
    case 17: return QStringLiteral("MMM-yy");
    case 18: return QStringLiteral("h:mm AP");
    case 19: return QStringLiteral("h:mm:ss AP");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return shortDate + QStringLiteral(" h:mm");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("h:mm:ss");
    case 47: return QStringLiteral("mm:ss");
    default: return {};
    }
}

// A number as a spreadsheet shows it in its general format: up to 15 significant digits,
// no trailing zeros, no exponent for the numbers an address list holds (member numbers,
// postcodes, phone numbers of up to 15 digits).
QString generalNumber(double value)
{
    if (std::isfinite(value) && std::fabs(value) < 1e15 && value == std::floor(value))
        return QString::number(qint64(value));
    QString text = QString::number(value, 'g', 15);
    return text;
}

// A serial day number (days since 30 December 1899, or 1 January 1904) in the style's
// format. Counted as a date and a time of day, apart from any time zone. A number no
// calendar of the spreadsheets holds (before the year 1, after 9999, infinite or not a number)
// is shown as the number it is, as no date could be made of it.
QString dateText(double serial, bool date1904, const QString &format, const QLocale &locale)
{
    constexpr qint64 MsPerDay = 86400000;
    // Some 27,000 years either way: the milliseconds below stay far inside 64 bits.
    if (!std::isfinite(serial) || std::fabs(serial) >= 1e7)
        return generalNumber(serial);
    const qint64 ms = std::llround(serial * double(MsPerDay));
    const qint64 days = ms >= 0 ? ms / MsPerDay : -((-ms + MsPerDay - 1) / MsPerDay);
    const QDate date = (date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30)).addDays(days);
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return generalNumber(serial);
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(ms - days * MsPerDay));
    return locale.toString(QDateTime(date, time, Qt::UTC), format);
}

// A whole number written in an attribute; `fallback` when it is none or out of int's range.
int wholeNumber(const char *text, int fallback)
{
    if (!text)
        return fallback;
    int value = 0;
    const char *end = text + std::strlen(text);
    const auto [stop, failed] = std::from_chars(text, end, value);
    return failed == std::errc() && stop == end ? value : fallback;
}

// The local name of an element or attribute, without its prefix ("x:c" is "c"; Excel writes
// the sheet's namespace as the default one, other writers with a prefix).
const char *localName(const XML_Char *name)
{
    for (const char *p = name; *p; ++p) {
        if (*p == ':')
            return p + 1;
    }
    return name;
}

const char *attributeOf(const XML_Char **attributes, const char *wanted)
{
    for (; *attributes; attributes += 2) {
        if (std::strcmp(localName(attributes[0]), wanted) == 0)
            return attributes[1];
    }
    return nullptr;
}

bool named(const char *name, const char *wanted)
{
    return std::strcmp(name, wanted) == 0;
}

// expat over one entry of the container, read in pieces: its callbacks go to the element
// and text hooks of the reader that derives from it. An error thrown in a hook is not
// thrown through expat's frames: the parser stops, and parse() throws it.
class ExpatReader
{
public:
    ExpatReader() : m_parser(XML_ParserCreate(nullptr))
    {
        XML_SetUserData(m_parser, this);
        XML_SetElementHandler(
            m_parser,
            [](void *self, const XML_Char *name, const XML_Char **attributes) {
                static_cast<ExpatReader *>(self)->guard([&](ExpatReader &r) { r.start(localName(name), attributes); });
            },
            [](void *self, const XML_Char *name) {
                static_cast<ExpatReader *>(self)->guard([&](ExpatReader &r) { r.end(localName(name)); });
            });
        XML_SetCharacterDataHandler(m_parser, [](void *self, const XML_Char *s, int length) {
            static_cast<ExpatReader *>(self)->guard([&](ExpatReader &r) { r.text(s, length); });
        });
    }
    virtual ~ExpatReader() { XML_ParserFree(m_parser); }
    ExpatReader(const ExpatReader &) = delete;
    ExpatReader &operator=(const ExpatReader &) = delete;

    // Reads the whole entry, or up to finish(). Throws what a hook threw, or that the entry
    // is damaged (naming `path`).
    void parse(ZipArchive &zip, ZipEntryDevice &device, const QString &path)
    {
        QByteArray buffer(256 * 1024, Qt::Uninitialized);
        for (;;) {
            const qint64 n = device.read(buffer.data(), buffer.size());
            zip.finish(device, false);
            if (n < 0)
                throwDamagedBy(path, &ErrorTexts::sheetUnreadable);
            const XML_Status status = XML_Parse(m_parser, buffer.constData(), int(n), n == 0 ? XML_TRUE : XML_FALSE);
            if (m_failure)
                std::rethrow_exception(m_failure);
            if (m_finished)
                return;
            if (status != XML_STATUS_OK) {
                throwDamagedBy(path, &ErrorTexts::sheetXmlError,
                               {QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(m_parser))),
                                QString::number(XML_GetCurrentLineNumber(m_parser))});
            }
            if (n == 0)
                return;
        }
    }

protected:
    virtual void start(const char *name, const XML_Char **attributes) = 0;
    virtual void end(const char *name) = 0;
    virtual void text(const char *s, int length) = 0;
    // The rest of the entry is not needed.
    void finish()
    {
        m_finished = true;
        XML_StopParser(m_parser, XML_FALSE);
    }

private:
    template<typename Hook> void guard(Hook &&hook)
    {
        if (m_failure || m_finished)
            return;
        try {
            hook(*this);
        } catch (...) {
            m_failure = std::current_exception();
            XML_StopParser(m_parser, XML_FALSE);
        }
    }

    XML_Parser m_parser;
    std::exception_ptr m_failure;
    bool m_finished = false;
};

} // namespace

class SpreadsheetReader
{
public:
    SpreadsheetReader(Spreadsheet &sheet, const QString &path) : m_sheet(sheet), m_path(path), m_zip(path) {}

    void read(const QString &wanted)
    {
        if (m_zip.has(QStringLiteral("xl/workbook.xml")))
            readExcel(wanted);
        else if (m_zip.has(QStringLiteral("content.xml")))
            readOpenDocument(wanted);
        else
            throwDamagedBy(m_path, &ErrorTexts::sheetNoWorkbook);
    }

private:
    // --- What the sheet may build ---

    // Throws when `cells` more cells of `chars` characters together, the first of them at
    // `column` of `row`, would take the sheet over its bounds.
    void spend(qint64 cells, qint64 chars, int column, qint64 row)
    {
        if (m_cells + cells > Spreadsheet::MaxCells)
            overBudget(&ErrorTexts::sheetTooManyCells, column, row, Spreadsheet::MaxCells);
        if (m_chars + chars > Spreadsheet::MaxTextChars)
            overBudget(&ErrorTexts::sheetTooMuchText, column, row, Spreadsheet::MaxTextChars);
        m_cells += cells;
        m_chars += chars;
    }
    // Throws when one cell's text of `chars` characters is longer than a cell may be.
    void checkCellLength(qint64 chars, int column, qint64 row) const
    {
        if (chars > Spreadsheet::MaxCellChars)
            overBudget(&ErrorTexts::sheetCellTooLong, column, row, Spreadsheet::MaxCellChars);
    }
    [[noreturn]] void overBudget(PostelloError::Sentence sentence, int column, qint64 row, qint64 bound) const
    {
        const QString cell = referenceOf(column, int(std::min<qint64>(row, std::numeric_limits<int>::max())));
        throw PostelloError(ErrorKind::InOut, sentence,
                            {nativePath(m_path), m_sheet.m_sheetName, cell, QLocale::c().toString(bound)},
                            nativePath(m_path));
    }

    // The sheet to read: the one asked for, or the first that is not hidden.
    int chooseSheet(const QString &wanted, const std::vector<bool> &hidden)
    {
        const QStringList &names = m_sheet.m_sheetNames;
        if (names.isEmpty())
            throwDamagedBy(m_path, &ErrorTexts::sheetNoSheets);
        if (!wanted.isEmpty()) {
            for (int i = 0; i < names.size(); ++i) {
                if (names[i].compare(wanted, Qt::CaseInsensitive) == 0)
                    return i;
            }
            throw PostelloError(ErrorKind::InOut, &ErrorTexts::sheetNotFound,
                                {nativePath(m_path), wanted, names.join(QStringLiteral(", "))}, nativePath(m_path));
        }
        for (int i = 0; i < names.size(); ++i) {
            if (!hidden[size_t(i)])
                return i;
        }
        return 0;
    }

    // --- Excel ---

    void readExcel(const QString &wanted)
    {
        // The sheets in their order, and where each one's part lies.
        QStringList relations;
        std::vector<bool> hidden;
        {
            QXmlStreamReader xml(m_zip.read(QStringLiteral("xl/workbook.xml")));
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement)
                    continue;
                const QXmlStreamAttributes attributes = xml.attributes();
                if (xml.name() == u"workbookPr") {
                    const QStringView date1904 = attributes.value(QLatin1String("date1904"));
                    m_date1904 = date1904 == u"1" || date1904 == u"true";
                } else if (xml.name() == u"sheet") {
                    m_sheet.m_sheetNames.append(attributes.value(QLatin1String("name")).toString());
                    QString id; // r:id, whatever the prefix of its namespace
                    for (const QXmlStreamAttribute &a : attributes) {
                        if (a.name() == u"id")
                            id = a.value().toString();
                    }
                    relations.append(id);
                    const QStringView state = attributes.value(QLatin1String("state"));
                    hidden.push_back(!state.isEmpty() && state != u"visible");
                }
            }
            if (xml.hasError())
                throwDamaged(m_path, xml.errorString());
        }
        const int chosen = chooseSheet(wanted, hidden);
        m_sheet.m_sheetName = m_sheet.m_sheetNames[chosen];

        QString target;
        {
            QXmlStreamReader xml(m_zip.read(QStringLiteral("xl/_rels/workbook.xml.rels")));
            while (!xml.atEnd()) {
                if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship"
                    && xml.attributes().value(QLatin1String("Id")) == relations[chosen])
                    target = xml.attributes().value(QLatin1String("Target")).toString();
            }
        }
        if (target.isEmpty())
            throwDamagedBy(m_path, &ErrorTexts::sheetSheetPartMissing, {m_sheet.m_sheetName});
        target = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;

        readSharedStrings();
        readStyles();
        readExcelSheet(target);
    }

    // The texts of <si> elements: every <t> of one, the phonetic guides of <rPh> left out.
    // Each is as long as a cell may be, and all of them count toward the sheet's text (a cell
    // that uses one counts it again).
    class SharedStringsParser : public ExpatReader
    {
    public:
        explicit SharedStringsParser(SpreadsheetReader &reader) : m_reader(reader) {}

    protected:
        void start(const char *name, const XML_Char **) override
        {
            if (named(name, "si")) {
                m_inString = true;
                m_text.clear();
            } else if (named(name, "rPh")) {
                ++m_phonetic;
            } else if (named(name, "t") && m_inString && m_phonetic == 0) {
                m_collect = true;
            }
        }
        void end(const char *name) override
        {
            m_collect = false;
            if (named(name, "si")) {
                QString text = QString::fromUtf8(m_text);
                m_reader.checkSharedString(text.size());
                m_reader.m_strings.append(std::move(text));
                m_inString = false;
            } else if (named(name, "rPh")) {
                --m_phonetic;
            }
        }
        void text(const char *s, int length) override
        {
            if (!m_collect)
                return;
            m_text.append(s, size_t(length));
            // Three bytes of UTF-8 make one character at most: over it, the text is too long.
            if (qint64(m_text.size()) > 3 * Spreadsheet::MaxCellChars)
                m_reader.checkSharedString(qint64(m_text.size()));
        }

    private:
        SpreadsheetReader &m_reader;
        std::string m_text;
        bool m_inString = false;
        bool m_collect = false;
        int m_phonetic = 0;
    };

    // A shared text is no cell of the sheet yet: it is named by its number.
    void checkSharedString(qint64 chars)
    {
        const qint64 index = m_strings.size();
        if (chars > Spreadsheet::MaxCellChars || m_sharedChars + chars > Spreadsheet::MaxTextChars) {
            throw PostelloError(ErrorKind::InOut, &ErrorTexts::sheetSharedTextTooLong,
                                {nativePath(m_path), QString::number(index),
                                 QLocale::c().toString(chars > Spreadsheet::MaxCellChars ? Spreadsheet::MaxCellChars
                                                                                         : Spreadsheet::MaxTextChars)},
                                nativePath(m_path));
        }
        m_sharedChars += chars;
    }

    void readSharedStrings()
    {
        const std::unique_ptr<ZipEntryDevice> device = m_zip.open(QStringLiteral("xl/sharedStrings.xml"));
        if (!device)
            return;
        SharedStringsParser parser(*this);
        parser.parse(m_zip, *device, m_path);
    }

    void readStyles()
    {
        const QByteArray styles = m_zip.read(QStringLiteral("xl/styles.xml"));
        if (styles.isEmpty())
            return;
        QHash<int, QString> codes;
        std::vector<int> formats;
        QXmlStreamReader xml(styles);
        bool inCellXfs = false;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (xml.name() == u"numFmt")
                    codes.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                                 xml.attributes().value(QLatin1String("formatCode")).toString());
                else if (xml.name() == u"cellXfs")
                    inCellXfs = true;
                else if (inCellXfs && xml.name() == u"xf")
                    formats.push_back(xml.attributes().value(QLatin1String("numFmtId")).toInt());
            } else if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") {
                inCellXfs = false;
            }
        }
        if (xml.hasError())
            throwDamaged(m_path, xml.errorString());
        for (const int id : formats) {
            NumberStyle style;
            style.format = codes.contains(id) ? dateFormatOf(codes.value(id)) : builtInDateFormat(id);
            style.dateTime = !style.format.isEmpty();
            m_styles.push_back(style);
        }
    }

    // The sheet is the bulk of a workbook (some 30 MB of XML for 64000 rows of ten cells):
    // expat reads it as a stream of callbacks, several times faster than a reader that makes
    // an object of every token.
    void readExcelSheet(const QString &part)
    {
        const std::unique_ptr<ZipEntryDevice> device = m_zip.open(part);
        if (!device)
            throwDamagedBy(m_path, &ErrorTexts::sheetPartMissing, {part});
        ExcelSheetParser parser(*this);
        parser.parse(m_zip, *device, m_path);
    }

    // One cell of an Excel sheet, as its element gave it.
    struct ExcelCell
    {
        int row = 0;
        int column = 0;
        std::string reference; // "C7"; may be missing
        std::string type;      // the "t" attribute: s, inlineStr, str, b, e, d, or empty for a number
        int style = 0;
        std::string value; // the text of <v>
        bool hasValue = false;
        bool formula = false;
        std::string inlineText; // the text of <is>
    };

    void finishExcelCell(const ExcelCell &cell)
    {
        const QString reference =
            cell.reference.empty() ? referenceOf(cell.column, cell.row) : QString::fromStdString(cell.reference);
        // A formula whose result was never stored (as some writers leave it): an empty value
        // is a result only for a formula that gives text.
        if (cell.formula && (!cell.hasValue || (cell.value.empty() && cell.type != "str"))) {
            throw PostelloError(ErrorKind::InOut, &ErrorTexts::sheetFormulaWithoutValue,
                                {nativePath(m_path), QString::number(cell.row), reference}, nativePath(m_path));
        }
        const std::string &type = cell.type;
        const std::string &value = cell.value;
        QString shown;
        if (type == "s") {
            int index = -1;
            const auto [end, failed] = std::from_chars(value.data(), value.data() + value.size(), index);
            if (failed != std::errc() || end != value.data() + value.size() || index < 0 || index >= m_strings.size())
                throwDamagedBy(m_path, &ErrorTexts::sheetCellNoText, {reference, QString::fromStdString(value)});
            shown = m_strings[index];
        } else if (type == "inlineStr") {
            shown = QString::fromUtf8(cell.inlineText);
        } else if (type == "b") {
            shown = value == "1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else if (type == "str" || type == "e" || type == "d") {
            shown = QString::fromUtf8(value);
        } else if (!value.empty()) {
            double number = 0;
            const auto [end, failed] = std::from_chars(value.data(), value.data() + value.size(), number);
            if (failed != std::errc() || end != value.data() + value.size())
                shown = QString::fromUtf8(value);
            else if (cell.style >= 0 && size_t(cell.style) < m_styles.size() && m_styles[size_t(cell.style)].dateTime)
                shown = dateText(number, m_date1904, m_styles[size_t(cell.style)].format, m_locale);
            else
                shown = generalNumber(number);
        }
        if (shown.isEmpty())
            return;
        checkCellLength(shown.size(), cell.column, cell.row);
        spend(1, shown.size(), cell.column, cell.row);
        m_sheet.addCell(cell.column, shown);
    }

    // The callbacks of expat over <sheetData>: <row r>, <c r t s>, <v>, <f>, <is><t>, <rPh>.
    class ExcelSheetParser : public ExpatReader
    {
    public:
        explicit ExcelSheetParser(SpreadsheetReader &reader) : m_reader(reader) {}

    protected:
        void start(const char *element, const XML_Char **attributes) override
        {
            if (named(element, "c")) {
                ExcelCell &cell = m_cell;
                const char *reference = attributeOf(attributes, "r");
                const int column = reference ? columnOfReference(reference) : -1;
                cell.column = column >= 0 ? column : std::min(m_nextColumn, Spreadsheet::MaxColumns);
                cell.row = m_row;
                cell.reference = reference ? reference : "";
                const char *type = attributeOf(attributes, "t");
                cell.type = type ? type : "";
                cell.style = wholeNumber(attributeOf(attributes, "s"), 0);
                cell.value.clear();
                cell.inlineText.clear();
                cell.hasValue = cell.formula = false;
            } else if (named(element, "v")) {
                m_collect = Collect::Value;
                m_cell.hasValue = true;
            } else if (named(element, "f")) {
                m_cell.formula = true;
            } else if (named(element, "is")) {
                m_cell.hasValue = true;
                m_inInline = true;
            } else if (named(element, "rPh")) {
                m_inPhonetic = true;
            } else if (named(element, "t") && m_inInline && !m_inPhonetic) {
                m_collect = Collect::InlineText;
            } else if (named(element, "row")) {
                const int r = wholeNumber(attributeOf(attributes, "r"), 0);
                m_row = r > 0 ? r : (m_row < std::numeric_limits<int>::max() ? m_row + 1 : m_row);
                m_nextColumn = 0;
            }
        }

        void end(const char *element) override
        {
            m_collect = Collect::Nothing;
            if (named(element, "c")) {
                m_nextColumn = m_cell.column + 1;
                m_reader.finishExcelCell(m_cell);
            } else if (named(element, "row")) {
                m_reader.m_sheet.endRow(m_row);
            } else if (named(element, "is")) {
                m_inInline = false;
            } else if (named(element, "rPh")) {
                m_inPhonetic = false;
            }
        }

        void text(const char *s, int length) override
        {
            std::string *into = m_collect == Collect::Value        ? &m_cell.value
                                : m_collect == Collect::InlineText ? &m_cell.inlineText
                                                                   : nullptr;
            if (!into)
                return;
            into->append(s, size_t(length));
            // Three bytes of UTF-8 make one character at most: over it, the cell is too long.
            if (qint64(into->size()) > 3 * Spreadsheet::MaxCellChars)
                m_reader.checkCellLength(qint64(into->size()), m_cell.column, m_cell.row);
        }

    private:
        enum class Collect { Nothing, Value, InlineText };

        SpreadsheetReader &m_reader;
        ExcelCell m_cell;
        int m_row = 0;
        int m_nextColumn = 0;
        Collect m_collect = Collect::Nothing;
        bool m_inInline = false;
        bool m_inPhonetic = false;
    };

    // --- OpenDocument ---

    void readOpenDocument(const QString &wanted)
    {
        // A password-protected document keeps its parts encrypted; the manifest says so.
        if (m_zip.read(QStringLiteral("META-INF/manifest.xml")).contains("encryption-data"))
            throwProtected(m_path);
        // The sheet names first, from the document's own list of them; the content is read
        // once, up to the end of the sheet wanted.
        const std::unique_ptr<ZipEntryDevice> device = m_zip.open(QStringLiteral("content.xml"));
        if (!device)
            throwDamagedBy(m_path, &ErrorTexts::sheetPartMissing, {QStringLiteral("content.xml")});
        OpenDocumentParser parser(*this, wanted);
        parser.parse(m_zip, *device, m_path);
        if (!parser.found()) {
            if (m_sheet.m_sheetNames.isEmpty())
                throwDamagedBy(m_path, &ErrorTexts::sheetNoSheets);
            throw PostelloError(ErrorKind::InOut, &ErrorTexts::sheetNotFound,
                                {nativePath(m_path), wanted, m_sheet.m_sheetNames.join(QStringLiteral(", "))},
                                nativePath(m_path));
        }
    }

    // The callbacks of expat over content.xml: <table:table name>, its <table:table-row>s and
    // their cells, each cell's text from its <text:p> paragraphs joined by line breaks, with
    // the spaces (<text:s c>), tabs and line breaks written as elements; annotations left out.
    //
    // Rows and cells may stand for several (number-rows-repeated, number-columns-repeated):
    // empty ones are not multiplied, so the million empty rows a sheet declares at its end
    // cost nothing; one with text costs as often as it stands, and is counted before it is
    // built.
    class OpenDocumentParser : public ExpatReader
    {
    public:
        OpenDocumentParser(SpreadsheetReader &reader, const QString &wanted) : m_reader(reader), m_wanted(wanted) {}

        [[nodiscard]] bool found() const { return m_found; }

    protected:
        void start(const char *name, const XML_Char **attributes) override
        {
            if (named(name, "table")) {
                ++m_tableDepth;
                if (m_tableDepth == 1)
                    startTable(attributes);
                return;
            }
            if (!m_reading || m_tableDepth != 1)
                return;
            if (m_skipDepth > 0) {
                ++m_skipDepth;
                return;
            }
            if (m_inCell) {
                startInCell(name, attributes);
                return;
            }
            if (named(name, "table-row")) {
                m_repeat = std::max(1, wholeNumber(attributeOf(attributes, "number-rows-repeated"), 1));
                m_cells.clear();
                m_column = 0;
                m_inRow = true;
            } else if (m_inRow && (named(name, "table-cell") || named(name, "covered-table-cell"))) {
                m_times = std::max(1, wholeNumber(attributeOf(attributes, "number-columns-repeated"), 1));
                const char *formula = attributeOf(attributes, "formula");
                const char *type = attributeOf(attributes, "value-type");
                m_formulaWithoutType = formula && *formula && !(type && *type);
                m_covered = named(name, "covered-table-cell");
                m_inCell = true;
                m_cellDepth = 0;
                m_paragraphs = 0;
                m_text.clear();
            }
        }

        void end(const char *name) override
        {
            if (named(name, "table")) {
                if (m_tableDepth-- == 1 && m_reading) {
                    m_reading = false;
                    finish(); // the sheet wanted is read; the rest of the document is not needed
                }
                return;
            }
            if (!m_reading || m_tableDepth != 1)
                return;
            if (m_skipDepth > 0) {
                --m_skipDepth;
                return;
            }
            if (m_inCell && m_cellDepth > 0) {
                --m_cellDepth;
                return;
            }
            if (m_inCell) {
                endCell();
            } else if (m_inRow && named(name, "table-row")) {
                endRow();
                m_inRow = false;
            }
        }

        void text(const char *s, int length) override
        {
            if (m_reading && m_inCell && !m_covered && m_skipDepth == 0 && m_cellDepth >= 1)
                addText(s, length);
        }

    private:
        void startTable(const XML_Char **attributes)
        {
            const char *name = attributeOf(attributes, "name");
            const QString sheet = QString::fromUtf8(name ? name : "");
            m_reader.m_sheet.m_sheetNames.append(sheet);
            if (!m_found && (m_wanted.isEmpty() || sheet.compare(m_wanted, Qt::CaseInsensitive) == 0)) {
                m_found = m_reading = true;
                m_reader.m_sheet.m_sheetName = sheet;
            }
        }

        void startInCell(const char *name, const XML_Char **attributes)
        {
            ++m_cellDepth;
            if (m_covered)
                return;
            if (named(name, "annotation")) {
                --m_cellDepth;
                m_skipDepth = 1;
            } else if (named(name, "p") && m_cellDepth == 1) {
                if (m_paragraphs++ > 0)
                    addText("\n", 1);
            } else if (named(name, "s")) {
                const qint64 count = std::max(1, wholeNumber(attributeOf(attributes, "c"), 1));
                // Counted before it is built: two thousand million blanks are refused, not made.
                checkCell(qint64(m_text.size()) + count);
                m_text.append(size_t(count), ' ');
            } else if (named(name, "tab")) {
                addText("\t", 1);
            } else if (named(name, "line-break")) {
                addText("\n", 1);
            }
        }

        void addText(const char *s, int length)
        {
            m_text.append(s, size_t(length));
            // Three bytes of UTF-8 make one character at most: over it, the cell is too long.
            if (qint64(m_text.size()) > 3 * Spreadsheet::MaxCellChars)
                checkCell(qint64(m_text.size()) / 3);
        }

        void checkCell(qint64 chars) const { m_reader.checkCellLength(chars, m_column, m_rowNumber + 1); }

        void endCell()
        {
            m_inCell = false;
            const QString text = QString::fromUtf8(m_text);
            m_text.clear();
            if (m_formulaWithoutType && text.isEmpty()) {
                throw PostelloError(ErrorKind::InOut, &ErrorTexts::sheetFormulaWithoutValue,
                                    {nativePath(m_reader.m_path), QString::number(m_rowNumber + 1),
                                     referenceOf(m_column, int(m_rowNumber + 1))},
                                    nativePath(m_reader.m_path));
            }
            checkCell(text.size());
            const qint64 end = std::min<qint64>(qint64(m_column) + m_times, Spreadsheet::MaxColumns);
            if (!text.isEmpty()) {
                // One row holds at most MaxColumns cells, each sharing the one text until the
                // row is stored.
                for (qint64 c = m_column; c < end; ++c) {
                    m_cells.emplace_back(int(c), text);
                    m_rowChars += text.size();
                }
            }
            m_column = int(end);
        }

        void endRow()
        {
            constexpr qint64 MaxRows = 1 << 20;
            const qint64 repeat = std::min<qint64>(m_repeat, MaxRows - m_rowNumber);
            if (m_cells.empty() || repeat <= 0) {
                m_rowNumber = std::min<qint64>(m_rowNumber + m_repeat, MaxRows);
                m_rowChars = 0;
                return;
            }
            // What all the repeated rows build, before any of them is: a row of sixteen
            // thousand cells repeated a million times fails here, at its first row too many.
            const qint64 cells = qint64(m_cells.size());
            const qint64 fits = std::min(
                (Spreadsheet::MaxCells - m_reader.m_cells) / cells,
                m_rowChars > 0 ? (Spreadsheet::MaxTextChars - m_reader.m_chars) / m_rowChars : repeat);
            if (fits < repeat)
                m_reader.spend(cells * (fits + 1), m_rowChars * (fits + 1), m_cells.front().first, m_rowNumber + fits + 1);
            m_reader.spend(cells * repeat, m_rowChars * repeat, m_cells.front().first, m_rowNumber + 1);
            for (qint64 k = 0; k < repeat; ++k) {
                ++m_rowNumber;
                for (const auto &[c, text] : m_cells)
                    m_reader.m_sheet.addCell(c, text);
                m_reader.m_sheet.endRow(int(m_rowNumber));
            }
            m_rowChars = 0;
        }

        SpreadsheetReader &m_reader;
        QString m_wanted;
        bool m_found = false;
        bool m_reading = false; // inside the sheet wanted
        int m_tableDepth = 0;
        int m_skipDepth = 0; // inside an annotation
        // The row being read: its cells with text, their characters, how often it stands.
        bool m_inRow = false;
        std::vector<std::pair<int, QString>> m_cells;
        qint64 m_rowChars = 0;
        int m_repeat = 1;
        qint64 m_rowNumber = 0; // rows before this one
        int m_column = 0;
        // The cell being read.
        bool m_inCell = false;
        bool m_covered = false;
        bool m_formulaWithoutType = false;
        int m_times = 1;
        int m_cellDepth = 0;
        int m_paragraphs = 0;
        std::string m_text;
    };

    Spreadsheet &m_sheet;
    QString m_path;
    ZipArchive m_zip;
    QStringList m_strings;
    std::vector<NumberStyle> m_styles;
    bool m_date1904 = false;
    QLocale m_locale; // names of months and days, as the system gives them
    qint64 m_cells = 0;       // cells the sheet holds so far
    qint64 m_chars = 0;       // their characters
    qint64 m_sharedChars = 0; // the characters of the shared texts
};


Spreadsheet::Spreadsheet(const QString &path, const QString &sheet)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw PostelloError(ErrorKind::FileOpen, &ErrorTexts::fileCannotOpen, {nativePath(path), file.errorString()},
                            nativePath(path));
    }
    // An encrypted Office workbook is a compound file holding the encrypted package; so is
    // an old binary .xls.
    if (file.read(8) == QByteArray::fromHex("d0cf11e0a1b11ae1"))
        throwProtected(path);
    file.close();
    SpreadsheetReader(*this, path).read(sheet);
}

bool Spreadsheet::isWorkbook(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(8);
    return start.startsWith("PK\x03\x04") || start == QByteArray::fromHex("d0cf11e0a1b11ae1");
}

void Spreadsheet::addCell(int column, QStringView text)
{
    m_text += text;
    m_cellEnd.push_back(m_text.size());
    m_cellColumn.push_back(column);
}

void Spreadsheet::endRow(int sheetRow)
{
    if (m_cellEnd.size() == m_rowStart)
        return; // nothing in it
    m_rowEnd.push_back(m_cellEnd.size());
    m_sheetRow.push_back(sheetRow);
    m_rowStart = m_cellEnd.size();
}

QStringList Spreadsheet::row(int index, int columns) const
{
    const size_t first = index == 0 ? 0 : m_rowEnd[size_t(index) - 1];
    const size_t end = m_rowEnd[size_t(index)];
    QStringList cells;
    int last = -1;
    for (size_t k = first; k < end; ++k) {
        if (m_cellColumn[k] < columns)
            last = std::max(last, m_cellColumn[k]);
    }
    if (last < 0)
        return cells;
    cells.resize(last + 1);
    for (size_t k = first; k < end; ++k) {
        const int column = m_cellColumn[k];
        if (column > last)
            continue;
        const qsizetype from = k == 0 ? 0 : m_cellEnd[k - 1];
        cells[column] = m_text.mid(from, m_cellEnd[k] - from);
    }
    return cells;
}

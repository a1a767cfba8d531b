#include "platform/sheet/Spreadsheet.h"

#include "platform/system/Error.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QLocale>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>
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

// The text inside the element the reader stands on, up to its end: the text of every `t`
// element for Excel's strings (the phonetic guides of `rPh` left out).
QString excelText(QXmlStreamReader &xml)
{
    QString text;
    int skipDepth = 0;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (skipDepth == 0 && xml.name() == u"rPh")
                skipDepth = depth;
            else if (skipDepth == 0 && xml.name() == u"t")
                text += xml.readElementText(), --depth;
            break;
        case QXmlStreamReader::EndElement:
            if (depth == skipDepth)
                skipDepth = 0;
            --depth;
            break;
        default: break;
        }
    }
    return text;
}

// A cell's reference as the spreadsheet shows it: "C7" for column 2 (from 0) of row 7.
QString referenceOf(int column, int row)
{
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

// The column of a cell reference ("C7" is 2), -1 when it has none.
int columnOfReference(QStringView reference)
{
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i) {
        const char16_t c = reference[i].toUpper().unicode();
        if (c < u'A' || c > u'Z' || i >= 3)
            return -1;
        column = column * 26 + (c - u'A' + 1);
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
QString dateFormatOf(const QString &code)
{
    QString out;
    bool any = false;
    bool hourBefore = false; // a following "m" is minutes
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u';')
            break;
        if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i);
            if (end < 0)
                break;
            const QString inside = code.mid(i + 1, end - i - 1).toLower();
            // Elapsed time ([h]:mm) is shown as a time of day.
            if (inside == u"h" || inside == u"hh") {
                out += inside;
                hourBefore = true;
                any = true;
            } else if (inside == u"m" || inside == u"mm" || inside == u"s" || inside == u"ss") {
                out += inside;
                any = true;
            }
            i = end;
            continue;
        }
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            const QString literal = code.mid(i + 1, (end < 0 ? code.size() : end) - i - 1);
            out += u'\'' + QString(literal).replace(u'\'', QStringLiteral("''")) + u'\'';
            i = end < 0 ? code.size() : end;
            continue;
        }
        if (c == u'\\' && i + 1 < code.size()) {
            out += u'\'' + QString(code[++i]) + u'\'';
            continue;
        }
        const QChar lower = c.toLower();
        qsizetype run = 1;
        while (i + run < code.size() && code[i + run].toLower() == lower)
            ++run;
        if (lower == u'y') {
            out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            any = true;
        } else if (lower == u'd') {
            out += QString(std::min<qsizetype>(run, 4), u'd');
            any = true;
        } else if (lower == u'h') {
            out += QString(std::min<qsizetype>(run, 2), u'h');
            hourBefore = true;
            any = true;
        } else if (lower == u's') {
            out += QString(std::min<qsizetype>(run, 2), u's');
            any = true;
        } else if (lower == u'm') {
            // Minutes after an hour or before seconds; otherwise the month.
            qsizetype next = i + run;
            while (next < code.size() && !code[next].isLetter())
                ++next;
            const bool minutes = run <= 2 && (hourBefore || (next < code.size() && code[next].toLower() == u's'));
            out += minutes ? QString(run, u'm') : QString(std::min<qsizetype>(run, 4), u'M');
            any = true;
        } else if (code.mid(i, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0) {
            out += QStringLiteral("AP");
            i += 4;
            continue;
        } else if (lower == u'0' || lower == u'#' || lower == u'?' || lower == u'@' || lower == u'e' || lower == u'g') {
            // A number format, not a date.
            if (!any)
                return {};
            out += c;
        } else if (lower == u'_' || lower == u'*') {
            ++i; // padding with the next character
            run = 1;
            continue;
        } else if (c.isLetter()) {
            out += u'\'' + QString(run, c) + u'\'';
        } else {
            out += QString(run, c);
        }
        i += run - 1;
    }
    return any ? out : QString();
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

// A serial day number (days since 30 December 1899, or 1 January 1904) in the style's format.
QString dateText(double serial, bool date1904, const QString &format)
{
    const QDateTime base(date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30), QTime(0, 0));
    const qint64 ms = qint64(std::llround(serial * 86400.0)) * 1000;
    return QLocale().toString(base.addMSecs(ms), format);
}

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
            throwDamaged(m_path, QStringLiteral("no workbook"));
    }

private:
    // The sheet to read: the one asked for, or the first that is not hidden.
    int chooseSheet(const QString &wanted, const std::vector<bool> &hidden)
    {
        const QStringList &names = m_sheet.m_sheetNames;
        if (names.isEmpty())
            throwDamaged(m_path, QStringLiteral("no sheet"));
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

    void checkXml(QXmlStreamReader &xml, const ZipEntryDevice &device)
    {
        const bool failed = xml.hasError() && xml.error() != QXmlStreamReader::CustomError;
        m_zip.finish(device, failed, xml.errorString());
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
            throwDamaged(m_path, QStringLiteral("no part for sheet \"%1\"").arg(m_sheet.m_sheetName));
        target = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;

        readSharedStrings();
        readStyles();
        readExcelSheet(target);
    }

    void readSharedStrings()
    {
        const std::unique_ptr<ZipEntryDevice> device = m_zip.open(QStringLiteral("xl/sharedStrings.xml"));
        if (!device)
            return;
        QXmlStreamReader xml(device.get());
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement) {
                if (xml.name() == u"si")
                    m_strings.append(excelText(xml));
                else if (xml.name() == u"sst") {
                    const int count = xml.attributes().value(QLatin1String("uniqueCount")).toInt();
                    if (count > 0)
                        m_strings.reserve(std::min(count, 1 << 20));
                }
            }
        }
        checkXml(xml, *device);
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

    void readExcelSheet(const QString &part)
    {
        const std::unique_ptr<ZipEntryDevice> device = m_zip.open(part);
        if (!device)
            throwDamaged(m_path, QStringLiteral("no part %1").arg(part));
        QXmlStreamReader xml(device.get());
        int rowNumber = 0;
        int column = 0;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const QStringView name = xml.name();
                if (name == u"row") {
                    const int r = xml.attributes().value(QLatin1String("r")).toInt();
                    rowNumber = r > 0 ? r : rowNumber + 1;
                    column = 0;
                } else if (name == u"c") {
                    const int c = columnOfReference(xml.attributes().value(QLatin1String("r")));
                    column = c >= 0 ? c : column;
                    readExcelCell(xml, rowNumber, column);
                    ++column;
                }
            } else if (token == QXmlStreamReader::EndElement && xml.name() == u"row") {
                m_sheet.endRow(rowNumber);
            }
        }
        checkXml(xml, *device);
    }

    void readExcelCell(QXmlStreamReader &xml, int row, int column)
    {
        const QXmlStreamAttributes attributes = xml.attributes();
        const QStringView type = attributes.value(QLatin1String("t"));
        const QString reference = attributes.value(QLatin1String("r")).toString();
        const int style = attributes.value(QLatin1String("s")).toInt();
        QString value;
        bool hasValue = false;
        bool formula = false;
        QString inline_;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement && xml.name() == u"c")
                break;
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"v") {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == u"f") {
                formula = true;
                xml.skipCurrentElement();
            } else if (xml.name() == u"is") {
                inline_ = excelText(xml);
                hasValue = true;
            }
        }
        // A formula whose result was never stored (as some writers leave it): an empty value
        // is a result only for a formula that gives text.
        if (formula && (!hasValue || (value.isEmpty() && type != u"str"))) {
            throw PostelloError(
                ErrorKind::InOut, &ErrorTexts::sheetFormulaWithoutValue,
                {nativePath(m_path), QString::number(row), reference.isEmpty() ? referenceOf(column, row) : reference},
                nativePath(m_path));
        }
        QString shown;
        if (type == u"s") {
            bool ok = false;
            const int index = value.toInt(&ok);
            if (!ok || index < 0 || index >= m_strings.size())
                throwDamaged(m_path, QStringLiteral("cell %1: no text %2").arg(reference, value));
            shown = m_strings[index];
        } else if (type == u"inlineStr") {
            shown = inline_;
        } else if (type == u"b") {
            shown = value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else if (type == u"str" || type == u"e" || type == u"d") {
            shown = value;
        } else if (!value.isEmpty()) {
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (!ok)
                shown = value;
            else if (style >= 0 && size_t(style) < m_styles.size() && m_styles[size_t(style)].dateTime)
                shown = dateText(number, m_date1904, m_styles[size_t(style)].format);
            else
                shown = generalNumber(number);
        }
        if (!shown.isEmpty())
            m_sheet.addCell(column, shown);
    }

    // --- OpenDocument ---

    void readOpenDocument(const QString &wanted)
    {
        // A password-protected document keeps its parts encrypted; the manifest says so.
        if (m_zip.read(QStringLiteral("META-INF/manifest.xml")).contains("encryption-data"))
            throwProtected(m_path);
        // The sheet names first, from the document's own list of them; the content is read
        // once, up to the sheet wanted.
        const std::unique_ptr<ZipEntryDevice> device = m_zip.open(QStringLiteral("content.xml"));
        QXmlStreamReader xml(device.get());
        bool read = false;
        while (!xml.atEnd() && !read) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"table")
                continue;
            const QString name = xml.attributes().value(QLatin1String("table:name")).toString();
            m_sheet.m_sheetNames.append(name);
            if (wanted.isEmpty() || name.compare(wanted, Qt::CaseInsensitive) == 0) {
                m_sheet.m_sheetName = name;
                readOpenDocumentTable(xml);
                read = true;
            } else {
                xml.skipCurrentElement();
            }
        }
        checkXml(xml, *device);
        if (!read) {
            if (m_sheet.m_sheetNames.isEmpty())
                throwDamaged(m_path, QStringLiteral("no sheet"));
            throw PostelloError(ErrorKind::InOut, &ErrorTexts::sheetNotFound,
                                {nativePath(m_path), wanted, m_sheet.m_sheetNames.join(QStringLiteral(", "))},
                                nativePath(m_path));
        }
    }

    // Rows and cells may stand for several ("number-rows-repeated"); empty ones are not
    // multiplied, so the million empty rows a sheet declares at its end cost nothing.
    void readOpenDocumentTable(QXmlStreamReader &xml)
    {
        constexpr int MaxRows = 1 << 20;
        constexpr int MaxColumns = 1 << 14;
        int rowNumber = 0;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement && xml.name() == u"table")
                return;
            if (token != QXmlStreamReader::StartElement || xml.name() != u"table-row")
                continue;
            const int repeat = std::max(1, xml.attributes().value(QLatin1String("table:number-rows-repeated")).toInt());
            std::vector<std::pair<int, QString>> cells;
            int column = 0;
            while (!xml.atEnd()) {
                const auto t = xml.readNext();
                if (t == QXmlStreamReader::EndElement && xml.name() == u"table-row")
                    break;
                if (t != QXmlStreamReader::StartElement)
                    continue;
                const bool covered = xml.name() == u"covered-table-cell";
                if (!covered && xml.name() != u"table-cell") {
                    xml.skipCurrentElement();
                    continue;
                }
                const int times =
                    std::max(1, xml.attributes().value(QLatin1String("table:number-columns-repeated")).toInt());
                const bool formula = !xml.attributes().value(QLatin1String("table:formula")).isEmpty();
                const bool typed = !xml.attributes().value(QLatin1String("office:value-type")).isEmpty();
                const QString text = covered ? (xml.skipCurrentElement(), QString()) : openDocumentText(xml);
                if (formula && !typed && text.isEmpty()) {
                    throw PostelloError(
                        ErrorKind::InOut, &ErrorTexts::sheetFormulaWithoutValue,
                        {nativePath(m_path), QString::number(rowNumber + 1), referenceOf(column, rowNumber + 1)},
                        nativePath(m_path));
                }
                if (!text.isEmpty()) {
                    for (int k = 0; k < times && column + k < MaxColumns; ++k)
                        cells.emplace_back(column + k, text);
                }
                column = std::min(column + times, MaxColumns);
            }
            if (cells.empty()) {
                rowNumber += repeat;
                continue;
            }
            for (int k = 0; k < repeat && rowNumber < MaxRows; ++k) {
                ++rowNumber;
                for (const auto &[c, text] : cells)
                    m_sheet.addCell(c, text);
                m_sheet.endRow(rowNumber);
            }
        }
    }

    // The text a cell shows: its paragraphs joined by line breaks, with the spaces, tabs and
    // line breaks that are written as elements.
    static QString openDocumentText(QXmlStreamReader &xml)
    {
        QString text;
        int paragraphs = 0;
        int depth = 1;
        while (depth > 0 && !xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                ++depth;
                if (xml.name() == u"p" && depth == 2) {
                    if (paragraphs++ > 0)
                        text += u'\n';
                } else if (xml.name() == u"s") {
                    text += QString(std::max(1, xml.attributes().value(QLatin1String("text:c")).toInt()), u' ');
                } else if (xml.name() == u"tab") {
                    text += u'\t';
                } else if (xml.name() == u"line-break") {
                    text += u'\n';
                } else if (xml.name() == u"annotation") {
                    xml.skipCurrentElement();
                    --depth;
                }
                break;
            case QXmlStreamReader::EndElement: --depth; break;
            case QXmlStreamReader::Characters:
                if (depth >= 2)
                    text += xml.text();
                break;
            default: break;
            }
        }
        return text;
    }

    Spreadsheet &m_sheet;
    QString m_path;
    ZipArchive m_zip;
    QStringList m_strings;
    std::vector<NumberStyle> m_styles;
    bool m_date1904 = false;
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

QStringList Spreadsheet::row(int index) const
{
    const size_t first = index == 0 ? 0 : m_rowEnd[size_t(index) - 1];
    const size_t end = m_rowEnd[size_t(index)];
    QStringList cells;
    if (first == end)
        return cells;
    int last = 0;
    for (size_t k = first; k < end; ++k)
        last = std::max(last, m_cellColumn[k]);
    cells.resize(last + 1);
    for (size_t k = first; k < end; ++k) {
        const qsizetype from = k == 0 ? 0 : m_cellEnd[k - 1];
        const int column = m_cellColumn[k];
        cells[column] = m_text.mid(from, m_cellEnd[k] - from);
    }
    return cells;
}

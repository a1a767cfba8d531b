#include "sending/compose/FormattedText.h"

#include "platform/system/PostelloError.h"
#include "platform/text/LineReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUrl>

#include <md4c.h>

#include <algorithm>

namespace {

// ---------------------------------------------------------------------------------------
// Building the blocks, shared by both readers.

// Collects spans into blocks: the readers say where blocks start and which look the text
// has; blanks are collapsed as a browser does.
class Builder
{
public:
    explicit Builder(QString folder) : m_folder(std::move(folder)) {}

    // True once the text holds more blocks and spans than a mail text may: the readers stop,
    // and the text is refused.
    [[nodiscard]] bool overBudget() const { return m_pieces > MaxFormattedPieces; }

    void startBlock(FormattedBlock::Kind kind, int level = 0, int number = 0)
    {
        endBlock();
        ++m_pieces;
        m_block = FormattedBlock{kind, level, number, {}};
        m_open = true;
    }
    void endBlock()
    {
        if (!m_open)
            return;
        // Blanks at the end of a block and line breaks after its last words say nothing.
        auto &spans = m_block.spans;
        while (!spans.empty() && spans.back().kind == FormattedSpan::Kind::LineBreak)
            spans.pop_back();
        if (!spans.empty() && spans.back().kind == FormattedSpan::Kind::Text) {
            while (spans.back().text.endsWith(u' '))
                spans.back().text.chop(1);
            if (spans.back().text.isEmpty())
                spans.pop_back();
        }
        if (!spans.empty() || m_block.kind != FormattedBlock::Kind::Paragraph)
            m_text.blocks.push_back(std::move(m_block));
        m_block = {};
        m_open = false;
    }
    [[nodiscard]] bool blockIsEmpty() const { return !m_open || m_block.spans.empty(); }

    // Text as it comes: with `collapse`, runs of blanks and line ends become one blank.
    void text(const QString &words, bool collapse = true)
    {
        if (words.isEmpty())
            return;
        if (!m_open)
            startBlock(FormattedBlock::Kind::Paragraph);
        QString add;
        add.reserve(words.size());
        for (const QChar c : words) {
            const bool blank = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
            if (collapse && blank) {
                if (!lastIsBlank(add))
                    add += u' ';
            } else {
                add += c;
            }
        }
        if (add.isEmpty() || (add == QStringLiteral(" ") && lastIsBlank({})))
            return;
        auto &spans = m_block.spans;
        FormattedSpan span = styled();
        if (!spans.empty() && sameLook(spans.back(), span)) {
            spans.back().text += add;
        } else {
            span.text = add;
            ++m_pieces;
            spans.push_back(std::move(span));
        }
    }
    void lineBreak()
    {
        if (!m_open)
            startBlock(FormattedBlock::Kind::Paragraph);
        ++m_pieces;
        FormattedSpan span;
        span.kind = FormattedSpan::Kind::LineBreak;
        m_block.spans.push_back(span);
    }
    // A picture at `source`: only a file of this machine; anything on a server stands as
    // its alternative text.
    void picture(const QString &source, const QString &alt)
    {
        const QString path = localPath(source);
        if (path.isEmpty()) {
            if (!alt.isEmpty())
                text(alt);
            return;
        }
        if (!m_open)
            startBlock(FormattedBlock::Kind::Paragraph);
        ++m_pieces;
        FormattedSpan span = styled();
        span.kind = FormattedSpan::Kind::Picture;
        span.picture = path;
        span.text = alt.trimmed().isEmpty() ? QFileInfo(path).fileName() : alt.trimmed();
        m_block.spans.push_back(std::move(span));
    }

    int bold = 0;
    int italic = 0;
    int underline = 0;
    QStringList links;

    FormattedText take()
    {
        endBlock();
        return std::move(m_text);
    }

private:
    [[nodiscard]] bool lastIsBlank(const QString &pending) const
    {
        if (!pending.isEmpty())
            return pending.back() == u' ';
        const auto &spans = m_block.spans;
        if (spans.empty() || spans.back().kind == FormattedSpan::Kind::LineBreak)
            return true; // no blank at the start of a block or a line
        return spans.back().kind == FormattedSpan::Kind::Text && spans.back().text.endsWith(u' ');
    }
    [[nodiscard]] FormattedSpan styled() const
    {
        FormattedSpan span;
        span.bold = bold > 0;
        span.italic = italic > 0;
        span.underline = underline > 0;
        span.link = links.isEmpty() ? QString() : links.back();
        return span;
    }
    static bool sameLook(const FormattedSpan &a, const FormattedSpan &b)
    {
        return a.kind == FormattedSpan::Kind::Text && a.bold == b.bold && a.italic == b.italic
               && a.underline == b.underline && a.link == b.link;
    }
    [[nodiscard]] QString localPath(const QString &source) const
    {
        const QString s = source.trimmed();
        if (s.isEmpty())
            return {};
        const QUrl url(s);
        QString path;
        if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
            path = url.toLocalFile();
        else if (url.scheme().size() > 1) // http:, https:, data:, cid:, ...; "C:" is a drive
            return {};
        else
            path = QDir(m_folder).absoluteFilePath(QUrl::fromPercentEncoding(s.toUtf8()));
        return QDir::cleanPath(path);
    }

    QString m_folder;
    FormattedText m_text;
    FormattedBlock m_block;
    bool m_open = false;
    qint64 m_pieces = 0; // blocks and spans made
};

// ---------------------------------------------------------------------------------------
// Character references.

QString decodeEntity(QStringView name)
{
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                                   : name.mid(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return QString(QChar(0xFFFD));
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    static const QHash<QString, QString> named = {
        {QStringLiteral("amp"), QStringLiteral("&")},      {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},       {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},     {QStringLiteral("nbsp"), QString(QChar(0xA0))},
        {QStringLiteral("auml"), QStringLiteral("ä")},     {QStringLiteral("ouml"), QStringLiteral("ö")},
        {QStringLiteral("uuml"), QStringLiteral("ü")},     {QStringLiteral("Auml"), QStringLiteral("Ä")},
        {QStringLiteral("Ouml"), QStringLiteral("Ö")},     {QStringLiteral("Uuml"), QStringLiteral("Ü")},
        {QStringLiteral("szlig"), QStringLiteral("ß")},    {QStringLiteral("euro"), QStringLiteral("€")},
        {QStringLiteral("copy"), QStringLiteral("©")},     {QStringLiteral("reg"), QStringLiteral("®")},
        {QStringLiteral("ndash"), QStringLiteral("–")},    {QStringLiteral("mdash"), QStringLiteral("—")},
        {QStringLiteral("hellip"), QStringLiteral("…")},   {QStringLiteral("laquo"), QStringLiteral("«")},
        {QStringLiteral("raquo"), QStringLiteral("»")},    {QStringLiteral("bdquo"), QStringLiteral("„")},
        {QStringLiteral("ldquo"), QStringLiteral("“")},    {QStringLiteral("rdquo"), QStringLiteral("”")},
        {QStringLiteral("lsquo"), QStringLiteral("‘")},    {QStringLiteral("rsquo"), QStringLiteral("’")},
        {QStringLiteral("eacute"), QStringLiteral("é")},   {QStringLiteral("egrave"), QStringLiteral("è")},
        {QStringLiteral("agrave"), QStringLiteral("à")},   {QStringLiteral("ccedil"), QStringLiteral("ç")},
        {QStringLiteral("middot"), QStringLiteral("·")},   {QStringLiteral("bull"), QStringLiteral("•")},
        {QStringLiteral("shy"), QString()},
    };
    const auto it = named.constFind(name.toString());
    return it == named.cend() ? QString() : *it;
}

// Replaces the character references of `text` ("&amp;", "&#228;"); an unknown one stays.
QString decodeEntities(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out += text[i];
            continue;
        }
        // A name is short: the ';' is looked for only that far, so "&&&&..." stays linear.
        const qsizetype near = text.sliced(i + 1, std::min<qsizetype>(12, text.size() - i - 1)).indexOf(u';');
        const qsizetype semi = near < 0 ? -1 : i + 1 + near;
        if (semi > i + 1) {
            const QStringView name = text.mid(i + 1, semi - i - 1);
            const QString decoded = decodeEntity(name);
            if (!decoded.isEmpty() || name == u"shy") {
                out += decoded;
                i = semi;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// A link address with the braces of its fields as written: an editor that percent-encodes
// the address turns "{{Nr}}" into "%7B%7BNr%7D%7D", which no field would be found in.
QString withFieldBraces(QString link)
{
    link.replace(QLatin1String("%7B%7B"), QLatin1String("{{"), Qt::CaseInsensitive);
    link.replace(QLatin1String("%7D%7D"), QLatin1String("}}"), Qt::CaseInsensitive);
    return link;
}

// ---------------------------------------------------------------------------------------
// Markdown through md4c.

struct MarkdownReader
{
    Builder build;
    struct List
    {
        bool ordered;
        int next;
    };
    std::vector<List> lists;
    int inPicture = 0;
    QString pictureSource;
    QString pictureAlt;
    int tableCell = 0;
    bool codeBlock = false;

    static QString attribute(const MD_ATTRIBUTE &a)
    {
        QString out;
        if (a.text == nullptr)
            return out;
        if (a.substr_offsets == nullptr)
            return QString::fromUtf8(a.text, qsizetype(a.size));
        for (int i = 0; a.substr_offsets[i] < a.size; ++i) {
            const MD_OFFSET from = a.substr_offsets[i];
            const MD_OFFSET to = a.substr_offsets[i + 1];
            const QString piece = QString::fromUtf8(a.text + from, qsizetype(to - from));
            out += a.substr_types[i] == MD_TEXT_ENTITY ? decodeEntities(piece) : piece;
        }
        return out;
    }

    int enterBlock(MD_BLOCKTYPE type, void *detail)
    {
        if (build.overBudget())
            return 1; // md4c stops
        switch (type) {
        case MD_BLOCK_UL: lists.push_back({false, 0}); break;
        case MD_BLOCK_OL: lists.push_back({true, int(static_cast<MD_BLOCK_OL_DETAIL *>(detail)->start)}); break;
        case MD_BLOCK_LI: {
            const int depth = std::max(0, int(lists.size()) - 1);
            if (!lists.empty() && lists.back().ordered)
                build.startBlock(FormattedBlock::Kind::NumberItem, depth, lists.back().next++);
            else
                build.startBlock(FormattedBlock::Kind::BulletItem, depth);
            break;
        }
        case MD_BLOCK_H:
            build.startBlock(FormattedBlock::Kind::Heading,
                             std::clamp(int(static_cast<MD_BLOCK_H_DETAIL *>(detail)->level), 1, 6));
            break;
        case MD_BLOCK_P:
            // The first paragraph of a list item is the item's text.
            if (!build.blockIsEmpty() || lists.empty())
                build.startBlock(FormattedBlock::Kind::Paragraph);
            break;
        case MD_BLOCK_CODE:
            codeBlock = true;
            build.startBlock(FormattedBlock::Kind::Paragraph);
            break;
        case MD_BLOCK_TR:
            build.startBlock(FormattedBlock::Kind::Paragraph);
            tableCell = 0;
            break;
        case MD_BLOCK_TH:
        case MD_BLOCK_TD:
            if (tableCell++ > 0)
                build.text(QStringLiteral(" | "), false);
            break;
        default: break;
        }
        return 0;
    }
    int leaveBlock(MD_BLOCKTYPE type)
    {
        switch (type) {
        case MD_BLOCK_UL:
        case MD_BLOCK_OL:
            if (!lists.empty())
                lists.pop_back();
            build.endBlock();
            break;
        case MD_BLOCK_CODE:
            codeBlock = false;
            build.endBlock();
            break;
        case MD_BLOCK_LI:
        case MD_BLOCK_H:
        case MD_BLOCK_P:
        case MD_BLOCK_TR:
            build.endBlock();
            break;
        default: break;
        }
        return 0;
    }
    int enterSpan(MD_SPANTYPE type, void *detail)
    {
        if (build.overBudget())
            return 1; // md4c stops
        switch (type) {
        case MD_SPAN_STRONG: ++build.bold; break;
        case MD_SPAN_EM: ++build.italic; break;
        case MD_SPAN_U: ++build.underline; break;
        case MD_SPAN_A: build.links.append(withFieldBraces(attribute(static_cast<MD_SPAN_A_DETAIL *>(detail)->href))); break;
        case MD_SPAN_IMG:
            if (inPicture++ == 0) {
                pictureSource = attribute(static_cast<MD_SPAN_IMG_DETAIL *>(detail)->src);
                pictureAlt.clear();
            }
            break;
        default: break;
        }
        return 0;
    }
    int leaveSpan(MD_SPANTYPE type)
    {
        switch (type) {
        case MD_SPAN_STRONG: --build.bold; break;
        case MD_SPAN_EM: --build.italic; break;
        case MD_SPAN_U: --build.underline; break;
        case MD_SPAN_A:
            if (!build.links.isEmpty())
                build.links.removeLast();
            break;
        case MD_SPAN_IMG:
            if (--inPicture == 0)
                build.picture(pictureSource, pictureAlt);
            break;
        default: break;
        }
        return 0;
    }
    int text(MD_TEXTTYPE type, const MD_CHAR *chars, MD_SIZE size)
    {
        if (build.overBudget())
            return 1; // md4c stops
        QString words = QString::fromUtf8(chars, qsizetype(size));
        switch (type) {
        case MD_TEXT_NULLCHAR: words = QString(QChar(0xFFFD)); break;
        case MD_TEXT_ENTITY: words = decodeEntities(words); break;
        case MD_TEXT_BR:
            if (inPicture == 0)
                build.lineBreak();
            return 0;
        case MD_TEXT_SOFTBR: words = QStringLiteral(" "); break;
        default: break;
        }
        if (inPicture > 0) {
            pictureAlt += words;
            return 0;
        }
        if (codeBlock) {
            // A code block keeps its lines.
            const QStringList lines = words.split(u'\n');
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    build.lineBreak();
                build.text(lines[i], false);
            }
            return 0;
        }
        build.text(words, type != MD_TEXT_CODE);
        return 0;
    }
};

// ---------------------------------------------------------------------------------------
// HTML: a small tolerant reader of the tags a mail text uses.

struct Tag
{
    QString name; // lower case, without "/"
    bool closing = false;
    bool selfClosing = false;
    QHash<QString, QString> attributes; // names lower case, values decoded
};

enum class TagRead {
    Tag,
    NoTag,    // the '<' starts no tag: it is text
    Unclosed, // a tag that the text ends inside: no tag can close after it either
};

// Reads the tag starting at `text[i]` == '<'; `i` ends after its '>'.
TagRead readTag(QStringView text, qsizetype &i, Tag &tag)
{
    qsizetype p = i + 1;
    tag = Tag();
    if (p < text.size() && text[p] == u'/') {
        tag.closing = true;
        ++p;
    }
    const qsizetype nameStart = p;
    while (p < text.size() && (text[p].isLetterOrNumber() || text[p] == u'-' || text[p] == u':'))
        ++p;
    if (p == nameStart || !text[nameStart].isLetter())
        return p >= text.size() && p > nameStart ? TagRead::Unclosed : TagRead::NoTag;
    tag.name = text.mid(nameStart, p - nameStart).toString().toLower();
    for (;;) {
        while (p < text.size() && text[p].isSpace())
            ++p;
        if (p >= text.size())
            return TagRead::Unclosed;
        if (text[p] == u'>') {
            i = p + 1;
            return TagRead::Tag;
        }
        if (text[p] == u'/') {
            tag.selfClosing = true;
            ++p;
            continue;
        }
        const qsizetype attrStart = p;
        while (p < text.size() && !text[p].isSpace() && text[p] != u'=' && text[p] != u'>' && text[p] != u'/')
            ++p;
        const QString name = text.mid(attrStart, p - attrStart).toString().toLower();
        if (name.isEmpty()) {
            ++p;
            continue;
        }
        while (p < text.size() && text[p].isSpace())
            ++p;
        QString value;
        if (p < text.size() && text[p] == u'=') {
            ++p;
            while (p < text.size() && text[p].isSpace())
                ++p;
            if (p < text.size() && (text[p] == u'"' || text[p] == u'\'')) {
                const QChar quote = text[p];
                const qsizetype end = text.indexOf(quote, p + 1);
                if (end < 0)
                    return TagRead::Unclosed;
                value = text.mid(p + 1, end - p - 1).toString();
                p = end + 1;
            } else {
                const qsizetype valueStart = p;
                while (p < text.size() && !text[p].isSpace() && text[p] != u'>')
                    ++p;
                value = text.mid(valueStart, p - valueStart).toString();
            }
        }
        tag.attributes.insert(name, decodeEntities(value));
    }
}

// The look a style attribute gives: +1 on, -1 off, 0 not said.
struct StyleLook
{
    int bold = 0;
    int italic = 0;
    int underline = 0;
};

StyleLook lookOf(const QString &style)
{
    StyleLook look;
    for (const QString &declaration : style.split(u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0)
            continue;
        const QString property = declaration.left(colon).trimmed().toLower();
        const QString value = declaration.mid(colon + 1).trimmed().toLower();
        if (property == QLatin1String("font-weight")) {
            bool number = false;
            const int weight = value.toInt(&number);
            look.bold = (value == QLatin1String("bold") || value == QLatin1String("bolder") || (number && weight >= 600))
                            ? 1
                            : -1;
        } else if (property == QLatin1String("font-style")) {
            look.italic = value == QLatin1String("italic") || value == QLatin1String("oblique") ? 1 : -1;
        } else if (property == QLatin1String("text-decoration") || property == QLatin1String("text-decoration-line")) {
            look.underline = value.contains(QLatin1String("underline")) ? 1 : -1;
        }
    }
    return look;
}

class HtmlReader
{
public:
    explicit HtmlReader(const QString &folder) : m_build(folder) {}

    [[nodiscard]] bool overBudget() const { return m_build.overBudget(); }

    FormattedText read(QStringView html)
    {
        qsizetype i = 0;
        qsizetype textStart = 0;
        while (i < html.size() && !m_build.overBudget()) {
            if (html[i] != u'<') {
                ++i;
                continue;
            }
            flushText(html.mid(textStart, i - textStart));
            if (html.mid(i).startsWith(u"<!--")) {
                const qsizetype end = html.indexOf(u"-->", i + 4);
                i = end < 0 ? html.size() : end + 3;
            } else if (i + 1 < html.size() && (html[i + 1] == u'!' || html[i + 1] == u'?')) {
                const qsizetype end = html.indexOf(u'>', i);
                i = end < 0 ? html.size() : end + 1;
            } else {
                Tag tag;
                qsizetype after = i;
                const TagRead read = readTag(html, after, tag);
                if (read == TagRead::Unclosed) {
                    // The text ends inside this tag (no '>', or a quote that never closes).
                    // As in a browser, nothing after it is markup; unlike there, it stays
                    // visible, as text. Read once: looking for a tag at each later '<' again
                    // would read to the end each time.
                    textStart = i;
                    i = html.size();
                    break;
                }
                if (read == TagRead::NoTag) {
                    // A "<" that starts no tag is text.
                    flushText(html.mid(i, 1));
                    ++i;
                    textStart = i;
                    continue;
                }
                i = after;
                if (!tag.closing && isRawText(tag.name)) {
                    // Scripts and styles end only at their own closing tag and give nothing.
                    const QString close = QStringLiteral("</") + tag.name;
                    const qsizetype end = html.indexOf(close, i, Qt::CaseInsensitive);
                    const qsizetype gt = end < 0 ? -1 : html.indexOf(u'>', end);
                    i = gt < 0 ? html.size() : gt + 1;
                } else {
                    handle(tag);
                }
            }
            textStart = i;
        }
        flushText(html.mid(textStart));
        return m_build.take();
    }

private:
    static bool isRawText(const QString &name)
    {
        return name == QLatin1String("script") || name == QLatin1String("style") || name == QLatin1String("title")
               || name == QLatin1String("head") || name == QLatin1String("template");
    }
    static bool isBlock(const QString &name)
    {
        static const QSet<QString> blocks = {
            QStringLiteral("p"),          QStringLiteral("div"),     QStringLiteral("blockquote"),
            QStringLiteral("pre"),        QStringLiteral("section"), QStringLiteral("article"),
            QStringLiteral("header"),     QStringLiteral("footer"),  QStringLiteral("table"),
            QStringLiteral("tr"),         QStringLiteral("center"),  QStringLiteral("address"),
            QStringLiteral("figure"),     QStringLiteral("dl"),      QStringLiteral("dt"),
            QStringLiteral("dd"),         QStringLiteral("hr"),      QStringLiteral("body"),
            QStringLiteral("figcaption"), QStringLiteral("main"),    QStringLiteral("nav"),
        };
        return blocks.contains(name);
    }
    static int headingLevel(const QString &name)
    {
        if (name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6')
            return name[1].unicode() - u'0';
        return 0;
    }

    void flushText(QStringView text)
    {
        if (text.isEmpty())
            return;
        const QString decoded = decodeEntities(text);
        // Blanks between blocks are no text.
        if (m_build.blockIsEmpty() && decoded.trimmed().isEmpty())
            return;
        m_build.text(decoded, m_pre == 0);
    }

    // What a closing tag undoes, kept per open element.
    struct Open
    {
        QString name;
        StyleLook undo;
        bool link = false;
    };

    void apply(const StyleLook &look, int sign)
    {
        m_build.bold += sign * look.bold;
        m_build.italic += sign * look.italic;
        m_build.underline += sign * look.underline;
    }

    void handle(const Tag &tag)
    {
        const QString &n = tag.name;
        if (tag.closing) {
            close(n);
            return;
        }
        if (n == QLatin1String("br")) {
            m_build.lineBreak();
            return;
        }
        if (n == QLatin1String("img")) {
            m_build.picture(tag.attributes.value(QStringLiteral("src")), tag.attributes.value(QStringLiteral("alt")));
            return;
        }
        if (n == QLatin1String("ul") || n == QLatin1String("ol")) {
            m_build.endBlock();
            bool ok = false;
            const int start = tag.attributes.value(QStringLiteral("start")).toInt(&ok);
            m_lists.push_back({n == QLatin1String("ol"), ok ? start : 1});
            push({n, {}, false});
            return;
        }
        if (n == QLatin1String("li")) {
            const int depth = std::max(0, int(m_lists.size()) - 1);
            if (!m_lists.empty() && m_lists.back().ordered)
                m_build.startBlock(FormattedBlock::Kind::NumberItem, depth, m_lists.back().next++);
            else
                m_build.startBlock(FormattedBlock::Kind::BulletItem, depth);
            pushStyled(tag);
            return;
        }
        if (const int level = headingLevel(n)) {
            m_build.startBlock(FormattedBlock::Kind::Heading, level);
            pushStyled(tag);
            return;
        }
        if (isBlock(n)) {
            // A paragraph inside a list item that holds no text yet is the item's text.
            if (!(m_build.blockIsEmpty() && !m_lists.empty() && n == QLatin1String("p")))
                m_build.startBlock(FormattedBlock::Kind::Paragraph);
            if (n == QLatin1String("pre"))
                ++m_pre;
            if (n == QLatin1String("hr"))
                return;
            pushStyled(tag);
            return;
        }
        if (n == QLatin1String("td") || n == QLatin1String("th")) {
            if (!m_build.blockIsEmpty())
                m_build.text(QStringLiteral(" | "), false);
            pushStyled(tag);
            return;
        }
        StyleLook look = lookOf(tag.attributes.value(QStringLiteral("style")));
        if (n == QLatin1String("b") || n == QLatin1String("strong"))
            look.bold = 1;
        else if (n == QLatin1String("i") || n == QLatin1String("em") || n == QLatin1String("cite"))
            look.italic = 1;
        else if (n == QLatin1String("u") || n == QLatin1String("ins"))
            look.underline = 1;
        const bool link = n == QLatin1String("a") && tag.attributes.contains(QStringLiteral("href"));
        if (link)
            m_build.links.append(withFieldBraces(tag.attributes.value(QStringLiteral("href")).trimmed()));
        if (tag.selfClosing) {
            if (link)
                m_build.links.removeLast();
            return;
        }
        apply(look, 1);
        push({n, look, link});
    }

    void pushStyled(const Tag &tag)
    {
        const StyleLook look = lookOf(tag.attributes.value(QStringLiteral("style")));
        apply(look, 1);
        push({tag.name, look, false});
    }

    void push(Open open)
    {
        ++m_openNamed[open.name];
        m_open.push_back(std::move(open));
    }

    void close(const QString &name)
    {
        // The innermost open element of that name; a closing tag without one does nothing
        // (and costs nothing: it is not looked for among the open ones).
        if (m_openNamed.value(name) == 0)
            return;
        auto it = std::find_if(m_open.rbegin(), m_open.rend(), [&name](const Open &o) { return o.name == name; });
        if (it == m_open.rend())
            return;
        const auto keep = static_cast<size_t>(std::distance(it, m_open.rend()) - 1);
        while (m_open.size() > keep) {
            const Open o = m_open.back();
            m_open.pop_back();
            --m_openNamed[o.name];
            apply(o.undo, -1);
            if (o.link && !m_build.links.isEmpty())
                m_build.links.removeLast();
            if (o.name == QLatin1String("ul") || o.name == QLatin1String("ol")) {
                if (!m_lists.empty())
                    m_lists.pop_back();
                m_build.endBlock();
            } else if (o.name == QLatin1String("pre")) {
                --m_pre;
                m_build.endBlock();
            } else if (o.name == QLatin1String("li") || headingLevel(o.name) || isBlock(o.name)) {
                m_build.endBlock();
            }
        }
    }

    struct List
    {
        bool ordered;
        int next;
    };
    Builder m_build;
    std::vector<Open> m_open;
    QHash<QString, int> m_openNamed; // how many elements of each name are open
    std::vector<List> m_lists;
    int m_pre = 0;
};

// ---------------------------------------------------------------------------------------
// Writing.

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// A link's address as it may stand in an href: only addresses a mail program opens safely.
QString safeLink(const QString &link)
{
    const QUrl url(link.trimmed());
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")
        || scheme == QLatin1String("tel"))
        return withFieldBraces(url.toString(QUrl::FullyEncoded)); // a field stays one to be filled
    return {};
}

QString spansHtml(const std::vector<FormattedSpan> &spans, const PictureIds &ids)
{
    QString out;
    for (const FormattedSpan &span : spans) {
        if (span.kind == FormattedSpan::Kind::LineBreak) {
            out += QStringLiteral("<br>");
            continue;
        }
        QString inner;
        if (span.kind == FormattedSpan::Kind::Picture)
            inner = QStringLiteral("<img src=\"%1\" alt=\"%2\" style=\"max-width:100%\">")
                        .arg(escaped(ids(span.picture)), escaped(span.text));
        else
            inner = escaped(span.text);
        if (span.underline)
            inner = QStringLiteral("<u>") + inner + QStringLiteral("</u>");
        if (span.italic)
            inner = QStringLiteral("<i>") + inner + QStringLiteral("</i>");
        if (span.bold)
            inner = QStringLiteral("<b>") + inner + QStringLiteral("</b>");
        const QString href = span.link.isEmpty() ? QString() : safeLink(span.link);
        if (!href.isEmpty())
            inner = QStringLiteral("<a href=\"%1\">%2</a>").arg(escaped(href), inner);
        out += inner;
    }
    return out;
}

QString spansPlain(const std::vector<FormattedSpan> &spans)
{
    QString out;
    for (size_t i = 0; i < spans.size(); ++i) {
        const FormattedSpan &span = spans[i];
        if (span.kind == FormattedSpan::Kind::LineBreak) {
            out += u'\n';
            continue;
        }
        out += span.kind == FormattedSpan::Kind::Picture ? QStringLiteral("[%1]").arg(span.text) : span.text;
        // A link's address follows the last piece of its text.
        const bool linkEnds = !span.link.isEmpty() && !safeLink(span.link).isEmpty()
                              && (i + 1 == spans.size() || spans[i + 1].link != span.link);
        if (linkEnds) {
            QString address = span.link.trimmed();
            if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
                address = address.mid(7);
            QString linkText;
            for (size_t j = i + 1; j-- > 0 && spans[j].link == span.link;)
                linkText.prepend(spans[j].text);
            if (linkText.trimmed() != address && linkText.trimmed() != span.link.trimmed())
                out += QStringLiteral(" (%1)").arg(address);
        }
    }
    return out;
}

[[noreturn]] void throwTooComplex()
{
    throw PostelloError(ErrorKind::InOut, &ErrorTexts::formattedTooComplex, {QString::number(MaxFormattedPieces)});
}

} // namespace

QStringList FormattedText::pictures() const
{
    QStringList paths;
    for (const FormattedBlock &block : blocks) {
        for (const FormattedSpan &span : block.spans) {
            if (span.kind == FormattedSpan::Kind::Picture && !paths.contains(span.picture))
                paths.append(span.picture);
        }
    }
    return paths;
}

FormattedText FormattedText::mapTexts(const std::function<QString(const QString &)> &change) const
{
    return mapTexts(change, change);
}

FormattedText FormattedText::mapTexts(const std::function<QString(const QString &)> &text,
                                      const std::function<QString(const QString &)> &link) const
{
    FormattedText out = *this;
    for (FormattedBlock &block : out.blocks) {
        for (FormattedSpan &span : block.spans) {
            if (span.kind == FormattedSpan::Kind::Text)
                span.text = text(span.text);
            if (!span.link.isEmpty())
                span.link = link(span.link);
        }
    }
    return out;
}

FormattedText ReadMarkdown(const QString &markdown, const QString &folder)
{
    MarkdownReader reader{Builder(folder), {}, 0, {}, {}, 0, false};
    MD_PARSER parser{};
    parser.abi_version = 0;
    parser.flags = MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH | MD_FLAG_PERMISSIVEAUTOLINKS | MD_FLAG_NOHTML;
    parser.enter_block = [](MD_BLOCKTYPE t, void *d, void *u) { return static_cast<MarkdownReader *>(u)->enterBlock(t, d); };
    parser.leave_block = [](MD_BLOCKTYPE t, void *, void *u) { return static_cast<MarkdownReader *>(u)->leaveBlock(t); };
    parser.enter_span = [](MD_SPANTYPE t, void *d, void *u) { return static_cast<MarkdownReader *>(u)->enterSpan(t, d); };
    parser.leave_span = [](MD_SPANTYPE t, void *, void *u) { return static_cast<MarkdownReader *>(u)->leaveSpan(t); };
    parser.text = [](MD_TEXTTYPE t, const MD_CHAR *c, MD_SIZE s, void *u) {
        return static_cast<MarkdownReader *>(u)->text(t, c, s);
    };
    const QByteArray bytes = markdown.toUtf8();
    md_parse(bytes.constData(), MD_SIZE(bytes.size()), &parser, &reader);
    if (reader.build.overBudget())
        throwTooComplex();
    return reader.build.take();
}

FormattedText ReadHtml(const QString &html, const QString &folder)
{
    HtmlReader reader(folder);
    FormattedText text = reader.read(html);
    if (reader.overBudget())
        throwTooComplex();
    return text;
}

FormattedSource LoadFormattedSource(const QString &path, FormattedSource::Kind kind)
{
    const QString native = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    // A pipe or a device would be read without end; neither is a mail text.
    if (info.exists() && !info.isFile())
        throw PostelloError(ErrorKind::InOut, &ErrorTexts::formattedNotAFile, {native}, native);
    if (info.size() > MaxFormattedTextBytes) {
        throw PostelloError(ErrorKind::InOut, &ErrorTexts::formattedTooLarge,
                            {native, QString::number(MaxFormattedTextBytes / (1024 * 1024))}, native);
    }
    LineReader reader(path);
    QStringList lines;
    QString line;
    qint64 size = 0;
    while (reader.readLine(line)) {
        size += line.size() + 1;
        lines.append(line);
    }
    // A file that grew after it was looked at.
    if (size > MaxFormattedTextBytes) {
        throw PostelloError(ErrorKind::InOut, &ErrorTexts::formattedTooLarge,
                            {native, QString::number(MaxFormattedTextBytes / (1024 * 1024))}, native);
    }
    FormattedSource source{kind, lines.join(u'\n'), info.absolutePath(), {}};
    try {
        (void)ReadFormatted(source);
    } catch (const PostelloError &) {
        throw PostelloError(ErrorKind::InOut, &ErrorTexts::formattedFileTooComplex,
                            {native, QString::number(MaxFormattedPieces)}, native);
    }
    return source;
}

namespace {

// `path` is `folder` or lies below it; both are real paths (links resolved).
bool isBelow(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    return path == folder || path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}

bool isPicture(QByteArrayView start)
{
    return start.startsWith("\x89PNG\r\n\x1a\n") || start.startsWith("\xff\xd8\xff") || start.startsWith("GIF87a")
           || start.startsWith("GIF89a") || (start.startsWith("RIFF") && start.size() >= 12 && start.sliced(8, 4) == "WEBP")
           || start.startsWith("BM");
}

} // namespace

PictureCheck checkPicture(const QString &path, const FormattedSource &source, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {PictureFault::Missing, 0};
    // Where it really lies: a link inside the folder that leads out of it leads out.
    const QString real = info.canonicalFilePath();
    // A text begun in the editor has no folder (not the current one): only picked pictures.
    bool allowed = !source.folder.isEmpty() && isBelow(real, QDir(source.folder).canonicalPath());
    for (const QString &picked : source.pictures)
        allowed = allowed || (!real.isEmpty() && QFileInfo(picked).canonicalFilePath() == real);
    if (!allowed)
        return {PictureFault::Outside, 0};
    if (!info.isFile())
        return {PictureFault::NotAFile, 0};
    QFile file(real);
    if (!file.open(QIODevice::ReadOnly))
        return {PictureFault::Unreadable, 0};
    const QByteArray start = file.read(12);
    if (!isPicture(start))
        return {PictureFault::NotAnImage, qint64(start.size())};
    // The bytes as they come, not the size the system tells (0 for many a file under /proc).
    qint64 bytes = start.size();
    char buffer[64 * 1024];
    while (bytes <= maxBytes) {
        const qint64 got = file.read(buffer, sizeof buffer);
        if (got < 0)
            return {PictureFault::Unreadable, bytes};
        if (got == 0)
            break;
        bytes += got;
    }
    return {std::nullopt, bytes};
}

FormattedText ReadFormatted(const FormattedSource &source)
{
    return source.kind == FormattedSource::Kind::Markdown ? ReadMarkdown(source.text, source.folder)
                                                          : ReadHtml(source.text, source.folder);
}

QString FormattedHtml(const FormattedText &text, const QString &salutation, const PictureIds &ids)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                                 "<meta name=\"viewport\" content=\"width=device-width\">\n</head>\n"
                                 "<body style=\"font-family: Arial, Helvetica, sans-serif; font-size: 15px; "
                                 "line-height: 1.45; color: #222222;\">\n");
    if (!salutation.isEmpty())
        out += QStringLiteral("<p>%1</p>\n").arg(escaped(salutation));
    // The open lists: ordered or not, by depth.
    std::vector<bool> lists;
    const auto closeListsTo = [&](size_t depth) {
        while (lists.size() > depth) {
            out += lists.back() ? QStringLiteral("</li></ol>\n") : QStringLiteral("</li></ul>\n");
            lists.pop_back();
        }
    };
    for (const FormattedBlock &block : text.blocks) {
        const bool item = block.kind == FormattedBlock::Kind::BulletItem || block.kind == FormattedBlock::Kind::NumberItem;
        const QString inner = spansHtml(block.spans, ids);
        if (!item) {
            closeListsTo(0);
            if (block.kind == FormattedBlock::Kind::Heading)
                out += QStringLiteral("<h%1>%2</h%1>\n").arg(block.level).arg(inner);
            else
                out += QStringLiteral("<p>%1</p>\n").arg(inner.isEmpty() ? QStringLiteral("&nbsp;") : inner);
            continue;
        }
        const bool ordered = block.kind == FormattedBlock::Kind::NumberItem;
        const size_t depth = size_t(std::max(0, block.level)) + 1;
        closeListsTo(depth);
        if (lists.size() == depth && lists.back() != ordered)
            closeListsTo(depth - 1);
        if (lists.size() == depth)
            out += QStringLiteral("</li>\n");
        while (lists.size() < depth) {
            const bool innermost = lists.size() + 1 == depth;
            const bool kind = innermost ? ordered : false;
            if (innermost && ordered && block.number != 1)
                out += QStringLiteral("<ol start=\"%1\">\n").arg(block.number);
            else
                out += kind ? QStringLiteral("<ol>\n") : QStringLiteral("<ul>\n");
            lists.push_back(kind);
            if (!innermost)
                out += QStringLiteral("<li>");
        }
        out += QStringLiteral("<li>") + inner;
    }
    closeListsTo(0);
    out += QStringLiteral("</body>\n</html>\n");
    return out;
}

QStringList FormattedPlainLines(const FormattedText &text, const QString &salutation)
{
    QStringList lines;
    if (!salutation.isEmpty())
        lines.append(salutation);
    bool previousWasItem = false;
    bool first = lines.isEmpty();
    for (const FormattedBlock &block : text.blocks) {
        const bool item = block.kind == FormattedBlock::Kind::BulletItem || block.kind == FormattedBlock::Kind::NumberItem;
        // A blank line between blocks, none between the items of one list.
        if (!first && !(item && previousWasItem))
            lines.append(QString());
        if (salutation.isEmpty() && first)
            first = false;
        first = false;
        const QString body = spansPlain(block.spans);
        QStringList blockLines = body.split(u'\n');
        QString prefix;
        if (item) {
            const QString indent(2 * std::max(0, block.level), u' ');
            prefix = indent + (block.kind == FormattedBlock::Kind::NumberItem ? QStringLiteral("%1. ").arg(block.number)
                                                                              : QStringLiteral("- "));
            const QString hanging(prefix.size(), u' ');
            for (qsizetype i = 0; i < blockLines.size(); ++i)
                blockLines[i] = (i == 0 ? prefix : hanging) + blockLines[i];
        }
        lines += blockLines;
        if (block.kind == FormattedBlock::Kind::Heading && block.level <= 2) {
            qsizetype width = 0;
            for (const QString &l : blockLines)
                width = std::max(width, l.size());
            lines.append(QString(width, block.level == 1 ? u'=' : u'-'));
        }
        previousWasItem = item;
    }
    return lines;
}

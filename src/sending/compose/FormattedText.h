#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// A formatted mail text as the user wrote it: HTML or Markdown, and the folder its pictures
// are found in (relative paths count from there). A picture may go out when it lies in that
// folder or below it, or when the person picked it in the format editor (`pictures`, full
// paths): a text from elsewhere cannot send the user's other files.
struct FormattedSource
{
    enum class Kind { Html, Markdown };
    Kind kind = Kind::Html;
    QString text;
    QString folder;
    QStringList pictures;

    bool operator==(const FormattedSource &) const = default;
};

// Reads the formatted text of the file at `path` (the encoding rule of text files, lines
// ending at LF or CR LF) and reads it once as `kind`, so that a text too large or too complex
// is refused when it is loaded. Raises PostelloError naming the file: ErrorKind::FileOpen
// when it cannot be opened, ErrorKind::InOut when it is no regular file, larger than
// MaxFormattedTextBytes or too complex.
[[nodiscard]] FormattedSource LoadFormattedSource(const QString &path, FormattedSource::Kind kind);

// Why a picture of a formatted text may not go out, in the order of ComposeTexts::pictureFaults.
enum class PictureFault { Outside, NotAFile, NotAnImage, Unreadable, Missing };
struct PictureCheck
{
    std::optional<PictureFault> fault;
    qint64 bytes = 0; // what was read of it, all of it when there is no fault
};
// Looks at the picture at `path` (a full path, as FormattedText::pictures() gives it) of the
// text `source`: in the text's folder or below it (links resolved) or picked in the editor, a
// regular file, a picture by its first bytes (PNG, JPEG, GIF, WebP, BMP). Reads it through,
// at most `maxBytes` (then `bytes` is over `maxBytes`), so the size counted is what is read,
// also of a file whose size the system does not know.
[[nodiscard]] PictureCheck checkPicture(const QString &path, const FormattedSource &source, qint64 maxBytes);

// A run of text with one look: bold, italic, underlined, inside a link; or a line break; or a
// picture.
struct FormattedSpan
{
    enum class Kind { Text, LineBreak, Picture };
    Kind kind = Kind::Text;
    QString text; // Text: the words (recipient fields still in them); Picture: its name
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString link;    // the address of the link the text stands in; empty: none
    QString picture; // Picture: the file's full path

    bool operator==(const FormattedSpan &) const = default;
};

// One block of the text: a paragraph, a heading or a list item.
struct FormattedBlock
{
    enum class Kind { Paragraph, Heading, BulletItem, NumberItem };
    Kind kind = Kind::Paragraph;
    int level = 0;  // Heading: 1 to 6; list items: the depth, 0 the outermost list
    int number = 0; // NumberItem: its number
    std::vector<FormattedSpan> spans;

    bool operator==(const FormattedBlock &) const = default;
};

// The formatted text as the mail carries it, whatever it was written in. The text of its
// spans is plain text: a "<" in it is a character, never markup.
struct FormattedText
{
    std::vector<FormattedBlock> blocks;

    bool operator==(const FormattedText &) const = default;

    // Every picture's full path, in order of appearance, each once.
    [[nodiscard]] QStringList pictures() const;
    // The same text with `change` applied to every text (and link address) of its spans.
    [[nodiscard]] FormattedText mapTexts(const std::function<QString(const QString &)> &change) const;
    // The same with `text` applied to the texts and `link` to the link addresses.
    [[nodiscard]] FormattedText mapTexts(const std::function<QString(const QString &)> &text,
                                         const std::function<QString(const QString &)> &link) const;
};

// The most blocks and spans (runs of one look, line breaks, pictures) a formatted text may
// make; a mail text has a few hundred. More makes the readers below throw PostelloError.
inline constexpr qint64 MaxFormattedPieces = 100000;
// The largest formatted text file that is read (LoadFormattedSource).
inline constexpr qint64 MaxFormattedTextBytes = 4LL * 1024 * 1024;

// Reads Markdown (CommonMark with tables, strike-through and autolinks) with md4c. Raw HTML
// in it stays text. Both readers keep a field in a link address as "{{Name}}", also where an
// editor wrote its braces percent-encoded. Pictures are found in `folder`. Time and memory are linear in the text;
// a text that would make more than MaxFormattedPieces raises PostelloError.
[[nodiscard]] FormattedText ReadMarkdown(const QString &markdown, const QString &folder);
// Reads HTML: paragraphs, headings, lists, bold, italic, underline (also as CSS styles, as
// editors write them), links, pictures and line breaks; everything else gives its text only.
// Scripts, styles and comments give nothing. Pictures are found in `folder`; a picture on a
// server (http:, https:, data:, ...) is never fetched and stands as its alternative text.
// Linear in the text: a tag that the text ends inside leaves the rest as text. Raises
// PostelloError as ReadMarkdown does.
[[nodiscard]] FormattedText ReadHtml(const QString &html, const QString &folder);
[[nodiscard]] FormattedText ReadFormatted(const FormattedSource &source);

// The source a picture's img element names: "cid:..." in a mail, a file URL in the editor.
using PictureIds = std::function<QString(const QString &path)>;

// Simple HTML that mail programs show alike: a whole document (UTF-8, one body style), the
// salutation (when not empty) as the first paragraph, then p, h1-h6, ul/ol/li, b, i, u,
// a href (web, mail and phone addresses only) and img. Every text is escaped.
[[nodiscard]] QString FormattedHtml(const FormattedText &text, const QString &salutation, const PictureIds &ids);
// The same text readable as plain text, one entry per line: the salutation first, a blank
// line between blocks, list items with "- " or "1. " (indented by depth), a link as its text
// followed by its address in parentheses, a picture as its name in brackets.
[[nodiscard]] QStringList FormattedPlainLines(const FormattedText &text, const QString &salutation);

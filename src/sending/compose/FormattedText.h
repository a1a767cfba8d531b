#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// A formatted mail text as the user wrote it: HTML or Markdown, and the folder its pictures
// are found in (relative paths count from there).
struct FormattedSource
{
    enum class Kind { Html, Markdown };
    Kind kind = Kind::Html;
    QString text;
    QString folder;

    bool operator==(const FormattedSource &) const = default;
};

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
};

// Reads Markdown (CommonMark with tables, strike-through and autolinks) with md4c. Raw HTML
// in it stays text. Pictures are found in `folder`.
[[nodiscard]] FormattedText ReadMarkdown(const QString &markdown, const QString &folder);
// Reads HTML: paragraphs, headings, lists, bold, italic, underline (also as CSS styles, as
// editors write them), links, pictures and line breaks; everything else gives its text only.
// Scripts, styles and comments give nothing. Pictures are found in `folder`; a picture on a
// server (http:, https:, data:, ...) is never fetched and stands as its alternative text.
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

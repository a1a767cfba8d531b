#pragma once

#include "sending/compose/FormattedText.h"
#include "window/Language.h"

#include <optional>

class QTextDocument;
class QWidget;

// The editor's document as the mail carries it: paragraphs, headings (levels 1 to 6), bullet
// and numbered list items with their depth, bold, italic, underline, links, pictures (their
// files) and line breaks. Fonts, colours and sizes of the editor are left behind.
[[nodiscard]] FormattedText FormattedFromDocument(const QTextDocument &document);

// The small formatting editor: bold, italic, underline, two headings, paragraph, bullets,
// numbers, a link on the selected text, a picture from a file, and two menus that put a
// field ("{{Vorname}}", the list's `fieldNames` too) or a condition around the selection
// ("{{#wenn Frau}}...{{#sonst}}...{{/wenn}}") in the interface's language. Opens with
// `current` (or, without it, `plain` as plain text); answers the edited text as clean HTML
// (the mail's own simple form, not the editor's), or nullopt when cancelled. Modal.
[[nodiscard]] std::optional<FormattedSource> RunFormatEditor(QWidget *parent, Language language,
                                                             const std::optional<FormattedSource> &current,
                                                             const QString &plain,
                                                             const QStringList &fieldNames = {});

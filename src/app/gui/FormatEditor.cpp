#include "app/gui/FormatEditor.h"

#include "sending/compose/MergeFields.h"
#include "window/Texts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString localPicture(const QString &name)
{
    const QUrl url(name);
    return url.isLocalFile() ? url.toLocalFile() : name;
}

void addText(FormattedBlock &block, const QString &text, const QTextCharFormat &format)
{
    FormattedSpan look;
    // A heading is bold by itself; the editor shows it so.
    look.bold = format.fontWeight() >= QFont::DemiBold && block.kind != FormattedBlock::Kind::Heading;
    look.italic = format.fontItalic();
    look.underline = format.fontUnderline() && !format.isAnchor();
    look.link = format.isAnchor() ? format.anchorHref() : QString();
    QString run;
    const auto flush = [&] {
        if (run.isEmpty())
            return;
        FormattedSpan span = look;
        span.text = run;
        auto &spans = block.spans;
        if (!spans.empty() && spans.back().kind == FormattedSpan::Kind::Text && spans.back().bold == span.bold
            && spans.back().italic == span.italic && spans.back().underline == span.underline
            && spans.back().link == span.link)
            spans.back().text += run;
        else
            spans.push_back(span);
        run.clear();
    };
    for (const QChar c : text) {
        if (c == QChar::LineSeparator || c == u'\n') {
            flush();
            FormattedSpan br;
            br.kind = FormattedSpan::Kind::LineBreak;
            block.spans.push_back(br);
        } else if (c != QChar::ObjectReplacementCharacter) {
            run += c;
        }
    }
    flush();
}

} // namespace

FormattedText FormattedFromDocument(const QTextDocument &document)
{
    FormattedText text;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        FormattedBlock block;
        const int heading = b.blockFormat().headingLevel();
        if (QTextList *list = b.textList()) {
            const QTextListFormat::Style style = list->format().style();
            const bool numbered = style == QTextListFormat::ListDecimal || style == QTextListFormat::ListLowerAlpha
                                  || style == QTextListFormat::ListUpperAlpha || style == QTextListFormat::ListLowerRoman
                                  || style == QTextListFormat::ListUpperRoman;
            block.kind = numbered ? FormattedBlock::Kind::NumberItem : FormattedBlock::Kind::BulletItem;
            block.level = std::max(0, list->format().indent() - 1);
            block.number = list->itemNumber(b) + 1;
        } else if (heading > 0) {
            block.kind = FormattedBlock::Kind::Heading;
            block.level = std::min(heading, 6);
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                const QString path = localPicture(format.toImageFormat().name());
                for (int i = 0; i < fragment.length(); ++i) {
                    FormattedSpan picture;
                    picture.kind = FormattedSpan::Kind::Picture;
                    picture.picture = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
                    picture.text = QFileInfo(path).fileName();
                    picture.link = format.isAnchor() ? format.anchorHref() : QString();
                    block.spans.push_back(picture);
                }
                continue;
            }
            addText(block, fragment.text(), format);
        }
        // An empty paragraph between two others is the editor's spacing, not text.
        if (block.spans.empty() && block.kind == FormattedBlock::Kind::Paragraph)
            continue;
        text.blocks.push_back(std::move(block));
    }
    return text;
}

namespace {

// Changes the character format of the selection, or of the word under the cursor.
void changeCharFormat(QTextEdit *edit, const std::function<void(QTextCharFormat &)> &change)
{
    QTextCursor cursor = edit->textCursor();
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    QTextCharFormat format = cursor.charFormat();
    change(format);
    cursor.mergeCharFormat(format);
    edit->mergeCurrentCharFormat(format);
}

// Makes the cursor's paragraph a heading of `level` (0: a plain paragraph).
void setHeading(QTextEdit *edit, int level)
{
    QTextCursor cursor = edit->textCursor();
    QTextBlockFormat block = cursor.blockFormat();
    block.setHeadingLevel(level);
    cursor.setBlockFormat(block);
    // The size shows the heading in the editor; the mail takes the level only.
    QTextCharFormat size;
    size.setFontWeight(level > 0 ? QFont::Bold : QFont::Normal);
    size.setProperty(QTextFormat::FontSizeAdjustment, level == 1 ? 2 : level == 2 ? 1 : 0);
    cursor.select(QTextCursor::BlockUnderCursor);
    cursor.mergeCharFormat(size);
}

void makeList(QTextEdit *edit, QTextListFormat::Style style)
{
    QTextCursor cursor = edit->textCursor();
    QTextListFormat format;
    format.setStyle(style);
    cursor.createList(format);
}

// Asks for the link's text (the selection, or a new one when nothing is selected) and its
// address, and puts the link there; an empty address removes the link from the selection.
void askLink(QDialog &parent, QTextEdit *edit, const ComposeTexts &texts)
{
    QTextCursor cursor = edit->textCursor();
    const QString selected = cursor.selectedText();
    QDialog dialog(&parent);
    dialog.setObjectName(QStringLiteral("LinkDialog"));
    dialog.setWindowTitle(texts.editorTools[8]);
    auto *form = new QFormLayout(&dialog);
    auto *text = new QLineEdit(selected, &dialog);
    text->setObjectName(QStringLiteral("linkText"));
    auto *address = new QLineEdit(cursor.charFormat().isAnchor() ? cursor.charFormat().anchorHref()
                                                                 : QStringLiteral("https://"),
                                  &dialog);
    address->setObjectName(QStringLiteral("linkAddress"));
    form->addRow(texts.linkTextPrompt, text);
    form->addRow(texts.linkPrompt, address);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    (selected.isEmpty() ? text : address)->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString href = address->text().trimmed();
    const QString shown = text->text().isEmpty() ? href : text->text();
    if (shown.isEmpty())
        return;
    QTextCharFormat format = cursor.charFormat();
    format.setAnchor(!href.isEmpty());
    format.setAnchorHref(href);
    format.setFontUnderline(!href.isEmpty());
    if (shown == selected) {
        cursor.mergeCharFormat(format);
    } else {
        // A new text (nothing was selected, or the text was changed): the link goes in as it.
        cursor.insertText(shown, format);
    }
    // What is typed after the link is no part of it.
    QTextCharFormat plain = format;
    plain.setAnchor(false);
    plain.setAnchorHref(QString());
    plain.setFontUnderline(false);
    edit->setTextCursor(cursor);
    edit->setCurrentCharFormat(plain);
}

// A plain mail text as the editor's start: paragraphs are parted by empty lines, and the
// lines inside one stay lines of it ("Viele Grüße" / "Anna Weber").
QString plainAsHtml(const QString &plain)
{
    QString normal = plain;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QString html;
    for (const QString &paragraph : normal.split(QRegularExpression(QStringLiteral("\n(?:[ \t]*\n)+")))) {
        QStringList lines;
        for (const QString &line : paragraph.split(QLatin1Char('\n')))
            lines.append(line.toHtmlEscaped());
        html += QStringLiteral("<p>") + lines.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
    }
    return html;
}

// The editor's window: Escape, Cancel or its close button ask before edits are thrown away.
class EditorDialog : public QDialog
{
public:
    EditorDialog(QWidget *parent, const ComposeTexts &texts) : QDialog(parent), m_texts(texts) {}
    void setDocument(QTextDocument *document) { m_document = document; }

    void reject() override
    {
        if (m_document && m_document->isModified()) {
            QMessageBox box(QMessageBox::Question, windowTitle(), m_texts.editorDiscard, QMessageBox::NoButton, this);
            box.setObjectName(QStringLiteral("DiscardQuestion"));
            QPushButton *discard = box.addButton(m_texts.editorDiscardYes, QMessageBox::DestructiveRole);
            QPushButton *keep = box.addButton(m_texts.editorDiscardNo, QMessageBox::RejectRole);
            box.setDefaultButton(keep);
            box.setEscapeButton(keep);
            box.exec();
            if (box.clickedButton() != discard)
                return;
        }
        QDialog::reject();
    }

private:
    const ComposeTexts &m_texts;
    QTextDocument *m_document = nullptr;
};

// Asks for a picture file in `folder` and puts it at the cursor; `folder` becomes the file's.
// Inserts a picture the person picks; it is noted in `picked`, as a picture that may go out
// wherever it lies.
void insertPicture(QDialog &dialog, QTextEdit *edit, const ComposeTexts &texts, QString &folder, QStringList &picked)
{
    const QString file =
        QFileDialog::getOpenFileName(&dialog, texts.pictureDialog, folder, QStringLiteral("*.png *.jpg *.jpeg *.gif"));
    if (file.isEmpty())
        return;
    folder = QFileInfo(file).absolutePath();
    picked.append(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
    QTextImageFormat image;
    image.setName(QUrl::fromLocalFile(file).toString());
    edit->textCursor().insertImage(image);
}

// The tool bar's actions, in the order of the tool texts.
void addTools(QToolBar *tools, QDialog &dialog, QTextEdit *edit, const ComposeTexts &texts, QString &folder,
              QStringList &picked)
{
    struct Tool
    {
        const char *name;
        std::function<void()> act;
    };
    const auto charFormat = [edit](const std::function<void(QTextCharFormat &)> &change) {
        changeCharFormat(edit, change);
    };
    const Tool actions[] = {
        {"bold",
         [=] {
             charFormat([](QTextCharFormat &f) {
                 f.setFontWeight(f.fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
             });
         }},
        {"italic", [=] { charFormat([](QTextCharFormat &f) { f.setFontItalic(!f.fontItalic()); }); }},
        {"underline", [=] { charFormat([](QTextCharFormat &f) { f.setFontUnderline(!f.fontUnderline()); }); }},
        {"heading1", [edit] { setHeading(edit, 1); }},
        {"heading2", [edit] { setHeading(edit, 2); }},
        {"paragraph", [edit] { setHeading(edit, 0); }},
        {"bullets", [edit] { makeList(edit, QTextListFormat::ListDisc); }},
        {"numbers", [edit] { makeList(edit, QTextListFormat::ListDecimal); }},
        {"link", [&dialog, edit, &texts] { askLink(dialog, edit, texts); }},
        {"picture", [&dialog, edit, &texts, &folder, &picked] { insertPicture(dialog, edit, texts, folder, picked); }},
    };
    for (size_t i = 0; i < std::size(actions); ++i) {
        QAction *action = tools->addAction(texts.editorTools[i].str());
        action->setObjectName(QString::fromLatin1(actions[i].name));
        QObject::connect(action, &QAction::triggered, &dialog, actions[i].act);
    }
}

// The marks a condition is written with, in the interface's language.
struct ConditionMarks
{
    QString open, otherwise, close, woman, man, undecided;
};
ConditionMarks marksIn(Language language)
{
    if (language == Language::English)
        return {QStringLiteral("{{#if %1}}"), QStringLiteral("{{#else}}"), QStringLiteral("{{/if}}"),
                QStringLiteral("Mrs"), QStringLiteral("Mr"), QStringLiteral("undecided")};
    return {QStringLiteral("{{#wenn %1}}"), QStringLiteral("{{#sonst}}"), QStringLiteral("{{/wenn}}"),
            QStringLiteral("Frau"), QStringLiteral("Herr"), QStringLiteral("unbestimmt")};
}

// Puts `before` and `after` around the selection (or at the cursor), the selection kept between.
void surround(QTextEdit *edit, const QString &before, const QString &after)
{
    QTextCursor cursor = edit->textCursor();
    cursor.beginEditBlock();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QTextCursor at(edit->document());
    at.setPosition(end);
    at.insertText(after);
    at.setPosition(start);
    at.insertText(before);
    cursor.endEditBlock();
}

// The two menus that put fields and conditions into the text, so that no one must know
// how they are written.
void addFieldMenus(QToolBar *tools, QTextEdit *edit, const ComposeTexts &texts, Language language,
                   const QStringList &fieldNames)
{
    QStringList names;
    for (const MergeFieldName &n : mergeFieldNames())
        names.append(QString::fromLatin1(language == Language::English ? n.english : n.german));
    names += fieldNames;

    auto *fields = new QMenu(tools);
    for (const QString &name : names) {
        QAction *a = fields->addAction(name);
        QObject::connect(a, &QAction::triggered, edit,
                         [edit, name] { edit->textCursor().insertText(QStringLiteral("{{%1}}").arg(name)); });
    }
    auto *fieldButton = new QToolButton(tools);
    fieldButton->setObjectName(QStringLiteral("insertField"));
    fieldButton->setText(texts.insertField);
    fieldButton->setMenu(fields);
    fieldButton->setPopupMode(QToolButton::InstantPopup);
    tools->addWidget(fieldButton);

    const ConditionMarks m = marksIn(language);
    auto *conditions = new QMenu(tools);
    const auto addCondition = [&](const QString &label, const QString &before, const QString &after) {
        QAction *a = conditions->addAction(label);
        QObject::connect(a, &QAction::triggered, edit, [edit, before, after] { surround(edit, before, after); });
    };
    addCondition(texts.conditionWoman, m.open.arg(m.woman), m.otherwise + m.close);
    addCondition(texts.conditionMan, m.open.arg(m.man), m.close);
    addCondition(texts.conditionUndecided, m.open.arg(m.undecided), m.close);
    conditions->addSeparator();
    for (const QString &name : names)
        addCondition(texts.conditionFilled.arg(name), m.open.arg(name), m.close);
    auto *conditionButton = new QToolButton(tools);
    conditionButton->setObjectName(QStringLiteral("insertCondition"));
    conditionButton->setText(texts.insertCondition);
    conditionButton->setMenu(conditions);
    conditionButton->setPopupMode(QToolButton::InstantPopup);
    tools->addWidget(conditionButton);
}

// The pictures of the mail's HTML as files the editor shows.
QString fileAddress(const QString &path)
{
    return QUrl::fromLocalFile(path).toString();
}

} // namespace

std::optional<FormattedSource> RunFormatEditor(QWidget *parent, Language language,
                                               const std::optional<FormattedSource> &current, const QString &plain,
                                               const QStringList &fieldNames)
{
    const ComposeTexts &texts = textsFor(language).compose;
    EditorDialog dialog(parent, texts);
    dialog.setObjectName(QStringLiteral("FormatEditor"));
    dialog.setWindowTitle(texts.editorCaption);
    auto *layout = new QVBoxLayout(&dialog);
    auto *tools = new QToolBar(&dialog);
    auto *edit = new QTextEdit(&dialog);
    edit->setObjectName(QStringLiteral("editor"));
    edit->setAcceptRichText(true);
    layout->addWidget(tools);
    layout->addWidget(edit);
    QString folder = current ? current->folder : QDir::homePath();
    // The text in the mail's own simple HTML, or the plain mail text to start from.
    if (current)
        edit->setHtml(FormattedHtml(ReadFormatted(*current), {}, fileAddress));
    else
        edit->setHtml(plainAsHtml(plain));
    edit->document()->setModified(false);
    dialog.setDocument(edit->document());
    // The pictures picked in the editor, before and now.
    QStringList picked = current ? current->pictures : QStringList();
    addTools(tools, dialog, edit, texts, folder, picked);
    addFieldMenus(tools, edit, texts, language, fieldNames);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Wide enough for every tool: none hides behind the tool bar's extension.
    const QMargins margins = layout->contentsMargins();
    dialog.resize(std::max(640, tools->sizeHint().width() + margins.left() + margins.right()), 480);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Pictures keep their full paths; the HTML names them as files.
    const FormattedText text = FormattedFromDocument(*edit->document());
    QStringList kept;
    for (const QString &path : text.pictures()) {
        if (picked.contains(path))
            kept.append(path);
    }
    // The text keeps the folder of its file; a text begun in the editor has none, and its
    // pictures are the ones picked.
    return FormattedSource{FormattedSource::Kind::Html, FormattedHtml(text, {}, fileAddress),
                           current ? current->folder : QString(), kept};
}

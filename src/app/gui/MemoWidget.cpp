#include "app/gui/MemoWidget.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPlainTextDocumentLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

MemoWidget::MemoWidget(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(document(), &QTextDocument::contentsChanged, this, &MemoWidget::onContentsChange);
}

template<typename Fn> void MemoWidget::editByProgram(Fn &&edit)
{
    m_programEdit = true;
    edit();
    m_programEdit = false;
}

void MemoWidget::onContentsChange()
{
    // What the user types or deletes decides by itself whether the memo has lines.
    if (m_programEdit)
        return;
    m_hasLines = !document()->isEmpty();
    emit edited();
}

void MemoWidget::setLines(const QStringList &paragraphs)
{
    m_pending.clear();
    editByProgram([&] {
        setPlainText(paragraphs.join(QLatin1Char('\n')));
        m_hasLines = !paragraphs.isEmpty();
    });
}

void MemoWidget::clearLines()
{
    m_pending.clear();
    editByProgram([&] {
        clear();
        m_hasLines = false;
    });
}

void MemoWidget::appendLine(const QString &line)
{
    if (m_pending.isEmpty())
        QTimer::singleShot(0, this, [this] { flushPending(); });
    m_pending.append(line);
}

void MemoWidget::flushPending() const
{
    if (m_pending.isEmpty())
        return;
    auto *self = const_cast<MemoWidget *>(this);
    const QString text = m_pending.join(QLatin1Char('\n'));
    self->m_pending.clear();
    self->editByProgram([&] {
        // appendPlainText would drop an empty first line; a cursor keeps every line.
        QTextCursor cursor(self->document());
        cursor.movePosition(QTextCursor::End);
        if (m_hasLines || !document()->isEmpty())
            cursor.insertBlock();
        cursor.insertText(text);
        self->m_hasLines = true;
    });
}

void MemoWidget::showEvent(QShowEvent *event)
{
    flushPending();
    QPlainTextEdit::showEvent(event);
}

namespace {

// The text layout of a block, laid out at the memo's current width.
const QTextLayout *laidOut(const QTextDocument *doc, const QTextBlock &block)
{
    if (auto *layout = qobject_cast<QPlainTextDocumentLayout *>(doc->documentLayout()))
        layout->ensureBlockLayout(block);
    return block.layout();
}

int rowsOf(const QTextDocument *doc, const QTextBlock &block)
{
    const QTextLayout *layout = laidOut(doc, block);
    return layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
}

} // namespace

int MemoWidget::displayLineCount() const
{
    flushPending();
    if (!m_hasLines && document()->isEmpty())
        return 0;
    int count = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        count += rowsOf(document(), block);
    return count;
}

QString MemoWidget::displayLine(int index) const
{
    flushPending();
    if (index < 0 || (!m_hasLines && document()->isEmpty()))
        return {};
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const int rows = rowsOf(document(), block);
        if (index < rows) {
            const QTextLayout *layout = block.layout();
            if (!layout || layout->lineCount() == 0)
                return block.text();
            const QTextLine line = layout->lineAt(index);
            return block.text().mid(line.textStart(), line.textLength());
        }
        index -= rows;
    }
    return {};
}

QString MemoWidget::wholeText() const
{
    flushPending();
    if (!m_hasLines && document()->isEmpty())
        return {};
    // Block texts keep non-breaking spaces, which toPlainText would turn into spaces.
    QStringList paragraphs;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        paragraphs.append(block.text());
    return paragraphs.join(QStringLiteral("\r\n"));
}

void MemoWidget::settleLayout()
{
    ensurePolished();
    // A hidden widget gets its resize event only when it is shown; the viewport, and with it
    // the width the text wraps at, is set up by that event.
    QResizeEvent event(size(), size());
    QCoreApplication::sendEvent(this, &event);
}

void MemoWidget::mousePressEvent(QMouseEvent *event)
{
    m_releaseEndsDoubleClick = false;
    QPlainTextEdit::mousePressEvent(event);
}

void MemoWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (m_releaseEndsDoubleClick) {
        m_releaseEndsDoubleClick = false;
        return;
    }
    emit clicked();
}

void MemoWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_releaseEndsDoubleClick = true;
    emit doubleClicked();
}

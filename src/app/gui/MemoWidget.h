#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>

// A multi-line text field whose lines count as they are shown: a paragraph that wraps at the
// field's width gives one line per displayed row. The whole text joins the paragraphs with
// CR LF. Reports a left click and a double click (a double click comes after a click).
class MemoWidget : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit MemoWidget(QWidget *parent = nullptr);

    // Replaces the content with these paragraphs (none: an empty memo with no lines).
    void setLines(const QStringList &paragraphs);
    void clearLines();
    // Adds a paragraph at the end; the first one of an empty memo becomes its first line.
    void appendLine(const QString &line);

    [[nodiscard]] int displayLineCount() const;
    [[nodiscard]] QString displayLine(int index) const;
    [[nodiscard]] QString wholeText() const;

    // Puts the appended lines that are still waiting into the document. Appends are gathered
    // and inserted in one go (here, at the next pass of the event loop, or before any read or
    // show), so a long error list does not lay the text out once per line.
    void flushPending() const;

    // Lays the text out at the memo's own width now, also while its window is still hidden,
    // so the display lines are right before the first paint.
    void settleLayout();

signals:
    void clicked();
    void doubleClicked();
    // The user changed the text (typed, deleted, pasted); not for the program's own changes.
    void edited();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void onContentsChange();
    template<typename Fn> void editByProgram(Fn &&edit);

    // An empty document is an empty memo, unless the program appended an empty line to it.
    bool m_hasLines = false;
    bool m_programEdit = false;
    // The release that ends a double click is no click of its own.
    bool m_releaseEndsDoubleClick = false;
    QStringList m_pending;
};

#pragma once

#include "app/HeadlessWindow.h"

#include <cstdio>

// The headless window with a console beside it: what the Qt windows would show of a run
// goes to a stream (standard error) as lines. While reporting, every mail that went through
// gives "3/120 anna.berger@example.org ok", a failed one "... failed"; on a terminal a
// progress bar stays under the lines. Message and error boxes become lines too.
class ConsoleWindow : public HeadlessWindow
{
public:
    explicit ConsoleWindow(std::FILE *stream = stderr);

    // Reports mails while on (the import moves the same progress bar, quietly).
    void setReporting(bool on);
    // Writes one line; a drawn progress bar is cleared first and drawn again after it.
    void printLine(const QString &line);
    // Lists the error window (`FehlForm`) under its caption, as the window would show it.
    void printErrorWindow();
    // Leaves the progress bar's last state on its own line.
    void closeBar();

    // The row whose mail failed in the run, -1 while none did.
    [[nodiscard]] int failedRow() const { return m_failedRow; }
    [[nodiscard]] bool isTerminal() const { return m_terminal; }

    void setText(Control c, const QString &text) override;
    void setProgressPosition(Control c, int position) override;
    void memoAppendLine(Control c, const QString &line) override;
    void messageBox(const QString &text) override;
    void errorBox(const QString &text) override;

private:
    void write(const QString &text);
    void drawBar();
    void clearBar();
    [[nodiscard]] QString mailLine(int index, const QString &outcome) const;

    std::FILE *m_stream;
    bool m_terminal;
    bool m_reporting = false;
    bool m_barDrawn = false;
    int m_failedRow = -1;
};

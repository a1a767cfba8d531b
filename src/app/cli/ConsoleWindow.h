#pragma once

#include "window/HeadlessWindow.h"
#include "window/Language.h"

#include <cstdio>

// The headless window with a console beside it: what the Qt windows would show of a run
// goes to a stream (standard error) as lines. While reporting, a terminal shows a progress
// bar under the lines printed. Message and error boxes become lines too.
class ConsoleWindow : public HeadlessWindow
{
public:
    explicit ConsoleWindow(std::FILE *stream = stderr);

    // Draws the run's progress bar while on (the import moves the same bar, quietly).
    void setReporting(bool on);
    // The language of the console's own words (the error box's prefix, the error list's heading).
    void setLanguage(Language language) { m_language = language; }
    // Writes one line; a drawn progress bar is cleared first and drawn again after it.
    void printLine(const QString &line);
    // Lists the error window (`FehlForm`) under its caption, as the window would show it.
    void printErrorWindow();
    // Leaves the progress bar's last state on its own line.
    void closeBar();

    [[nodiscard]] bool isTerminal() const { return m_terminal; }

    void setText(Control c, const QString &text) override;
    void messageBox(const QString &text) override;
    void errorBox(const QString &text) override;
    // Prints the question and the scripted answer (Cancel unless one was queued).
    Answer askYesNoCancel(const QString &text, const QString &yes, const QString &no, const QString &cancel) override;
    // Prints a question with the answer given to it (the command line's), and returns that.
    Answer printQuestion(const QString &text, const QString &yes, const QString &no, const QString &cancel,
                         Answer answer);

private:
    void write(const QString &text);
    void drawBar();
    void clearBar();

    std::FILE *m_stream;
    bool m_terminal;
    bool m_reporting = false;
    bool m_barDrawn = false;
    Language m_language = Language::German;
};

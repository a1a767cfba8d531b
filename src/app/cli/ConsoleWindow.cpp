#include "app/cli/ConsoleWindow.h"

#include "window/Texts.h"

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {
constexpr int BarWidth = 20;
constexpr int LineWidth = 79;
}

ConsoleWindow::ConsoleWindow(std::FILE *stream) : m_stream(stream), m_terminal(isatty(fileno(stream)) != 0)
{
    // The error window's design text ("Memo1") is no refused row.
    memoClear(Control::FehlForm_Memo1);
}

void ConsoleWindow::setReporting(bool on)
{
    m_reporting = on;
}

void ConsoleWindow::write(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), m_stream);
    std::fflush(m_stream);
}

void ConsoleWindow::clearBar()
{
    if (m_barDrawn)
        write(QStringLiteral("\r\x1b[K"));
    m_barDrawn = false;
}

void ConsoleWindow::drawBar()
{
    if (!m_terminal || !m_reporting)
        return;
    const int maximum = progressMaximum(Control::Gauge);
    const int done = progressPosition(Control::Gauge);
    const int filled = maximum > 0 ? static_cast<int>(qint64(done) * BarWidth / maximum) : BarWidth;
    QString line = QLatin1Char('[') + QString(filled, QLatin1Char('#')) + QString(BarWidth - filled, QLatin1Char('-'))
        + QStringLiteral("] %1/%2 %3 %4").arg(done).arg(maximum).arg(text(Control::edtTo), text(Control::Sendlab));
    if (line.size() > LineWidth)
        line.truncate(LineWidth);
    write(QStringLiteral("\r\x1b[K") + line);
    m_barDrawn = true;
}

void ConsoleWindow::printLine(const QString &line)
{
    const bool hadBar = m_barDrawn;
    clearBar();
    write(line + QLatin1Char('\n'));
    if (hadBar)
        drawBar();
}

void ConsoleWindow::closeBar()
{
    if (m_barDrawn)
        write(QStringLiteral("\n"));
    m_barDrawn = false;
}

void ConsoleWindow::printErrorWindow()
{
    const QStringList lines = memoLines(Control::FehlForm_Memo1);
    if (lines.isEmpty())
        return;
    printLine(textsFor(m_language).command.errorListHeading);
    for (const QString &line : lines)
        printLine(QStringLiteral("  ") + line);
}

void ConsoleWindow::setText(Control c, const QString &text)
{
    HeadlessWindow::setText(c, text);
    if (c == Control::Sendlab && m_reporting)
        drawBar();
}

void ConsoleWindow::messageBox(const QString &text)
{
    HeadlessWindow::messageBox(text);
    printLine(text);
}

void ConsoleWindow::errorBox(const QString &text)
{
    HeadlessWindow::errorBox(text);
    printLine(textsFor(m_language).command.errorPrefix.str() + text);
}

Answer ConsoleWindow::askYesNoCancel(const QString &text, const QString &yes, const QString &no, const QString &cancel)
{
    return printQuestion(text, yes, no, cancel, HeadlessWindow::askYesNoCancel(text, yes, no, cancel));
}

Answer ConsoleWindow::printQuestion(const QString &text, const QString &yes, const QString &no, const QString &cancel,
                                    Answer answer)
{
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        printLine(line);
    printLine(QStringLiteral("[%1]").arg(answer == Answer::Yes ? yes : answer == Answer::No ? no : cancel));
    return answer;
}

// The paginated report of TStringGridPlus.
#include "grid/Canvas.h"
#include "grid/GridPrinter.h"
#include "grid/TStringGridPlus.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>

struct TStringGridPlus::PrintJob
{
    Canvas &canvas;
    int mx = 0;
    int my = 0;
    int barW = 0;
    int lineH = 0;
    int inset = 0;
    int tableTop = 0;
    int L = 0;    // data lines per page
    int line = 0; // current table line, 0 = heading
    bool Graphik = false;
    bool farbspalten = false;
    bool silent = false;
};

namespace {

// "dddd, mmmm d, yyyy,   hh:mm AM/PM" with day and month names in the system's language.
QString printStamp(const QDateTime &now)
{
    const QLocale locale = QLocale::system();
    const QDate date = now.date();
    const QTime time = now.time();
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1, %2 %3, %4,   %5:%6 %7")
        .arg(locale.dayName(date.dayOfWeek(), QLocale::LongFormat),
             locale.monthName(date.month(), QLocale::LongFormat))
        .arg(date.day())
        .arg(date.year())
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

} // namespace

int TStringGridPlus::barLength(int room, const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v <= 0 || room <= 0)
        return 0;
    // A value above 100 would run out of its cell and off the page.
    const double length = std::trunc(room * std::min(v, 100.0)) / 100.0;
    return std::min(int(length), room);
}

int TStringGridPlus::PrintGrid(GridPrinter &printer, const QString &LaufKommentar, const QString &Zeitverbrauch,
                               int MinPage, int MaxPage, bool Graphik, bool farbspalten, bool silent)
{
    Canvas &canvas = printer.canvas();
    PrintJob job{canvas};
    job.Graphik = Graphik;
    job.farbspalten = farbspalten;
    job.silent = silent;

    const int pw = printer.pageWidth();
    const int ph = printer.pageHeight();
    job.mx = 3 * (pw - 1) / 100;
    job.my = 3 * (ph - 1) / 100;
    int W = 0;
    int H = 0;
    if (printer.isLandscape()) {
        W = pw - 1 - job.mx - 10;
        H = ph - 1 - 2 * job.my;
    } else {
        W = pw - 1 - 2 * job.mx;
        H = ph - 1 - job.my - 10;
    }
    if (Graphik) {
        job.barW = W / 3;
        W -= W / 3;
    }

    canvas.setFontName(QStringLiteral("Times New Roman"));
    canvas.setFontSize(9);
    canvas.setFontBold(false);
    job.lineH = canvas.textHeight(QStringLiteral("ÜYg")) + 10;
    job.inset = job.lineH * 15 / 100;
    job.tableTop = job.my + 4 * job.lineH;
    // At least one data line per page, however small the page.
    job.L = std::max(1, (H - 4 * job.lineH) / job.lineH - 1);

    FitColWidths(canvas, W, QStringLiteral("Times New Roman"));

    canvas.setFontName(QStringLiteral("Arial"));
    const QString stamp = printStamp(QDateTime::currentDateTime());

    printer.setTitle(QStringLiteral("Tabulon - Report"));
    canvas.setBrushColor(Qt::white);
    if (!silent)
        printer.beginDoc();

    job.line = 0;
    int page = 1;
    int row = 1;
    if (MinPage > 1) {
        page = MinPage;
        row = (MinPage - 1) * job.L + 1;
    }
    while (row < rowCount()) {
        if (job.line == 0) {
            canvas.setFontName(QStringLiteral("Arial"));
            canvas.setFontBold(false);
            canvas.setFontColor(Qt::black);
            if (!silent) {
                const int x = job.mx + 4;
                canvas.textOut(x, job.my, stamp + QStringLiteral("         Page ") + QString::number(page));
                canvas.textOut(x, job.my + job.lineH, LaufKommentar + QStringLiteral("   /   ") + Zeitverbrauch);
                canvas.textOut(x, job.my + 2 * job.lineH, QStringLiteral("* : Values include child methods"));
            }
            PrintRow(0, job);
            job.line = 1;
        }
        if (job.line == 1) {
            canvas.setFontName(QStringLiteral("Times New Roman"));
            canvas.setFontBold(false);
        }
        PrintRow(row, job);
        if (row == rowCount() - 1 || cell(1, row + 1).isEmpty())
            break;
        ++row;
        if (job.line < job.L) {
            ++job.line;
        } else {
            job.line = 0;
            ++page;
            if (page > MaxPage)
                break;
            if (!silent)
                printer.newPage();
        }
    }
    if (!silent)
        printer.endDoc();
    return page;
}

void TStringGridPlus::PrintRow(int ARow, PrintJob &job)
{
    Canvas &canvas = job.canvas;
    if (!job.silent) {
        canvas.setPenColor(Qt::black);
        if (!job.farbspalten)
            canvas.setFontColor(Qt::black);
    }
    const int top = job.tableTop + job.line * job.lineH;
    const int bottom = top + job.lineH;
    const int lastCol = colCount() - 1;
    const bool closesTable = ARow == rowCount() - 1 || cell(1, ARow + 1).isEmpty() || job.line == job.L;
    int x = 0;
    for (int c = 0; c < settingsColumns(); ++c) {
        if (!SpalteZeigen[c])
            continue;
        const int width = Spaltenbreiten[c];
        const int left = job.mx + x;
        const int right = left + width;

        // The text is measured in the style it is written in.
        canvas.setFontBold(Bold[c]);
        const QString full = cell(c, ARow);
        int tw = 0;
        const QString text = JustStyles[c] == 2 ? full : CutToWidth(canvas, full, width - 12, &tw);
        if (JustStyles[c] == 2)
            tw = canvas.textWidth(text);

        if (!job.silent) {
            canvas.moveTo(left, bottom);
            canvas.lineTo(left, top);
            canvas.lineTo(right, top);
            if (c == lastCol) {
                if (job.Graphik)
                    canvas.moveTo(right, bottom);
                else
                    canvas.lineTo(right, bottom);
                if (closesTable)
                    canvas.lineTo(job.mx, bottom);
            }
        }

        int tx = left + 6;
        if (ARow == 0)
            tx = left + width / 2 - tw / 2;
        else if (JustStyles[c] == 2)
            tx = right - 6 - tw;
        if ((ARow == 0 || JustStyles[c] == 2) && job.farbspalten)
            canvas.setFontColor(FontColor(c));
        if (!job.silent)
            canvas.textRect({left + 6, top + 1, right - 6, bottom - 1}, tx, top + 3, text);
        x += width;

        const TCellStyle style = GetCellStyle(c, ARow);
        if (style != sgNormal && !job.silent) {
            canvas.setBrushColor(StyleColor(style));
            canvas.frameRect({left + 2, top + 2, right - 3, bottom - 2});
            if (job.farbspalten)
                canvas.frameRect({left + 3, top + 3, right - 4, bottom - 3});
            canvas.setBrushColor(Qt::white);
        }
    }

    if (job.Graphik && !job.silent)
        PrintBar(ARow, job, job.mx + x, top);
}

void TStringGridPlus::PrintBar(int ARow, PrintJob &job, int barLeft, int top)
{
    Canvas &canvas = job.canvas;
    canvas.setBrushColor(Qt::black);
    canvas.frameRect({barLeft, top, barLeft + job.barW, top + job.lineH + 1});
    canvas.setBrushColor(Qt::white);
    const GridRect inner = GridRect{barLeft, top, barLeft + job.barW, top + job.lineH + 1}.shrunk(1);
    if (job.line == 0) {
        const QString heading = QStringLiteral("Percentage of Runtime");
        canvas.textRect(inner, barLeft + (job.barW - canvas.textWidth(heading)) / 2, job.tableTop + 3, heading);
        return;
    }
    const int length = barLength(job.barW - 2 * job.inset - 2, cell(colCount() - 1, ARow));
    if (length <= 0)
        return;
    // BarColors covers lines 1 to 12; further lines take the colours again from the start.
    const QColor color = job.farbspalten ? BarColors[size_t((job.line - 1) % 12)] : QColor(0x80, 0x80, 0x80);
    canvas.setBrushColor(color);
    canvas.rectangle({inner.left + job.inset, inner.top + job.inset, inner.left + job.inset + length,
                      inner.bottom - job.inset});
    canvas.setBrushColor(Qt::white);
}

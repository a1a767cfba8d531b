#include "grid/TStringGridPlus.h"

#include "grid/Canvas.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPalette>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

const std::array<QColor, 3> FontColors{QColor(0x00, 0x00, 0x00), QColor(0x80, 0x00, 0x00), QColor(0x00, 0x00, 0x80)};

} // namespace

// Each step is measured anew.
QString TStringGridPlus::CutToWidth(Canvas &canvas, const QString &full, int limit, int *width)
{
    QString text = full;
    int w = canvas.textWidth(text);
    const int n = int(full.size());
    for (int removed = 0; w > limit && removed < n - 2;) {
        ++removed;
        text = full.left(n - removed) + QStringLiteral("..");
        w = canvas.textWidth(text);
    }
    *width = w;
    return text;
}

const QColor TStringGridPlus::EvenRowColor(0xF6, 0xF6, 0xF6);
const QColor TStringGridPlus::SelectedRowColor(0xA6, 0xCA, 0xF0);
const QColor TStringGridPlus::SelectedFrameColor(0x31, 0x6A, 0xC5);
const std::array<QColor, 12> TStringGridPlus::BarColors{
    QColor(0x80, 0x00, 0x00), QColor(0xFF, 0x00, 0x00), QColor(0x80, 0x00, 0x80), QColor(0xFF, 0x00, 0xFF),
    QColor(0x00, 0x00, 0x80), QColor(0x00, 0x00, 0xFF), QColor(0x00, 0xFF, 0xFF), QColor(0x00, 0x80, 0x00),
    QColor(0x00, 0xFF, 0x00), QColor(0xFF, 0xFF, 0x00), QColor(0x00, 0x80, 0x80), QColor(0x80, 0x80, 0x00)};

TStringGridPlus::TStringGridPlus(QWidget *parent) : StringGrid(parent)
{
    for (int c = 0; c < GridMaxCols; ++c) {
        FontStyles[c] = c <= 3 ? 0 : c <= 9 ? 1 : 2;
        JustStyles[c] = (c >= 1 && c <= 3) ? 0 : 2;
        BGStyles[c] = c == 0 ? 1 : 0;
        Bold[c] = false;
        SpalteZeigen[c] = !(c == 6 || c == 8 || c == 10 || c == 12);
        Spaltenbreiten[c] = 0;
    }
}

TStringGridPlus::~TStringGridPlus()
{
    CellStyles.reset();
    FSelectedRow = -1;
}

int TStringGridPlus::settingsColumns() const
{
    return std::min(colCount(), GridMaxCols);
}

QColor TStringGridPlus::StyleColor(TCellStyle style) const
{
    switch (style) {
    case sgNormal: return QColor(0x00, 0x00, 0x00);
    case sgFaster: return QColor(0x00, 0x80, 0x00);
    case sgSlower: return QColor(0xFF, 0x00, 0x00);
    case sgOnePercent: return QColor(0x80, 0x00, 0x80);
    case sgNone: break;
    }
    return palette().color(QPalette::Button);
}

QColor TStringGridPlus::FontColor(int ACol) const
{
    if (ACol < 0 || ACol >= GridMaxCols || FontStyles[ACol] >= FontColors.size())
        return FontColors[0];
    return FontColors[FontStyles[ACol]];
}

QColor TStringGridPlus::BackColor(int ACol) const
{
    const int index = (ACol >= 0 && ACol < GridMaxCols) ? BGStyles[ACol] : 0;
    switch (index) {
    case 1: return QColor(0xFF, 0xFB, 0xF0);
    case 2: return palette().color(QPalette::Button);
    default: return QColor(0xFF, 0xFF, 0xFF);
    }
}

void TStringGridPlus::allocateCellStyles()
{
    CellStyleRows = rowCount() <= SmallStyleRows ? SmallStyleRows : LargeStyleRows;
    CellStyles = std::make_unique<TCellStyle[]>(size_t(CellStyleRows) * GridMaxCols);
    std::fill_n(CellStyles.get(), size_t(CellStyleRows) * GridMaxCols, sgNormal);
}

TCellStyle TStringGridPlus::GetCellStyle(int ACol, int ARow) const
{
    if (!CellStyles || ACol < 0 || ACol >= GridMaxCols || ARow < 0 || ARow >= CellStyleRows)
        return sgNormal;
    return CellStyles[size_t(ARow) * GridMaxCols + size_t(ACol)];
}

void TStringGridPlus::SetCellStyle(int ACol, int ARow, TCellStyle Value)
{
    if (!CellStyles)
        allocateCellStyles();
    if (ACol < 0 || ACol >= GridMaxCols || ARow < 0 || ARow >= CellStyleRows)
        return;
    CellStyles[size_t(ARow) * GridMaxCols + size_t(ACol)] = Value;
}

void TStringGridPlus::SetSelectedRow(int Value)
{
    if (Value == FSelectedRow)
        return;
    FSelectedRow = Value;
    repaintGrid();
}

void TStringGridPlus::SetHeadLine(const THeadLine &zeilen)
{
    for (int c = 0; c < settingsColumns(); ++c)
        setCell(c, 0, zeilen[c]);
}

void TStringGridPlus::SmallWidth(int ACol)
{
    if (ACol >= 0 && ACol < GridMaxCols)
        SpalteZeigen[ACol] = false;
}

void TStringGridPlus::BigWidth(int ACol)
{
    if (ACol >= 0 && ACol < GridMaxCols)
        SpalteZeigen[ACol] = true;
}

bool TStringGridPlus::columnShown(int ACol) const
{
    return ACol >= 0 && ACol < GridMaxCols && SpalteZeigen[ACol];
}

void TStringGridPlus::DrawCell(Canvas &canvas, int ACol, int ARow, const GridRect &rect, DrawState state)
{
    if (!CellStyles)
        allocateCellStyles();
    const TCellStyle style = GetCellStyle(ACol, ARow);
    if (style == sgNone)
        return;

    const bool known = ACol >= 0 && ACol < GridMaxCols;
    const bool bold = known && Bold[ACol];
    const int just = known ? JustStyles[ACol] : 0;
    canvas.setFontBold(bold);
    int w = 0;
    const QString full = cell(ACol, ARow);
    const QString text = (just == 2 || !known) ? full : CutToWidth(canvas, full, colWidth(ACol) - 4, &w);
    if (just == 2 || !known)
        w = canvas.textWidth(text);

    const QPalette &pal = palette();
    if (state.fixed) {
        const int x = rect.left + (rect.right - rect.left - 3 - w) / 2 + 2;
        canvas.setBrushColor(pal.color(QPalette::Button));
        canvas.setFontColor(FontColor(ACol));
        canvas.textRect(rect, x, rect.top + 3, text);
        canvas.setPenColor(pal.color(QPalette::Light));
        canvas.moveTo(rect.left, rect.bottom);
        canvas.lineTo(rect.left, rect.top);
        canvas.lineTo(rect.right, rect.top);
        canvas.setPenColor(Qt::black);
        canvas.lineTo(rect.right, rect.bottom);
        canvas.lineTo(rect.left, rect.bottom);
        canvas.setPenColor(pal.color(QPalette::Dark));
        canvas.moveTo(rect.right - 1, rect.top - 1);
        canvas.lineTo(rect.right - 1, rect.bottom - 1);
        canvas.lineTo(rect.left + 1, rect.bottom - 1);
        return;
    }

    QColor background;
    const QColor mark = RowMarkColor(ARow);
    // A marked row keeps its colour when highlighted; a frame above and below shows the highlight.
    const bool framedHighlight = ARow == FSelectedRow && ACol != 0 && mark.isValid();
    if (ARow == FSelectedRow && ACol != 0 && !framedHighlight)
        background = SelectedRowColor;
    else if (mark.isValid())
        background = mark;
    else if (ACol > 0 && ARow % 2 == 0)
        background = EvenRowColor;
    else
        background = BackColor(ACol);

    int offset = 2;
    if (just == 2)
        offset = rect.right - rect.left - 2 - w;
    else if (just == 1)
        offset = (rect.right - rect.left - 2 - w) / 2;

    canvas.setFontBold(bold);
    canvas.setFontColor(FontColor(ACol));
    canvas.setBrushColor(background);
    canvas.textRect(rect, rect.left + offset, rect.top + 3, text);

    if (framedHighlight) {
        canvas.setPenColor(SelectedFrameColor);
        for (int y : {rect.top, rect.top + 1, rect.bottom - 2, rect.bottom - 1}) {
            canvas.moveTo(rect.left, y);
            canvas.lineTo(rect.right, y);
        }
    }

    GridRect frame = rect;
    if (style != sgNormal) {
        canvas.setBrushColor(StyleColor(style));
        canvas.frameRect(frame);
        frame = frame.shrunk(1);
        canvas.frameRect(frame);
    }
    if (Selectable && state.focused) {
        canvas.setBrushColor(pal.color(QPalette::Dark));
        canvas.frameRect(frame);
    }
}

void TStringGridPlus::MeasureColWidth(int ACol, Canvas &ACanvas, const QString &FontName)
{
    if (ACol < 0 || ACol >= settingsColumns())
        return;
    if (!SpalteZeigen[ACol]) {
        setColWidth(ACol, 0);
        Spaltenbreiten[ACol] = 0;
        return;
    }
    ACanvas.setFontName(FontName);
    int widest = 0;
    for (int r = rowCount() - 1; r >= 0; --r) {
        ACanvas.setFontBold(Bold[ACol] || r == 0);
        if (r == 0)
            ACanvas.setFontName(QStringLiteral("Arial"));
        widest = std::max(widest, ACanvas.textWidth(cell(ACol, r)));
    }
    Spaltenbreiten[ACol] = widest + 4;
}

void TStringGridPlus::AdjustColWidths(Canvas &ACanvas, const QString &FontName)
{
    for (int c = settingsColumns() - 1; c >= 0; --c)
        MeasureColWidth(c, ACanvas, FontName);
}

namespace {
using ShownColumns = std::array<bool, GridMaxCols>;

// Columns 1 to 3 give up their share of `excess` first, in proportion to their widths, when
// they are wide enough; returns the change of the total width.
int shrinkNameColumns(TSpaltenBreiten &widths, int n, int excess)
{
    int b = 0;
    for (int c = 1; c <= 3 && c < n; ++c)
        b += widths[c];
    if (excess >= b || b - excess <= 60)
        return 0;
    const double f = double(b - excess) / double(b);
    int change = 0;
    for (int c = 1; c <= 3 && c < n; ++c) {
        const int width = int(std::trunc(widths[c] * f + 1.0));
        change += width - widths[c];
        widths[c] = width;
    }
    return change;
}

// Spreads `rest` pixels over the shown columns from 1 on: an equal share first, then one
// pixel each in turn. Column 0 is never widened.
void widenShownColumns(TSpaltenBreiten &widths, const ShownColumns &shown, int n, int vis, int rest)
{
    bool anyShown = false;
    for (int c = 1; c < n; ++c)
        anyShown = anyShown || shown[c];
    if (!anyShown)
        return; // only column 0 is shown
    const int per = rest / vis - 1;
    if (per > 0) {
        for (int c = 1; c < n; ++c)
            if (shown[c])
                widths[c] += per;
        rest -= (vis - 1) * per;
    }
    for (int c = 1; rest >= 1; c = c + 1 < n ? c + 1 : 1) {
        if (shown[c]) {
            ++widths[c];
            --rest;
        }
    }
}

// Columns 1 .. lastLeft - 1 lose one pixel each in turn until `excess` is gone; with lastLeft
// at most 2 column 1 alone. Columns after the last left-aligned one keep their width, and no
// column goes below 16 pixels.
void narrowLeftColumns(TSpaltenBreiten &widths, int n, int lastLeft, int excess)
{
    constexpr int LowerBound = 17;
    const int end = std::min(std::max(lastLeft, 2), n); // exclusive
    if (end <= 1)
        return;
    const auto anyWider = [&widths, end](int from) {
        for (int c = from; c < end; ++c)
            if (widths[c] > 16)
                return true;
        return false;
    };
    bool roundHadWidth = false;
    for (int k = 1; excess >= 1;) {
        if (widths[k] > 0) {
            roundHadWidth = true;
            if (widths[k] >= LowerBound) {
                --widths[k];
                --excess;
            } else if (!anyWider(k)) {
                break;
            }
        }
        if (++k >= end) {
            if (!roundHadWidth)
                break; // every column of the range is 0 wide
            k = 1;
            roundHadWidth = false;
        }
    }
}
}

void TStringGridPlus::FitColWidths(Canvas &ACanvas, int Width, const QString &FontName)
{
    processPendingRepaints();
    AdjustColWidths(ACanvas, FontName);

    const int n = settingsColumns();
    int vis = 0;
    for (int c = 0; c < n; ++c)
        vis += SpalteZeigen[c] ? 1 : 0;
    if (vis == 0)
        return; // nothing to fit
    if (scrollBars() == ScrollBars::Horizontal || scrollBars() == ScrollBars::Both)
        Width += 2;

    int total = vis - 1;
    int lastLeft = 0;
    for (int c = 0; c < n; ++c) {
        total += Spaltenbreiten[c];
        if (JustStyles[c] == 0)
            lastLeft = c + 1;
    }
    if (total > Width)
        total += shrinkNameColumns(Spaltenbreiten, n, total - Width);
    if (total < Width)
        widenShownColumns(Spaltenbreiten, SpalteZeigen, n, vis, Width - total);
    else if (total > Width)
        narrowLeftColumns(Spaltenbreiten, n, lastLeft, total - Width);
}

void TStringGridPlus::SpaltenbreiteJustieren()
{
    Canvas canvas(viewport());
    canvas.setFont(font());
    FitColWidths(canvas, clientWidth() - 5, QStringLiteral("Arial"));
    for (int c = 0; c < settingsColumns(); ++c)
        if (SpalteZeigen[c] && colWidth(c) != Spaltenbreiten[c])
            setColWidth(c, Spaltenbreiten[c]);
}

void TStringGridPlus::SetRowMark(int ARow, const QColor &background, const QString &toolTip)
{
    if (ARow < 0)
        return;
    const size_t row = size_t(ARow);
    if (row >= RowMarks.size()) {
        if (!background.isValid() && toolTip.isEmpty())
            return;
        RowMarks.resize(row + 1);
    }
    RowMark &mark = RowMarks[row];
    if (mark.background == background && mark.toolTip == toolTip)
        return;
    mark = {background, toolTip};
    viewport()->update();
}

QColor TStringGridPlus::RowMarkColor(int ARow) const
{
    return ARow >= 0 && size_t(ARow) < RowMarks.size() ? RowMarks[size_t(ARow)].background : QColor();
}

QString TStringGridPlus::RowToolTip(int ARow) const
{
    return ARow >= 0 && size_t(ARow) < RowMarks.size() ? RowMarks[size_t(ARow)].toolTip : QString();
}

bool TStringGridPlus::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        int col = 0;
        int row = 0;
        const QString tip = cellAt(help->pos(), &col, &row) && row > 0 ? RowToolTip(row) : QString();
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // A row's tip quotes outside text (a server's reply); it is shown as it stands,
            // never taken for markup.
            QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal), viewport());
        }
        return true;
    }
    return StringGrid::viewportEvent(event);
}

#pragma once

#include "grid/StringGrid.h"

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class GridPrinter;

// Per-cell style: a coloured 2-pixel frame inside the cell, or no drawing at all (sgNone).
enum TCellStyle : std::uint8_t { sgNormal = 0, sgFaster = 1, sgSlower = 2, sgOnePercent = 3, sgNone = 4 };

inline constexpr int GridMaxCols = 15;           // the per-column settings cover columns 0 .. 14
inline constexpr int SmallStyleRows = 20;        // style table rows of a grid of at most 20 rows
inline constexpr int LargeStyleRows = 64001;     // style table rows of any larger grid

using TBoldOrNot = std::array<bool, GridMaxCols>;
using THeadLine = std::array<QString, GridMaxCols>;
using TSpaltenBreiten = std::array<std::int32_t, GridMaxCols>;
using TColumnBytes = std::array<std::uint8_t, GridMaxCols>;

// The string grid that shows the recipient list, with per-column text colour, background,
// alignment and boldness, a per-cell style frame, one highlighted row (SelectedRow), texts
// cut with ".." when wider than their column, zebra data rows, column widths computed from
// the contents and fitted to a width, a paginated print and a text export.
//
// Limits, and what happens beyond them:
// - The settings cover columns 0 .. 14. A column of 15 or more draws plain (regular, black
//   on white, left-aligned, never cut), has no cell style, and is left out of width
//   computation, print and export; its screen width is left alone.
// - The cell-style table is sized once, at its first use, for 20 or 64001 rows. A cell
//   outside it (a negative position, column 15 or more, or a row the table has no room
//   for because the grid grew afterwards) reads as sgNormal and ignores writes: nothing is
//   ever read or written outside the table.
// - Out-of-range values in FontStyles and BGStyles draw with entry 0 of their colour table
//   (black text, white background); JustStyles other than 1 and 2 draw left-aligned.
//
// Width fitting (FitColWidths): in the narrowing pass a column gives up a pixel only while
// it is 17 pixels or wider, so the pass narrows the columns of its range one pixel at a
// time in turn and ends once none of them is wider than 16 pixels. Every pass also ends
// when nothing can change: no shown column (vis = 0), no shown column to widen, or a full
// round of the narrowing range without a column wider than 0.
class TStringGridPlus : public StringGrid
{
    Q_OBJECT

public:
    explicit TStringGridPlus(QWidget *parent = nullptr);
    ~TStringGridPlus() override;

    // sgNormal while no table exists (nothing is allocated), else the cell's entry.
    [[nodiscard]] TCellStyle GetCellStyle(int ACol, int ARow) const;
    // Allocates the table if there is none, then stores the style. Does not repaint.
    void SetCellStyle(int ACol, int ARow, TCellStyle Value);
    // Rows the style table holds, 0 before it exists.
    [[nodiscard]] int cellStyleRows() const { return CellStyles ? CellStyleRows : 0; }

    // The highlighted row, -1 for none. Setting a different row repaints the grid at once;
    // setting the same row does nothing.
    [[nodiscard]] int SelectedRow() const { return FSelectedRow; }
    void SetSelectedRow(int Value);

    // A data row's own background and tooltip (an invalid colour, an empty text: none), in
    // place of the zebra colours; highlighted, such a row keeps it, framed above and below in
    // SelectedFrameColor but for column 0. Repaints when it changes.
    void SetRowMark(int ARow, const QColor &background, const QString &toolTip);
    [[nodiscard]] QColor RowMarkColor(int ARow) const;
    [[nodiscard]] QString RowToolTip(int ARow) const;

    // Heading texts: cell (c, 0) = zeilen[c] for every column the grid has (at most 15).
    void SetHeadLine(const THeadLine &zeilen);

    // Measures every column (last to first) on ACanvas, data rows in font FontName and the
    // heading row in bold "Arial". Columns not shown get width 0, also on screen.
    void AdjustColWidths(Canvas &ACanvas, const QString &FontName);
    // Fits the columns to the client width and applies the widths on screen.
    void SpaltenbreiteJustieren();
    // Hide a column from width computation, print and export, or show it again. Takes
    // effect at the next width computation, print or export.
    void SmallWidth(int ACol);
    void BigWidth(int ACol);
    [[nodiscard]] bool columnShown(int ACol) const;
    // The widths of the last computation (screen or printer pixels).
    [[nodiscard]] const TSpaltenBreiten &spaltenbreiten() const { return Spaltenbreiten; }

    // Draws one cell: cutting with "..", zebra rows, the highlighted row, the heading's
    // 3D border, style frames and the focus frame.
    void DrawCell(Canvas &canvas, int ACol, int ARow, const GridRect &rect, DrawState state) override;

    // Prints the shown columns as a paginated report on `printer` (pages MinPage ..
    // MaxPage; with silent nothing reaches the printer). Returns the page counter at the
    // end: the last page printed, or MaxPage + 1 when MaxPage cut the print short.
    // MinPage below 1 counts as 1; a page too small for a data line still gets one.
    // With Graphik and farbspalten, table lines 13 and on take BarColors again from the
    // start (line 13 like line 1); a last-column text that is not a number draws no bar.
    // Cell texts are measured for cutting in the style (bold or not) they are printed in.
    int PrintGrid(GridPrinter &printer, const QString &LaufKommentar, const QString &Zeitverbrauch,
                  int MinPage, int MaxPage, bool Graphik, bool farbspalten, bool silent);
    // Writes rows 1 .. last as ";"-separated UTF-8 lines ending in CR LF. The file is
    // written beside its target and renamed into place, so an existing file is replaced
    // only by a complete export. Returns 0 on success, -1 when the file cannot be created,
    // -2 when writing fails (the target is then left as it was).
    [[nodiscard]] int ExportGrid(const QString &Dateiname);

    // Length in pixels of a bar for the text of the last column in a bar cell whose space
    // for the bar is `room` pixels: room × value / 100 for a decimal value, clamped to
    // room; 0 for a value not above 0 or a text that is not a finite number.
    [[nodiscard]] static int barLength(int room, const QString &text);

    // Colour tables.
    [[nodiscard]] QColor StyleColor(TCellStyle style) const;
    [[nodiscard]] QColor FontColor(int ACol) const; // FontColors[FontStyles[ACol]]
    [[nodiscard]] QColor BackColor(int ACol) const; // BackColors[BGStyles[ACol]]
    static const QColor EvenRowColor;               // light grey of even data rows
    static const QColor SelectedRowColor;           // sky blue of the highlighted row
    static const QColor SelectedFrameColor;         // the frame of a highlighted marked row
    static const std::array<QColor, 12> BarColors;  // by table line 1 .. 12

    bool Selectable = false;   // the focused cell gets a frame
    TBoldOrNot Bold{};         // per column: bold text
    TColumnBytes FontStyles{}; // per column: index into the text colours
    TColumnBytes BGStyles{};   // per column: index into the background colours
    TColumnBytes JustStyles{}; // per column: 0 left, 1 centred, 2 right

protected:
    // Shows the tooltip of the row under the pointer.
    bool viewportEvent(QEvent *event) override;

private:
    struct PrintJob;
    struct RowMark
    {
        QColor background;
        QString toolTip;
    };

    void MeasureColWidth(int ACol, Canvas &ACanvas, const QString &FontName);
    void FitColWidths(Canvas &ACanvas, int Width, const QString &FontName);
    void PrintRow(int ARow, PrintJob &job);
    // The bar of the last column's share at the right of a printed table line (`top` its top).
    void PrintBar(int ARow, PrintJob &job, int barLeft, int top);
    // The text cut from its end, one character at a time, with ".." added, until it is no
    // wider than `limit` or down to its first two characters; its width in `width`. The
    // screen and the print cut alike.
    [[nodiscard]] static QString CutToWidth(Canvas &canvas, const QString &full, int limit, int *width);
    [[nodiscard]] QString ExportRow(int ARow) const;
    void allocateCellStyles();
    [[nodiscard]] int settingsColumns() const; // columns covered by the settings

    std::unique_ptr<TCellStyle[]> CellStyles;
    int CellStyleRows = 0;
    int FSelectedRow = -1;
    std::vector<RowMark> RowMarks; // by row; rows past its end have none
    TSpaltenBreiten Spaltenbreiten{};
    std::array<bool, GridMaxCols> SpalteZeigen{};
};

#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// One sheet of an Excel (.xlsx) or LibreOffice (.ods) workbook, read as rows of text: each
// cell as the spreadsheet shows it (numbers without a trailing ".0", dates as dates, the text
// of a text cell as typed). The whole sheet is read when the object is made, so a damaged
// file fails before anyone sees a row of it.
//
// The workbook is a zip container; what it unpacks to is bounded (MaxUnpackedBytes), so a
// file made to unpack to gigabytes is refused, not followed. What the sheet builds is bounded
// too, repeated rows and cells and shared texts counted as often as they stand in the sheet
// (MaxCells, MaxTextChars, MaxCellChars): an 800-byte file that repeats a cell a million
// times fails with the file, the sheet and the cell named. Empty cells and rows cost nothing,
// however often they are repeated. A password-protected workbook,
// an old binary Excel file, a damaged container and a formula cell without a stored result
// each fail with an error that names the file (and the row, where there is one).
class Spreadsheet
{
public:
    // What the parts of a workbook that are read may unpack to, together.
    static constexpr qint64 MaxUnpackedBytes = 512LL * 1024 * 1024;
    // What one sheet may hold: cells with text, their characters together, the characters
    // of one cell (four times the most a cell of Excel can take).
    static constexpr qint64 MaxCells = 8LL * 1000 * 1000;
    static constexpr qint64 MaxTextChars = 64LL * 1000 * 1000;
    static constexpr qint64 MaxCellChars = 4LL * 32767;

    // Reads the first sheet of the workbook at `path`, or the sheet named `sheet` (compared
    // without case). Throws PostelloError naming the file.
    explicit Spreadsheet(const QString &path, const QString &sheet = {});

    // The rows that hold at least one cell; rows that are empty in the sheet are left out.
    [[nodiscard]] int rowCount() const { return int(m_sheetRow.size()); }
    // The cells of row `index` (from 0), up to its last cell that holds something, and no
    // more than `columns` of them: a cell far to the right costs nothing when it is not used.
    [[nodiscard]] QStringList row(int index, int columns = MaxColumns) const;
    // Columns of a sheet, as both formats have them at most (A to XFD).
    static constexpr int MaxColumns = 1 << 14;
    // The number the sheet gives row `index` (from 1).
    [[nodiscard]] int sheetRow(int index) const { return m_sheetRow[size_t(index)]; }

    [[nodiscard]] const QStringList &sheetNames() const { return m_sheetNames; }
    [[nodiscard]] const QString &sheetName() const { return m_sheetName; }

    // True when the file begins as a zip container or as a compound file (an encrypted
    // workbook, an old .xls): a workbook rather than a text list.
    [[nodiscard]] static bool isWorkbook(const QString &path);

private:
    friend class SpreadsheetReader;
    // Builds the rows; the readers of the two formats use these.
    void addCell(int column, QStringView text);
    void endRow(int sheetRow);

    QString m_text;                   // every cell's text, one after the other
    std::vector<qsizetype> m_cellEnd; // where each stored cell's text ends in m_text
    std::vector<int> m_cellColumn;    // the column of each stored cell, from 0
    std::vector<size_t> m_rowEnd;     // where each row's cells end in m_cellEnd
    std::vector<int> m_sheetRow;
    size_t m_rowStart = 0; // the first stored cell of the row being built
    QStringList m_sheetNames;
    QString m_sheetName;
};

#pragma once

// A cell or frame rectangle in device pixels. Right and bottom are exclusive: the cell
// covers left .. right - 1 and top .. bottom - 1, and the 1-pixel grid lines of a grid
// lie at x = right and y = bottom, outside it. The drawing rules of the grid are written
// in this form, so it is kept instead of QRect's inclusive right/bottom.
struct GridRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    [[nodiscard]] int width() const { return right - left; }
    [[nodiscard]] int height() const { return bottom - top; }
    [[nodiscard]] bool isEmpty() const { return right <= left || bottom <= top; }
    // The rectangle shrunk by d pixels on every side.
    [[nodiscard]] GridRect shrunk(int d) const { return {left + d, top + d, right - d, bottom - d}; }

    friend bool operator==(const GridRect &, const GridRect &) = default;
};

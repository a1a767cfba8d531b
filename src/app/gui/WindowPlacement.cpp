#include "app/gui/WindowPlacement.h"

#include <algorithm>

WindowPlacement placeOnScreen(QSize wanted, const QRect &available, const QMargins &frame)
{
    const int roomWidth = available.width() - frame.left() - frame.right();
    const int roomHeight = available.height() - frame.top() - frame.bottom();
    const QSize size(std::max(1, std::min(wanted.width(), roomWidth)), std::max(1, std::min(wanted.height(), roomHeight)));
    // Centred with its frame; the frame's top-left corner never leaves the free area.
    const int frameWidth = size.width() + frame.left() + frame.right();
    const int frameHeight = size.height() + frame.top() + frame.bottom();
    const int x = available.left() + std::max(0, (available.width() - frameWidth) / 2) + frame.left();
    const int y = available.top() + std::max(0, (available.height() - frameHeight) / 2) + frame.top();
    return {QRect(QPoint(x, y), size), size};
}

QMargins estimatedFrame(int titleBarHeight)
{
    const int side = 8;
    return {side, std::max(titleBarHeight, 24) + side, side, side};
}

#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// Where a window opens on a screen: its wanted client size, smaller where the screen's free
// area (task bars left out) cannot hold it with its frame, and placed centred so that the
// whole frame, title bar first, lies inside that area.
struct WindowPlacement
{
    QRect client;      // the client area, in screen coordinates
    QSize minimumSize; // the smallest client size the user may make it
};

[[nodiscard]] WindowPlacement placeOnScreen(QSize wanted, const QRect &available, const QMargins &frame);

// The frame a window manager puts around a window, before it has one to measure: generous,
// so that a window placed with it never has its title bar above the screen.
[[nodiscard]] QMargins estimatedFrame(int titleBarHeight);

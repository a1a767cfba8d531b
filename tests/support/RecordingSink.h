#pragma once

#include "window/WindowOps.h"

#include <functional>
#include <tuple>
#include <utility>
#include <vector>

// Records the events a window raises, in order; `onEvent` may act on each as it comes.
struct RecordingSink : WindowEvents
{
    std::vector<std::pair<Control, UserEvent>> events;
    std::vector<std::tuple<MouseButton, int, int>> gridUps;
    std::function<void(Control, UserEvent)> onEvent;

    void controlEvent(Control control, UserEvent event) override
    {
        events.emplace_back(control, event);
        if (onEvent)
            onEvent(control, event);
    }
    void gridMouseUp(MouseButton button, Qt::KeyboardModifiers, int x, int y) override
    {
        gridUps.emplace_back(button, x, y);
    }
};

#pragma once

#include "app/gui/QtWindow.h"
#include "app/gui/VisualStyle.h"
#include "app/ProgramSetup.h"
#include "app/ProgramState.h"
#include "app/TMainForm.h"

#include <memory>

class QApplication;

// The program as it starts: the visual style applied, the main window created (its creation
// handler has run), `Sending`, `FehlForm` and `Vorschau` created hidden. show() then shows
// the main window and, from the event loop, tells what the start found (started); the
// caller runs the event loop, which ends when the main window is closed.
class PostelloProgram
{
public:
    explicit PostelloProgram(QApplication &app, const QString &styleName = VisualStyle::ProgramStyle,
                             ProgramPaths paths = standardProgramPaths());
    ~PostelloProgram();

    void show();

    [[nodiscard]] QtWindow &window() { return *m_window; }
    [[nodiscard]] ProgramState &state() { return m_state; }
    [[nodiscard]] TMainForm &form() { return *m_form; }

private:
    ProgramState m_state;
    ProgramTransports m_transports;
    std::unique_ptr<QtWindow> m_window;
    std::unique_ptr<TMainForm> m_form;
};

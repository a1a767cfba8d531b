#include "app/gui/PostelloProgram.h"

#include <QApplication>
#include <QTimer>

PostelloProgram::PostelloProgram(QApplication &app, const QString &styleName, ProgramPaths paths)
    : m_transports(m_state, paths)
{
    // Closing the main window ends the program, whatever else is open; the window decides
    // when (after a running handler has returned).
    app.setQuitOnLastWindowClosed(false);
    // An installed copy keeps its settings in the user's configuration folder; the first
    // save needs it there. When it cannot be made, that save reports the file it could not write.
    makeConfigFolder(paths);
    VisualStyle::apply(app, styleName);
    m_window = std::make_unique<QtWindow>();
    m_form = std::make_unique<TMainForm>(*m_window, m_state, std::move(paths), m_transports.transports());
    m_window->setEventSink(m_form.get());
    m_form->Erzeugung();
}

PostelloProgram::~PostelloProgram()
{
    m_window->setEventSink(nullptr);
}

void PostelloProgram::show()
{
    m_window->showMainWindow();
    // Told over the shown window, from the event loop.
    QTimer::singleShot(0, m_window.get(), [this] { m_form->Gestartet(); });
}

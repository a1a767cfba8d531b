// The program's start-up, from process start to its first painted main window: main.cpp's
// steps (visual style, windows, settings loaded by the creation handler, window shown), with
// its settings and first-name list in FOLDER instead of beside the executable; ends once the
// main window is painted. Compared with bench_startup_minimal by bench/compare-startup.sh.
//   bench_startup_program --prepare FOLDER   saves settings (with a stored password) there
//   bench_startup_program FOLDER             starts, paints, ends
//   bench_startup_program --rss FOLDER       the same, and prints the resident memory then
#include "app/gui/PostelloProgram.h"
#include "config/Configuration.h"

#include "BenchSupport.h"
#include "support/ProgramHarness.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
class EndAfterFirstPaint : public QObject
{
public:
    explicit EndAfterFirstPaint(bool rss) : m_rss(rss) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, qApp, [this] {
                if (m_rss)
                    std::fprintf(stderr, "rss_mb=%.1f\n", residentMegabytes());
                std::fflush(nullptr);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool m_rss;
    bool m_seen = false;
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Postello"));
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool prepare = args.removeAll(QStringLiteral("--prepare")) > 0;
    const bool rss = args.removeAll(QStringLiteral("--rss")) > 0;
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: bench_startup_program [--prepare|--rss] FOLDER\n");
        return 2;
    }
    PostelloProgram program(app, VisualStyle::ProgramStyle, pathsIn(args.front()));
    if (prepare) {
        QtWindow &ui = program.window();
        ui.setText(Control::SMTPServer, QStringLiteral("mail.example.org"));
        ui.setText(Control::SMTPPort, QStringLiteral("465"));
        ui.setText(Control::edtAccount, QStringLiteral("anna@example.org"));
        ui.setText(Control::edtPassword, QStringLiteral("geheim-1234"));
        ui.setText(Control::ReplyName, QStringLiteral("Anna Beispiel"));
        // The configuration's own save: the window's handler confirms with a message box,
        // which would wait here for a click that never comes.
        try {
            SaveConfig(ui, program.state().config, pathsIn(args.front()));
        } catch (const std::exception &error) {
            std::fprintf(stderr, "bench_startup_program: %s\n", error.what());
            return 1;
        }
        return QFile::exists(pathsIn(args.front()).configFile) ? 0 : 1;
    }
    EndAfterFirstPaint end(rss);
    program.window().widget(Control::MainForm)->installEventFilter(&end);
    program.show();
    return QApplication::exec();
}

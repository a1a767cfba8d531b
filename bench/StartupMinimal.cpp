// The yardstick for the program's start-up: a Qt window of the main window's size (1016 x 700)
// that only shows itself, and ends once it is painted. Compared with bench_startup_program by
// bench/compare-startup.sh.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {
// Ends the program once `window` has been painted (and the picture handed to the screen,
// which happens right after the paint event), without tearing anything down: the measure
// ends at the first picture.
class EndAfterFirstPaint : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, qApp, [] { std::fflush(nullptr); std::_Exit(0); });
        }
        return false;
    }

private:
    bool m_seen = false;
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1016, 700);
    EndAfterFirstPaint end;
    window.installEventFilter(&end);
    window.show();
    return QApplication::exec();
}

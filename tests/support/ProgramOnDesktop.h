#pragma once

// The program itself as a process of its own on the test's X display (tests/support/
// on-desktop.sh), with configuration and data folders of its own, found and clicked with
// xdotool as a person does.
#include "window/MainFormDesign.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>

#include <csignal>
#include <iostream>

// Runs xdotool and waits for it; true when it did what it was told.
inline bool runXdotool(const QStringList &args, int patienceMs = 20000)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(patienceMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

class ProgramOnDesktop
{
public:
    static constexpr int Patience = 20000; // ms; only a failing test waits this long

    // `program`: the executable; `home`: the folder whose config/ and data/ it uses.
    ProgramOnDesktop(QString program, const QString &home) : m_program(std::move(program)), m_home(home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_process.setProcessEnvironment(env);
    }
    ~ProgramOnDesktop() { kill(); }
    ProgramOnDesktop(const ProgramOnDesktop &) = delete;
    ProgramOnDesktop &operator=(const ProgramOnDesktop &) = delete;

    bool start()
    {
        m_process.start(m_program, {});
        return m_process.waitForStarted(Patience);
    }
    // SIGKILL, as a crash or a power cut leaves the program: nothing of it runs on.
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
        m_process.waitForFinished(Patience);
    }
    // SIGTERM, as a desktop sends at log-out; true once the program has ended, normally and
    // with status 0. Says how long it took.
    bool terminate()
    {
        QElapsedTimer sinceSignal;
        sinceSignal.start();
        if (::kill(static_cast<pid_t>(m_process.processId()), SIGTERM) != 0)
            return false;
        const bool ended = m_process.waitForFinished(Patience);
        std::cout << (ended ? "ended " : "still running ") << sinceSignal.elapsed() << " ms after SIGTERM\n";
        return ended && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    [[nodiscard]] QString configFolder() const { return m_home + QStringLiteral("/config"); }
    [[nodiscard]] QString keptMailing() const { return configFolder() + QStringLiteral("/Postello/Aktuell.mailing"); }
    // The program's windows on the screen whose name matches `name`, as xdotool finds them.
    [[nodiscard]] QStringList windows(const QString &name = QStringLiteral(".")) const
    {
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {"search", "--onlyvisible", "--pid", QString::number(m_process.processId()), "--name", name});
        search.waitForFinished(Patience);
        return QString::fromUtf8(search.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The screen point of a control of the main window, by the design (the window at its design
    // size). xdotool's own geometry counts the window manager's frame twice; xwininfo does not.
    [[nodiscard]] QPoint pointOf(Control c) const
    {
        const QStringList main = windows(QStringLiteral("^Postello 1"));
        if (main.isEmpty())
            return {};
        QProcess geometry;
        geometry.start(QStringLiteral("xwininfo"), {"-id", main.first()});
        geometry.waitForFinished(Patience);
        QPoint at;
        for (const QString &line : QString::fromUtf8(geometry.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const QString field = line.trimmed();
            if (field.startsWith(QStringLiteral("Absolute upper-left X:")))
                at.setX(field.section(QLatin1Char(':'), 1).toInt());
            else if (field.startsWith(QStringLiteral("Absolute upper-left Y:")))
                at.setY(field.section(QLatin1Char(':'), 1).toInt());
        }
        const ControlDesign &d = designOf(c);
        at += QPoint(d.x + d.width / 2, d.y + d.height / 2);
        for (Control parent = d.parent; parent != Control::MainForm; parent = designOf(parent).parent)
            at += QPoint(designOf(parent).x, designOf(parent).y);
        return at;
    }
    bool click(Control c) const
    {
        const QPoint at = pointOf(c);
        return !at.isNull()
               && runXdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }
    // Waits for one of the program's question or message boxes (a window named "Postello"
    // alone) and answers it with Return, as a person takes its default button.
    bool answerWithReturn() const
    {
        if (!QTest::qWaitFor([&] { return !questionWindow().isEmpty(); }, Patience))
            return false;
        return runXdotool({"windowactivate", "--sync", questionWindow(), "key", "Return"});
    }

private:
    [[nodiscard]] QString questionWindow() const { return windows(QStringLiteral("^Postello$")).value(0); }

    QString m_program;
    QString m_home;
    QProcess m_process;
};

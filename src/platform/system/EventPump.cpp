#include "platform/system/EventPump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <cstdlib>

SystemEventPump::SystemEventPump()
{
    m_clock.start();
}

quint32 SystemEventPump::tickCount()
{
    // A monotonic clock, as the system's tick count is: setting the system's time neither
    // ends a wait at once nor stretches it.
    return static_cast<quint32>(m_clock.elapsed());
}

void SystemEventPump::sleep(int milliseconds)
{
    // Handles no input, but keeps the windows painting, so a blocked second never leaves a
    // window white or stale.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
}

void SystemEventPump::processEvents()
{
    // Without pending events processEvents returns at once; the short wait keeps an idle
    // pumped wait from spinning a core at 100 %.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
    QThread::msleep(1);
}

void PumpedWait(EventPump &pump, quint32 milliseconds, const std::function<bool()> &leaveEarly)
{
    const quint32 start = pump.tickCount();
    for (;;) {
        const qint32 diff = static_cast<qint32>(pump.tickCount() - start);
        if (static_cast<quint32>(std::abs(static_cast<qint64>(diff))) >= milliseconds)
            return;
        pump.processEvents();
        if (leaveEarly && leaveEarly())
            return;
    }
}

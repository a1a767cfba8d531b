#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <functional>

// The clock and the event pump that every wait of the program goes through. The window
// supplies the real one (system tick count, sleeping, QCoreApplication::processEvents);
// tests supply a virtual clock, so a ten-row send run takes milliseconds.
class EventPump
{
public:
    virtual ~EventPump() = default;
    // Milliseconds since some start, wrapping at 32 bits like the system tick count.
    [[nodiscard]] virtual quint32 tickCount() = 0;
    // Blocks for the given time without handling input (painting may go on).
    virtual void sleep(int milliseconds) = 0;
    // Handles every queued input and paint event, then returns.
    virtual void processEvents() = 0;
};

// The real clock: QElapsedTimer (monotonic) for ticks, QThread::msleep for sleeping and
// QCoreApplication::processEvents for pumping.
class SystemEventPump : public EventPump
{
public:
    SystemEventPump();
    quint32 tickCount() override;
    void sleep(int milliseconds) override;
    void processEvents() override;

private:
    QElapsedTimer m_clock;
};

// Waits the given time while letting pending events through: notes the tick count, then
// repeats "return when |ticks - noted| >= ms, else process events". PumpedWait(0) returns
// at once. With `leaveEarly`, the wait also ends right after a pass of event processing in
// which it became true (e.g. the user pressed Stop).
void PumpedWait(EventPump &pump, quint32 milliseconds, const std::function<bool()> &leaveEarly = {});

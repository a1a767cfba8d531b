#include "sending/transport/MailTransport.h"

#include "platform/system/EventPump.h"
#include "window/WindowOps.h"

void SendProgress::show()
{
    m_ui.showWindow(Control::Sending);
    m_ui.repaint(Control::Sending);
}

void SendProgress::show(int position)
{
    m_ui.setProgressPosition(Control::ProgressBar1, position);
    show();
}

void SendProgress::show(const char *label, int position)
{
    m_ui.setText(Control::Sendlab, QString::fromUtf8(label));
    show(position);
}

void SendProgress::wait(quint32 milliseconds)
{
    PumpedWait(m_ui.pump(), milliseconds, [this] { return stopRequested(); });
}

bool SendProgress::stopRequested() const
{
    return m_watch && m_watch->stopRequested();
}

EventPump &SendProgress::pump()
{
    return m_ui.pump();
}

void SendProgress::handingOver()
{
    if (m_watch)
        m_watch->handingOver();
}

void SendProgress::accepted(const QString &reply)
{
    if (m_watch)
        m_watch->accepted(reply);
}

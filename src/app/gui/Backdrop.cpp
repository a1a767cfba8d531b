#include "app/gui/Backdrop.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

void Backdrop::capture(QWidget *control)
{
    QWidget *parent = control->parentWidget();
    const qreal ratio = control->devicePixelRatioF();
    m_picture = QPixmap(control->size() * ratio);
    m_picture.setDevicePixelRatio(ratio);
    m_picture.fill(parent ? parent->palette().color(parent->backgroundRole()) : Qt::white);
    // The parent alone, without its children: its background and frame where the control lies.
    if (parent)
        parent->render(&m_picture, QPoint(), QRegion(control->geometry()), QWidget::DrawWindowBackground);
    m_stale = false;
}

void Backdrop::before(QWidget *control, QEvent *event)
{
    if (event->type() != QEvent::Paint)
        return;
    if (m_stale || m_picture.isNull())
        capture(control);
    QPainter painter(control);
    painter.setClipRegion(static_cast<QPaintEvent *>(event)->region());
    painter.drawPixmap(0, 0, m_picture);
}

void Backdrop::after(QWidget *control, const QEvent *event)
{
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::StyleChange:
    case QEvent::DynamicPropertyChange:
        control->setAttribute(Qt::WA_OpaquePaintEvent);
        m_stale = true;
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ParentChange:
    case QEvent::PaletteChange:
        m_stale = true;
        break;
    default:
        break;
    }
}

#include "app/gui/FlagPicture.h"

#include <QMouseEvent>
#include <QPainter>

FlagPicture::FlagPicture(const QString &svgResource, QWidget *parent) : QWidget(parent), m_renderer(svgResource)
{
    setCursor(Qt::PointingHandCursor);
}

void FlagPicture::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    m_renderer.render(&painter, QRectF(rect()));
}

void FlagPicture::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

#pragma once

#include <QSvgRenderer>
#include <QWidget>

// A picture drawn from an SVG resource, scaled to the widget. A left click on it is reported.
class FlagPicture : public QWidget
{
    Q_OBJECT
public:
    FlagPicture(const QString &svgResource, QWidget *parent = nullptr);

    [[nodiscard]] bool hasPicture() const { return m_renderer.isValid(); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QSvgRenderer m_renderer;
};

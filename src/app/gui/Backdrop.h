#pragma once

#include <QEvent>
#include <QPixmap>

class QWidget;

// What lies under a control: a picture of its parent where the control is, taken once.
// A styled control with rounded corners leaves a few pixels to what lies under it, so Qt
// draws its panel and the window behind it first at every repaint of the control. With this
// picture drawn under it, the control is opaque and repaints alone.
class Backdrop
{
public:
    // Before the control handles `event`: draws the picture under a paint.
    void before(QWidget *control, QEvent *event);
    // After the control has handled `event`: keeps the control opaque (the style sheet clears
    // that when it polishes a control with rounded corners) and notes when the picture must
    // be taken anew (the control moved or changed size, the style changed).
    void after(QWidget *control, const QEvent *event);

private:
    void capture(QWidget *control);

    QPixmap m_picture;
    bool m_stale = true;
};

// A control `W` drawn over a Backdrop: for the controls the program redraws while the window
// waits (the progress bars during an import, the range fields).
template<typename W> class WithOwnBackdrop : public W
{
public:
    using W::W;

protected:
    bool event(QEvent *event) override
    {
        m_backdrop.before(this, event);
        const bool handled = W::event(event);
        m_backdrop.after(this, event);
        return handled;
    }

private:
    Backdrop m_backdrop;
};

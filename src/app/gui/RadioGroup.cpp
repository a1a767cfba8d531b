#include "app/gui/RadioGroup.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QRadioButton>

#include <algorithm>

RadioGroup::RadioGroup(const QString &caption, const QStringList &items, int columns, QWidget *parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)), m_columns(std::max(columns, 1))
{
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], this);
        m_group->addButton(button, i);
        m_buttons.push_back(button);
    }
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::onClicked);
    placeItems();
}

QStringList RadioGroup::items() const
{
    QStringList texts;
    for (const QRadioButton *button : m_buttons)
        texts.append(button->text());
    return texts;
}

void RadioGroup::setItemText(int index, const QString &text)
{
    if (index >= 0 && index < static_cast<int>(m_buttons.size()))
        m_buttons[index]->setText(text);
}

int RadioGroup::chosen() const { return m_chosen; }

void RadioGroup::setChosen(int index)
{
    if (index < 0 || index >= static_cast<int>(m_buttons.size()))
        index = -1;
    m_chosen = index;
    if (index >= 0) {
        m_buttons[index]->setChecked(true);
        return;
    }
    // An exclusive group never unchecks its last button by itself.
    m_group->setExclusive(false);
    for (QRadioButton *button : m_buttons)
        button->setChecked(false);
    m_group->setExclusive(true);
}

void RadioGroup::onClicked(int id)
{
    if (id == m_chosen)
        return;
    m_chosen = id;
    emit userChose(id);
}

void RadioGroup::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    placeItems();
}

void RadioGroup::changeEvent(QEvent *event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Items take the group's font even where a style sheet stops fonts from passing on.
        for (QRadioButton *button : m_buttons)
            button->setFont(font());
        placeItems();
    }
}

void RadioGroup::placeItems()
{
    // Items fill the area under the caption in equal rows, column by column.
    const int count = static_cast<int>(m_buttons.size());
    if (count == 0)
        return;
    const int rows = (count + m_columns - 1) / m_columns;
    const int top = QFontMetrics(font()).height() + 2;
    const int left = 6;
    const int areaHeight = std::max(height() - top - 4, rows);
    const int rowHeight = areaHeight / rows;
    const int columnWidth = std::max((width() - 2 * left) / m_columns, 1);
    const int buttonHeight = std::min(rowHeight, QFontMetrics(font()).height() + 4);
    for (int i = 0; i < count; ++i) {
        const int column = i / rows;
        const int row = i % rows;
        const int x = left + column * columnWidth;
        // The last column reaches to the frame, so long items lose as little as possible.
        const int w = column == m_columns - 1 ? width() - 2 - x : columnWidth;
        m_buttons[i]->setGeometry(x, top + row * rowHeight + (rowHeight - buttonHeight) / 2, w, buttonHeight);
    }
}

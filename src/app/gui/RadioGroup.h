#pragma once

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;

// A captioned group of radio buttons laid out in columns, with at most one item chosen.
// Reports the user's choice only when it changes the chosen item; the program's changes
// through setChosen report nothing (the window raises the event itself).
class RadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    RadioGroup(const QString &caption, const QStringList &items, int columns, QWidget *parent = nullptr);

    [[nodiscard]] QStringList items() const;
    void setItemText(int index, const QString &text);
    // -1 when no item is chosen.
    [[nodiscard]] int chosen() const;
    // An index outside the items leaves no item chosen.
    void setChosen(int index);

signals:
    void userChose(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void placeItems();
    void onClicked(int id);

    std::vector<QRadioButton *> m_buttons;
    QButtonGroup *m_group;
    int m_columns;
    int m_chosen = -1;
};

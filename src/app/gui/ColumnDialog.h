#pragma once

#include "recipients/ListHeadings.h"
#include "window/Language.h"

#include <QDialog>
#include <QStringList>

#include <vector>

class QComboBox;
class QLabel;
class QTableWidget;

// Shown when a list with headings is imported in the window: one line per column with its
// heading, its first values and what it is taken for, each choice open to change, and a note
// when no column gives the first name or the address. Import takes the choices; Cancel
// (or Escape) stops the import.
class ColumnDialog : public QDialog
{
    Q_OBJECT
public:
    ColumnDialog(ColumnMap map, const std::vector<QStringList> &firstRows, const QString &file, Language language,
                 QWidget *parent = nullptr);

    // The columns as chosen so far.
    [[nodiscard]] const ColumnMap &columns() const { return m_map; }
    // The choice box of list column `column` (tests change it as the user would).
    [[nodiscard]] QComboBox *choiceBox(int column) const { return m_boxes[size_t(column)]; }
    [[nodiscard]] QString note() const;
    [[nodiscard]] QTableWidget *table() const { return m_table; }

    // Runs the dialog over `parent`; true (with `map` changed to the choices) when the user
    // chose to import.
    static bool confirm(ColumnMap &map, const std::vector<QStringList> &firstRows, const QString &file,
                        Language language, QWidget *parent);

private:
    void showChoices();

    ColumnMap m_map;
    Language m_language;
    QTableWidget *m_table = nullptr;
    QLabel *m_note = nullptr;
    std::vector<QComboBox *> m_boxes;
};

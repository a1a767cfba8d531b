#include "app/gui/ColumnDialog.h"

#include "recipients/AddressImport.h"
#include "window/Texts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The order of the choice boxes' items: the meanings that a user picks from.
constexpr ColumnMeaning Choices[] = {ColumnMeaning::FirstName, ColumnMeaning::LastName, ColumnMeaning::DisplayName,
                                     ColumnMeaning::Email,     ColumnMeaning::Title,    ColumnMeaning::Salutation,
                                     ColumnMeaning::Field,     ColumnMeaning::Ignored};

// The first values of a column, as one cell shows them.
QString firstValues(const std::vector<QStringList> &rows, int column)
{
    QStringList values;
    for (const QStringList &row : rows) {
        QString value = column < row.size() ? row[column] : QString();
        value.replace(QLatin1Char('\n'), QLatin1Char(' '));
        values.append(value.size() > 40 ? value.left(40) + QChar(0x2026) : value);
    }
    return values.join(QStringLiteral(" · "));
}
} // namespace

ColumnDialog::ColumnDialog(ColumnMap map, const std::vector<QStringList> &firstRows, const QString &file,
                           Language language, QWidget *parent)
    : QDialog(parent), m_map(std::move(map)), m_language(language)
{
    const Texts &texts = textsFor(language);
    setWindowTitle(texts.columnDialogCaption);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    // A vCard file names its fields; only a table has a first line of headings.
    const bool vcard = QFileInfo(file).suffix().compare(QLatin1String("vcf"), Qt::CaseInsensitive) == 0;
    auto *intro = new QLabel((vcard ? texts.columnDialogIntroFields : texts.columnDialogIntro)
                                 .arg(QDir::toNativeSeparators(file)),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    const int columns = int(m_map.headings.size());
    m_table = new QTableWidget(columns, 3, this);
    m_table->setHorizontalHeaderLabels({texts.columnDialogHeadings[0].str(), texts.columnDialogHeadings[1].str(),
                                        texts.columnDialogHeadings[2].str()});
    m_table->horizontalHeader()->setStretchLastSection(false);
    m_table->verticalHeader()->setVisible(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    for (int c = 0; c < columns; ++c) {
        m_table->setItem(c, 0, new QTableWidgetItem(m_map.headings[c]));
        m_table->setItem(c, 1, new QTableWidgetItem(firstValues(firstRows, c)));
        auto *box = new QComboBox(m_table);
        for (ColumnMeaning meaning : Choices) {
            QString text = texts.columnMeanings[static_cast<int>(meaning)].str();
            if (meaning == ColumnMeaning::Field)
                text = text.arg(m_map.headings[c]);
            box->addItem(text, static_cast<int>(meaning));
        }
        connect(box, &QComboBox::currentIndexChanged, this, [this, c, box] {
            m_map.set(c, static_cast<ColumnMeaning>(box->currentData().toInt()));
            showChoices();
        });
        m_table->setCellWidget(c, 2, box);
        m_boxes.push_back(box);
    }
    // The choices are what the dialog is for: their column shows them whole, the first rows
    // take the width that is left.
    int choiceWidth = 0;
    for (const QComboBox *box : m_boxes)
        choiceWidth = std::max(choiceWidth, box->sizeHint().width());
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    m_table->setColumnWidth(2, std::max(choiceWidth, header->sectionSizeHint(2)));
    layout->addWidget(m_table);

    m_note = new QLabel(this);
    m_note->setWordWrap(true);
    layout->addWidget(m_note);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(texts.columnDialogImport);
    buttons->button(QDialogButtonBox::Cancel)->setText(texts.resumeCancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    showChoices();
    resize(720, 440);
}

void ColumnDialog::showChoices()
{
    for (size_t c = 0; c < m_boxes.size(); ++c) {
        const QSignalBlocker quiet(m_boxes[c]);
        m_boxes[c]->setCurrentIndex(m_boxes[c]->findData(static_cast<int>(m_map.meanings[c])));
    }
    const Texts &texts = textsFor(m_language);
    QStringList lines;
    if (m_map.columnOf(ColumnMeaning::Email) < 0)
        lines.append(texts.noAddressColumnChosen);
    if (m_map.columnOf(ColumnMeaning::FirstName) < 0)
        lines.append(texts.noFirstNameColumn);
    for (const ColumnMap::Problem &problem : m_map.problems)
        lines.append(ColumnProblemText(problem, m_map, m_language));
    m_note->setText(lines.join(QLatin1Char('\n')));
    m_note->setVisible(!lines.isEmpty());
}

QString ColumnDialog::note() const
{
    return m_note->text();
}

bool ColumnDialog::confirm(ColumnMap &map, const std::vector<QStringList> &firstRows, const QString &file,
                           Language language, QWidget *parent)
{
    ColumnDialog dialog(map, firstRows, file, language, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    map = dialog.columns();
    return true;
}

#include "app/gui/MailingDialog.h"

#include "window/Texts.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool holdsField(const QString &path)
{
    return path.contains(QStringLiteral("{{"));
}

// The list's files that exist, and their size together (a path with fields names a file of
// each recipient's own, looked at per row before the first mail).
QString totalText(const QListWidget &list, const ComposeTexts &texts, Language language)
{
    qint64 bytes = 0;
    for (int i = 0; i < list.count(); ++i)
        bytes += QFileInfo(list.item(i)->data(Qt::UserRole).toString()).size();
    return texts.attachmentsTotal.arg(QString::number(list.count()), megabytesText(bytes, language));
}

// Takes Enter in the path field for the add button, so the dialog's OK does not close it.
class EnterAdds : public QObject
{
public:
    EnterAdds(QPushButton *add, QObject *parent) : QObject(parent), m_add(add) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_add->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPushButton *m_add;
};

// An entry shows its path, and says so when a file without fields is missing.
void showEntry(QListWidgetItem *item, const ComposeTexts &texts)
{
    const QString path = item->data(Qt::UserRole).toString();
    const bool missing = !holdsField(path) && !QFileInfo(path).isFile();
    QSignalBlocker quiet(item->listWidget());
    item->setText(missing ? path + texts.attachmentMissing.str() : path);
    item->setForeground(missing ? QBrush(Qt::darkRed) : QBrush());
}

void addEntry(QListWidget *list, const QString &path, const ComposeTexts &texts)
{
    // Made by the program, not edited by the person: no itemChanged.
    QSignalBlocker quiet(list);
    auto *item = new QListWidgetItem(list);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(Qt::UserRole, path);
    showEntry(item, texts);
}

// The list of attachments: a path typed (fields allowed) or browsed for, added; an entry
// chosen, edited in place or removed; the total under it. The list.
QListWidget *addAttachmentList(QDialog &dialog, QVBoxLayout *layout, const ComposeTexts &texts, Language language,
                               const QStringList &attachments, const std::function<std::optional<QString>()> &browse)
{
    layout->addWidget(new QLabel(texts.attachmentsLabel, &dialog));
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("attachments"));
    list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    for (const QString &path : attachments)
        addEntry(list, path, texts);
    layout->addWidget(list);

    auto *entry = new QHBoxLayout;
    auto *path = new QLineEdit(&dialog);
    path->setObjectName(QStringLiteral("path"));
    path->setPlaceholderText(texts.attachmentPathHint);
    auto *browseButton = new QPushButton(texts.browseAttachment, &dialog);
    browseButton->setObjectName(QStringLiteral("browse"));
    auto *add = new QPushButton(texts.addAttachment, &dialog);
    add->setObjectName(QStringLiteral("add"));
    entry->addWidget(path, 1);
    entry->addWidget(browseButton);
    entry->addWidget(add);
    layout->addLayout(entry);

    auto *row = new QHBoxLayout;
    auto *edit = new QPushButton(texts.editAttachment, &dialog);
    edit->setObjectName(QStringLiteral("edit"));
    auto *remove = new QPushButton(texts.removeAttachment, &dialog);
    remove->setObjectName(QStringLiteral("remove"));
    auto *total = new QLabel(&dialog);
    total->setObjectName(QStringLiteral("total"));
    row->addWidget(edit);
    row->addWidget(remove);
    row->addStretch();
    row->addWidget(total);
    layout->addLayout(row);

    const auto update = [list, total, remove, edit, add, path, &texts, language] {
        total->setText(totalText(*list, texts, language));
        remove->setEnabled(list->currentRow() >= 0);
        edit->setEnabled(list->currentRow() >= 0);
        add->setEnabled(!path->text().trimmed().isEmpty());
    };
    QObject::connect(path, &QLineEdit::textChanged, &dialog, update);
    // Enter in the path field adds it and leaves the dialog open (not the dialog's OK).
    path->installEventFilter(new EnterAdds(add, path));
    QObject::connect(add, &QPushButton::clicked, &dialog, [list, path, update, &texts] {
        const QString typed = path->text().trimmed();
        if (typed.isEmpty())
            return;
        addEntry(list, typed, texts);
        list->setCurrentRow(list->count() - 1);
        path->clear();
        update();
    });
    QObject::connect(browseButton, &QPushButton::clicked, &dialog, [path, browse] {
        if (!browse)
            return;
        if (const std::optional<QString> chosen = browse())
            path->setText(*chosen);
        path->setFocus();
    });
    QObject::connect(edit, &QPushButton::clicked, &dialog, [list] {
        if (QListWidgetItem *item = list->currentItem()) {
            // Edited as the path it is, without the note of a missing file.
            QSignalBlocker quiet(list);
            item->setText(item->data(Qt::UserRole).toString());
            list->editItem(item);
        }
    });
    QObject::connect(remove, &QPushButton::clicked, &dialog, [list, update] {
        delete list->takeItem(list->currentRow());
        update();
    });
    QObject::connect(list, &QListWidget::currentRowChanged, &dialog, update);
    // The person edited an entry: its text is the new path.
    QObject::connect(list, &QListWidget::itemChanged, &dialog, [list, update, &texts](QListWidgetItem *item) {
        {
            QSignalBlocker quiet(list);
            item->setData(Qt::UserRole, item->text().trimmed());
        }
        showEntry(item, texts);
        update();
    });
    update();
    return list;
}

// The edits of the copies and the size limit.
struct CopyEdits
{
    QLineEdit *cc;
    QLineEdit *bcc;
    QLineEdit *replyTo;
    QDoubleSpinBox *limit;
};

CopyEdits addCopyEdits(QDialog &dialog, QVBoxLayout *layout, const ComposeTexts &texts, Language language,
                       const Mailing &current)
{
    auto *form = new QFormLayout;
    const auto addEdit = [&](const char *name, const QString &text, const Text &caption) {
        auto *edit = new QLineEdit(text, &dialog);
        edit->setObjectName(QString::fromLatin1(name));
        form->addRow(caption.str() + QLatin1Char(':'), edit);
        return edit;
    };
    CopyEdits edits{addEdit("cc", current.cc, texts.copyKinds[0]), addEdit("bcc", current.bcc, texts.copyKinds[1]),
                    addEdit("replyTo", current.replyTo, texts.copyKinds[2]), new QDoubleSpinBox(&dialog)};
    auto *hint = new QLabel(texts.copiesHint, &dialog);
    hint->setWordWrap(true);
    form->addRow(hint);
    edits.limit->setObjectName(QStringLiteral("sizeLimit"));
    edits.limit->setRange(0, 10000);
    edits.limit->setDecimals(1);
    // "20,0" in the German interface, as every size it shows.
    edits.limit->setLocale(QLocale(language == Language::English ? QLocale::English : QLocale::German));
    edits.limit->setValue(double(current.sizeLimit) / (1024 * 1024));
    form->addRow(texts.sizeLimitLabel, edits.limit);
    layout->addLayout(form);
    return edits;
}

// When the mailing may send: a start (ticked to have one), the sending hours (empty: any time)
// and whether the run goes on by itself at the day's limit and outside the hours.
struct ScheduleEdits
{
    QCheckBox *hasStart;
    QDateTimeEdit *start;
    QLineEdit *hours;
    QCheckBox *goOn;
};

ScheduleEdits addScheduleEdits(QDialog &dialog, QVBoxLayout *layout, const ScheduleTexts &texts,
                               const MailingSchedule &current)
{
    auto *group = new QGroupBox(texts.dialogGroup, &dialog);
    auto *form = new QFormLayout(group);
    ScheduleEdits edits{new QCheckBox(texts.dialogStart, group), new QDateTimeEdit(group), new QLineEdit(group),
                        new QCheckBox(texts.dialogGoOn, group)};
    edits.hasStart->setObjectName(QStringLiteral("hasStart"));
    edits.start->setObjectName(QStringLiteral("start"));
    edits.hours->setObjectName(QStringLiteral("hours"));
    edits.goOn->setObjectName(QStringLiteral("goOn"));
    edits.start->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    edits.start->setCalendarPopup(true);
    edits.hasStart->setChecked(current.start.isValid());
    edits.start->setDateTime(current.start.isValid() ? current.start
                                                     : QDateTime::currentDateTime().addSecs(3600));
    edits.start->setEnabled(current.start.isValid());
    QObject::connect(edits.hasStart, &QCheckBox::toggled, edits.start, &QWidget::setEnabled);
    edits.hours->setText(current.hours ? current.hours->text() : QString());
    edits.hours->setPlaceholderText(texts.dialogHoursHint);
    edits.goOn->setChecked(current.goOn);
    form->addRow(edits.hasStart, edits.start);
    form->addRow(texts.dialogHours.str() + QLatin1Char(':'), edits.hours);
    form->addRow(edits.goOn);
    layout->addWidget(group);
    return edits;
}

} // namespace

std::optional<Mailing> RunMailingDialog(QWidget *parent, Language language, const Mailing &current,
                                        const std::function<std::optional<QString>()> &browse)
{
    const ComposeTexts &texts = textsFor(language).compose;
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("MailingDialog"));
    dialog.setWindowTitle(texts.mailingCaption);
    auto *layout = new QVBoxLayout(&dialog);
    QListWidget *list = addAttachmentList(dialog, layout, texts, language, current.attachments, browse);
    const CopyEdits edits = addCopyEdits(dialog, layout, texts, language, current);
    const ScheduleTexts &says = textsFor(language).schedule;
    const ScheduleEdits schedule = addScheduleEdits(dialog, layout, says, current.schedule);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // Sending hours that are none stay in the dialog, marked, with what is meant.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        const QString hours = schedule.hours->text().trimmed();
        if (!hours.isEmpty() && !SendingHours::parse(hours)) {
            schedule.hours->setToolTip(says.dialogBadHours.arg(hours));
            schedule.hours->setStyleSheet(QStringLiteral("border: 2px solid #c0392b;"));
            schedule.hours->setFocus();
            return;
        }
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(600, 460);
    // Opened to add a file: the path field takes what is typed first.
    dialog.findChild<QLineEdit *>(QStringLiteral("path"))->setFocus();

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    Mailing chosen = current;
    chosen.attachments.clear();
    for (int i = 0; i < list->count(); ++i) {
        const QString path = list->item(i)->data(Qt::UserRole).toString().trimmed();
        if (!path.isEmpty())
            chosen.attachments.append(path);
    }
    // A path typed (or browsed for) and not yet added is what the person meant to add.
    if (const QString typed = dialog.findChild<QLineEdit *>(QStringLiteral("path"))->text().trimmed(); !typed.isEmpty())
        chosen.attachments.append(typed);
    chosen.cc = edits.cc->text();
    chosen.bcc = edits.bcc->text();
    chosen.replyTo = edits.replyTo->text();
    chosen.sizeLimit = qint64(edits.limit->value() * 1024 * 1024);
    chosen.schedule.start = schedule.hasStart->isChecked() ? schedule.start->dateTime() : QDateTime();
    chosen.schedule.hours = SendingHours::parse(schedule.hours->text().trimmed());
    chosen.schedule.goOn = schedule.goOn->isChecked();
    return chosen;
}

#include "app/gui/MailingDialog.h"

#include "window/Texts.h"

#include <QDialog>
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
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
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
    return chosen;
}

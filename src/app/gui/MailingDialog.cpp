#include "app/gui/MailingDialog.h"

#include "window/Texts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The list's files that exist, and their size together.
QString totalText(const QListWidget &list, const ComposeTexts &texts)
{
    qint64 bytes = 0;
    for (int i = 0; i < list.count(); ++i)
        bytes += QFileInfo(list.item(i)->text()).size();
    return texts.attachmentsTotal.str().arg(list.count()).arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
}

void addEditableItem(QListWidget *list, const QString &path)
{
    auto *item = new QListWidgetItem(path, list);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
}

// The list of attachments with its buttons and the total under it; the list.
QListWidget *addAttachmentList(QDialog &dialog, QVBoxLayout *layout, const ComposeTexts &texts,
                               const QStringList &attachments)
{
    layout->addWidget(new QLabel(texts.attachmentsLabel, &dialog));
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("attachments"));
    for (const QString &path : attachments)
        addEditableItem(list, path);
    layout->addWidget(list);
    auto *row = new QHBoxLayout;
    auto *add = new QPushButton(texts.addAttachment, &dialog);
    add->setObjectName(QStringLiteral("add"));
    auto *remove = new QPushButton(texts.removeAttachment, &dialog);
    remove->setObjectName(QStringLiteral("remove"));
    auto *total = new QLabel(&dialog);
    total->setObjectName(QStringLiteral("total"));
    row->addWidget(add);
    row->addWidget(remove);
    row->addStretch();
    row->addWidget(total);
    layout->addLayout(row);
    const auto update = [list, total, remove, &texts] {
        total->setText(totalText(*list, texts));
        remove->setEnabled(list->currentRow() >= 0);
    };
    QObject::connect(add, &QPushButton::clicked, &dialog, [&dialog, list, update, &texts] {
        for (const QString &file : QFileDialog::getOpenFileNames(&dialog, texts.addAttachment))
            addEditableItem(list, file);
        update();
    });
    QObject::connect(remove, &QPushButton::clicked, &dialog, [list, update] {
        delete list->takeItem(list->currentRow());
        update();
    });
    QObject::connect(list, &QListWidget::currentRowChanged, &dialog, update);
    QObject::connect(list, &QListWidget::itemChanged, &dialog, update);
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

CopyEdits addCopyEdits(QDialog &dialog, QVBoxLayout *layout, const ComposeTexts &texts, const Mailing &current)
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
    edits.limit->setValue(double(current.sizeLimit) / (1024 * 1024));
    form->addRow(texts.sizeLimitLabel, edits.limit);
    layout->addLayout(form);
    return edits;
}

} // namespace

std::optional<Mailing> RunMailingDialog(QWidget *parent, Language language, const Mailing &current)
{
    const ComposeTexts &texts = textsFor(language).compose;
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("MailingDialog"));
    dialog.setWindowTitle(texts.mailingCaption);
    auto *layout = new QVBoxLayout(&dialog);
    QListWidget *list = addAttachmentList(dialog, layout, texts, current.attachments);
    const CopyEdits edits = addCopyEdits(dialog, layout, texts, current);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(560, 420);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    Mailing chosen = current;
    chosen.attachments.clear();
    for (int i = 0; i < list->count(); ++i)
        chosen.attachments.append(list->item(i)->text().trimmed());
    chosen.cc = edits.cc->text();
    chosen.bcc = edits.bcc->text();
    chosen.replyTo = edits.replyTo->text();
    chosen.sizeLimit = qint64(edits.limit->value() * 1024 * 1024);
    return chosen;
}

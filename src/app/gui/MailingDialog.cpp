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

} // namespace

std::optional<MailingChoice> RunMailingDialog(QWidget *parent, Language language, const MailingChoice &current)
{
    const Texts &all = textsFor(language);
    const ComposeTexts &texts = all.compose;
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("MailingDialog"));
    dialog.setWindowTitle(texts.mailingCaption);
    auto *layout = new QVBoxLayout(&dialog);

    layout->addWidget(new QLabel(texts.attachmentsLabel, &dialog));
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("attachments"));
    for (const QString &path : current.attachments) {
        auto *item = new QListWidgetItem(path, list);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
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
        const QStringList files = QFileDialog::getOpenFileNames(&dialog, texts.addAttachment);
        for (const QString &file : files) {
            auto *item = new QListWidgetItem(file, list);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
        update();
    });
    QObject::connect(remove, &QPushButton::clicked, &dialog, [list, update] {
        delete list->takeItem(list->currentRow());
        update();
    });
    QObject::connect(list, &QListWidget::currentRowChanged, &dialog, update);
    QObject::connect(list, &QListWidget::itemChanged, &dialog, update);

    auto *form = new QFormLayout;
    auto *cc = new QLineEdit(current.cc, &dialog);
    cc->setObjectName(QStringLiteral("cc"));
    auto *bcc = new QLineEdit(current.bcc, &dialog);
    bcc->setObjectName(QStringLiteral("bcc"));
    auto *replyTo = new QLineEdit(current.replyTo, &dialog);
    replyTo->setObjectName(QStringLiteral("replyTo"));
    form->addRow(texts.copyKinds[0].str() + QLatin1Char(':'), cc);
    form->addRow(texts.copyKinds[1].str() + QLatin1Char(':'), bcc);
    form->addRow(texts.copyKinds[2].str() + QLatin1Char(':'), replyTo);
    auto *hint = new QLabel(texts.copiesHint, &dialog);
    hint->setWordWrap(true);
    form->addRow(hint);
    auto *limit = new QDoubleSpinBox(&dialog);
    limit->setObjectName(QStringLiteral("sizeLimit"));
    limit->setRange(0, 10000);
    limit->setDecimals(1);
    limit->setValue(double(current.sizeLimit) / (1024 * 1024));
    form->addRow(texts.sizeLimitLabel, limit);
    layout->addLayout(form);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    update();
    dialog.resize(560, 420);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    MailingChoice chosen;
    for (int i = 0; i < list->count(); ++i)
        chosen.attachments.append(list->item(i)->text().trimmed());
    chosen.cc = cc->text();
    chosen.bcc = bcc->text();
    chosen.replyTo = replyTo->text();
    chosen.sizeLimit = qint64(limit->value() * 1024 * 1024);
    return chosen;
}

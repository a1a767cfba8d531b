#include "app/gui/MailboxDialog.h"

#include "config/ConfigState.h"
#include "sending/run/SentCopies.h"
#include "window/ErrorSentence.h"
#include "window/Texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *lineEdit(QWidget *parent, const char *name, int minimumWidth = 300)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(minimumWidth);
    return edit;
}

QLabel *note(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

MailboxDialog::MailboxDialog(ConfigState &st, ProgramPaths paths, Language language, const SmtpSettings &shown,
                             QWidget *parent)
    : QDialog(parent), m_st(st), m_paths(std::move(paths)), m_language(language), m_shown(shown)
{
    const MailboxTexts &texts = textsFor(language).mailbox;
    setObjectName(QStringLiteral("MailboxDialog"));
    setWindowTitle(texts.dialogTitle);
    setModal(true);

    m_server = lineEdit(this, "server");
    m_port = lineEdit(this, "port", 70);
    m_port->setMaximumWidth(90);
    m_securityBox = new QComboBox(this);
    m_securityBox->setObjectName(QStringLiteral("security"));
    for (const Text &item : texts.securityItems)
        m_securityBox->addItem(item);
    auto *portRow = new QHBoxLayout;
    portRow->addWidget(m_port);
    portRow->addWidget(new QLabel(texts.securityCaption, this));
    portRow->addWidget(m_securityBox, 1);
    QLabel *login = note(this, "login");
    login->setText(texts.loginNote.arg(shown.ServerUser));
    m_bounceFolder = lineEdit(this, "bounceFolder");
    m_bounceFolder->setPlaceholderText(texts.bounceFolderHint);
    m_bounceWait = lineEdit(this, "bounceWait", 50);
    m_bounceWait->setMaximumWidth(70);
    auto *waitRow = new QHBoxLayout;
    waitRow->addWidget(m_bounceWait);
    waitRow->addWidget(new QLabel(texts.bounceWaitUnit, this), 1);
    m_sentCopy = new QCheckBox(texts.sentCopyOption, this);
    m_sentCopy->setObjectName(QStringLiteral("sentCopy"));
    m_sentCopyNote = note(this, "sentCopyNote");
    m_sentFolder = lineEdit(this, "sentFolder");
    m_sentFolder->setPlaceholderText(texts.sentFolderHint);
    m_message = note(this, "message");
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *form = new QFormLayout;
    form->addRow(texts.serverCaption, m_server);
    form->addRow(texts.portCaption, portRow);
    form->addRow(QString(), login);
    form->addRow(texts.bounceFolderCaption, m_bounceFolder);
    form->addRow(texts.bounceWaitCaption, waitRow);
    form->addRow(QString(), m_sentCopy);
    form->addRow(QString(), m_sentCopyNote);
    form->addRow(texts.sentFolderCaption, m_sentFolder);

    auto *save = new QPushButton(texts.saveButton, this);
    save->setObjectName(QStringLiteral("save"));
    save->setDefault(true);
    auto *cancel = new QPushButton(texts.cancelButton, this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_message);
    layout->addLayout(buttons);

    // The reason beside the option: the provider that keeps a copy itself, else that only
    // Postello's own sending keeps one.
    if (const std::optional<QString> provider = ProviderKeepingSentCopy(shown.ServerName)) {
        m_sentCopy->setEnabled(false);
        m_sentCopyNote->setText(texts.keepsCopyItself.arg(*provider));
    } else {
        m_sentCopyNote->setText(texts.ownClientOnly);
    }
    showChoice(mailboxChoiceOf(shown));
    connect(m_securityBox, &QComboBox::currentIndexChanged, this, [this](int security) { securityChosen(security); });
    connect(m_sentCopy, &QCheckBox::toggled, m_sentFolder, &QWidget::setEnabled);
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void MailboxDialog::showChoice(const MailboxChoice &choice)
{
    m_server->setText(choice.server);
    m_security = choice.security;
    m_securityBox->setCurrentIndex(choice.security);
    m_port->setText(choice.port);
    m_bounceFolder->setText(choice.bounceFolder);
    m_sentCopy->setChecked(choice.sentCopy);
    m_sentFolder->setText(choice.sentFolder);
    m_sentFolder->setEnabled(choice.sentCopy);
    m_bounceWait->setText(choice.bounceWait);
}

MailboxChoice MailboxDialog::choice() const
{
    return {m_server->text(),       m_port->text(),          m_securityBox->currentIndex(),
            m_bounceFolder->text(), m_sentCopy->isChecked(), m_sentFolder->text(),
            m_bounceWait->text()};
}

void MailboxDialog::securityChosen(int security)
{
    // The default port follows the security; a port the person typed stays.
    if (m_port->text().trimmed() == QString::number(defaultImapPort(m_security)))
        m_port->setText(QString::number(defaultImapPort(security)));
    m_security = security;
}

void MailboxDialog::save()
{
    try {
        const QString problem = takeMailboxChoice(m_st, m_paths, m_shown, choice(), m_language);
        if (!problem.isEmpty()) {
            m_message->setText(problem);
            return;
        }
    } catch (const std::exception &error) {
        m_message->setText(ErrorSentence(error, m_language));
        return;
    }
    accept();
}

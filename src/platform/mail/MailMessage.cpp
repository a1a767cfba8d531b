#include "platform/mail/MailMessage.h"

QString MailMessage::envelopeSender() const
{
    return m_sender.isEmpty() ? m_from.address : m_sender.address;
}

QStringList MailMessage::envelopeRecipients() const
{
    QStringList all;
    for (const auto *list : {&m_recipients, &m_ccList, &m_bccList}) {
        for (const MailAddress &mailbox : *list)
            all.append(mailbox.address);
    }
    return all;
}

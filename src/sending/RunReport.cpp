/*
 * Tells the user about a failed mail: ListFailedMail adds the recipient's details to the error
 * window, and WindowRunReport shows a message box once the run has ended.
 */
#include "sending/RunReport.h"

#include "recipients/RecipientRow.h"
#include "window/Texts.h"
#include "window/WindowOps.h"

#include <QDir>

void ListFailedMail(WindowOps &ui, const Recipient &recipient, const QString &reason, const QString &sendLog,
                    Language language)
{
    const Texts &texts = textsFor(language);
    ui.memoAppendLine(Control::FehlForm_Memo1,
                      recipient.firstName + QLatin1Char(' ') + recipient.lastName + QLatin1Char(' ') + recipient.email);
    if (!reason.isEmpty())
        ui.memoAppendLine(Control::FehlForm_Memo1, texts.failedMailReason.arg(reason));
    if (!sendLog.isEmpty())
        ui.memoAppendLine(Control::FehlForm_Memo1, texts.sendLogNote.arg(QDir::toNativeSeparators(sendLog)));
    ui.showWindow(Control::FehlForm);
}

void WindowRunReport::runEnded(const SendResult &result)
{
    // The language is looked up when the run ends, so a switch made since this object was created
    // takes effect.
    const Texts &texts = textsFor(m_language.language());
    const QString row = QString::number(result.failedRow);
    if (result.end == SendResult::End::MailFailed)
        m_ui.messageBox(texts.runFailedBox.arg(row, result.reason));
    else if (result.end == SendResult::End::MailUnknown)
        m_ui.messageBox(texts.runUnknownBox.arg(row, result.reason, QString::number(result.failedRow + 1)));
}

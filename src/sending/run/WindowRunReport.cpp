#include "sending/run/WindowRunReport.h"

#include "recipients/Recipient.h"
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
    const Texts &texts = textsFor(m_language.language());
    const QString row = QString::number(result.failedRow);
    if (result.end == SendResult::End::MailFailed)
        m_ui.messageBox(texts.runFailedBox.arg(row, result.reason));
    else if (result.end == SendResult::End::MailUnknown)
        m_ui.messageBox(texts.runUnknownBox.arg(row, result.reason, QString::number(result.failedRow + 1)));
    else if (result.end == SendResult::End::DailyLimit)
        m_ui.messageBox(texts.rules.dailyLimitBox.arg(result.dailyLimit)
                            .arg(QString::number(result.lastDone + 1),
                                 result.resumeAt.toString(texts.timeFormat.str())));
    else if (result.end == SendResult::End::TooManyRefusals)
        m_ui.messageBox(texts.rules.tooManyRefusalsBox.arg(result.refusalsInARow)
                            .arg(QString::number(result.lastDone + 1), result.lastReply));
    else if (result.end == SendResult::End::Finished && result.refused() > 0)
        m_ui.messageBox(texts.rules.refusedBox.arg(result.sent).arg(result.refused()).arg(RowList(result.refusedRows)));
}

QString RowList(const QList<int> &rows)
{
    // At most this many row numbers are named; the rest stands as "…".
    constexpr int Named = 20;
    QStringList named;
    for (int row : rows.mid(0, Named))
        named.append(QString::number(row));
    if (rows.size() > Named)
        named.append(QStringLiteral("…"));
    return named.join(QStringLiteral(", "));
}

#pragma once

#include "sending/Salutation.h"

#include <QString>
#include <QStringList>

class WindowOps;

// What every mail of a run shares, read from the window once when the run starts: the
// controls that hold it are either locked during the run or read only at its start.
struct MailDraft
{
    QString subject;              // edtSubject
    QStringList textLines;        // Memo1, one entry per line as typed or loaded (not as wrapped on screen)
    QString text;                 // Memo1's whole text (CR LF only where lines were typed or loaded)
    QString attachment;           // FName; empty for none
    int priority = 2;             // cboPriority item: 0 highest .. 4 lowest
    bool receipt = false;         // chkReturnReceipt
    int form = SalutationForm::None; // AnredeWahl item
    bool useTitle = false;        // chkTitel
    QString senderName;           // SenderName
    QString senderAddress;        // SenderAdr
};

[[nodiscard]] MailDraft readMailDraft(const WindowOps &ui);

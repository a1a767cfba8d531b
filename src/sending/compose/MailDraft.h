#pragma once

#include "sending/compose/MailExtras.h"
#include "sending/compose/Salutation.h"

#include <QString>
#include <QStringList>


// What every mail of a run shares, read from the window once when the run starts: the
// controls that hold it are either locked during the run or read only at its start.
struct MailDraft
{
    QString mailingId;            // the mailing's id, which the send log writes with each row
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
    QString replyTo;              // ReplyName ("Antwort an")
    // The mail's List-Unsubscribe header (empty: none), and whether the one-click
    // List-Unsubscribe-Post goes with it; the run fills them in for each recipient.
    QString listUnsubscribe;
    bool listUnsubscribePost = false;
    // The mailing's unsubscribe choice that they are made from: none; empty, a mailto: to the
    // sender; else an https address with recipient fields.
    std::optional<QString> unsubscribe;
    // Further attachments, copies, size limit and formatted text of the mailing; a recipient's
    // personal draft holds its copy addresses in `copies` (none before).
    MailExtras extras;
    CopyAddresses copies;
    // The formatted text read from extras.formatted (for a recipient: with the fields filled
    // in); `text` and `textLines` then hold its plain form.
    std::optional<FormattedText> formatted;
    // The Message-ID the run gives a recipient's mail (without angle brackets), which the send
    // log keeps so a delivery report can be linked to its row; empty: the writer makes one.
    QString messageId;
};

struct Mailing;
struct Recipient;

// Who a mailing goes out from: the settings' sender name, address and reply address.
struct MailSender
{
    QString name;
    QString address;
    QString replyTo;
};

// What every mail of `mailing` shares, sent by `sender`: the one place where a mailing
// becomes the composition's draft. A formatted text is read here (its pictures are not).
[[nodiscard]] MailDraft draftOf(const Mailing &mailing, const MailSender &sender);

// Every attachment path of a draft: `FName` first (when not empty), then the further ones.
[[nodiscard]] QStringList attachmentPaths(const MailDraft &draft);

// The names the mail's header carries beside the addresses (none: an empty text).
// The sender's name as typed, trimmed; the settings' placeholder ("Ihr Name", "Your name")
// is no name.
[[nodiscard]] QString SenderDisplayName(const MailDraft &draft);
// The recipient's first and last name, as the salutation uses them.
[[nodiscard]] QString RecipientDisplayName(const Recipient &recipient);
// The reply-to address of the settings when it is one valid address; empty otherwise (not
// set, or still the placeholder).
[[nodiscard]] QString ReplyToAddress(const MailDraft &draft);

#include "sending/run/SendChecks.h"

#include "recipients/RecipientAddress.h"
#include "recipients/Recipient.h"
#include "sending/transport/MailDiagnostic.h"
#include "window/Texts.h"
#include "window/WindowOps.h"

bool CheckSenderAddress(WindowOps &ui, const QString &sender, Language language)
{
    const AddressKind kind = ClassifyAddress(sender);
    if (kind == AddressKind::Single)
        return true;
    // The placeholders of the settings block ("Ihre E-Mail-Adresse", "Your mail address")
    // are no address either, so a sender never set up ends here too.
    const Texts &texts = textsFor(language);
    const QString text = kind == AddressKind::Empty ? texts.noSender.str()
                                                    : texts.senderNotOneAddress.arg(sender);
    ui.messageBox(text + texts.fixSender.str());
    return false;
}

void CheckRecipientRow(const Recipient &recipient, Language language)
{
    WithMailDiagnostic(language, [&] { CheckRecipientAddress(recipient.email, recipient.row); });
}

#include "sending/run/SendChecks.h"

#include "recipients/RecipientAddress.h"
#include "recipients/RecipientRow.h"
#include "sending/transport/MailDiagnostic.h"
#include "window/Texts.h"

QString SenderAddressProblem(const QString &sender, Language language)
{
    const AddressKind kind = ClassifyAddress(sender);
    if (kind == AddressKind::Single)
        return QString();
    // The placeholders of the settings block ("Ihre E-Mail-Adresse", "Your mail address")
    // are no address either, so a sender never set up ends here too.
    const Texts &texts = textsFor(language);
    const QString text = kind == AddressKind::Empty ? texts.noSender.str()
                                                    : texts.senderNotOneAddress.arg(sender);
    return text + texts.fixSender.str();
}

void CheckRecipientRow(const Recipient &recipient, Language language)
{
    WithMailDiagnostic(language, [&] { CheckRecipientAddress(recipient.email, recipient.row); });
}

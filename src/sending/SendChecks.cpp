/*
 * Refuses bad addresses on two paths: a bad sender ends in a message box and false, so the run can
 * stop quietly, while a bad row address leaves as an exception that fails that row.
 */
#include "sending/SendChecks.h"

#include "app/ProgramState.h"
#include "app/WindowOps.h"
#include "recipients/RecipientAddress.h"
#include "recipients/RecipientTypes.h"
#include "sending/MailDiagnostic.h"

bool CheckSenderAddress(WindowOps &ui, const ProgramState &st)
{
    const QString sender = ui.text(Control::SenderAdr);
    const AddressKind kind = ClassifyAddress(sender);
    // Anything but one address falls through, so a field holding several is refused like a
    // malformed one.
    if (kind == AddressKind::Single)
        return true;
    // The placeholders of the settings block ("Ihre E-Mail-Adresse", "Your mail address")
    // are no address either, so a sender never set up ends here too.
    const bool english = st.LanguageIsEnglish;
    // The empty case has its own sentence because quoting the field would show only a pair of
    // quotes.
    QString text;
    if (kind == AddressKind::Empty)
        text = english ? QStringLiteral("No sender address is set.")
                       : QStringLiteral("Es ist keine Absender-Adresse eingetragen.");
    else
        text = english ? QStringLiteral("The sender address \"%1\" is not one valid mail address.").arg(sender)
                       : QStringLiteral("Die Absender-Adresse \"%1\" ist keine gültige E-Mail-Adresse.").arg(sender);
    text += english ? QStringLiteral(" Please enter your mail address as \"Sender address\" under \"Configuration\" "
                                     "and save it. Nothing was sent.")
                    : QStringLiteral(" Bitte unter \"Konfiguration\" bei \"Adresse\" Ihre E-Mail-Adresse eintragen "
                                     "und sichern. Nichts wurde versandt.");
    ui.messageBox(text);
    return false;
}

void CheckRecipientRow(const WindowOps &ui, int row)
{
    // The check runs inside the wrapper so that its error gets the mail's diagnostic line before
    // it reaches the caller.
    WithMailDiagnostic([&] { CheckRecipientAddress(ui.cell(RecipientColumn::Email, row), row); });
}

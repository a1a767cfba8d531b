#include "sending/MapiDispatch.h"

#include "app/ProgramState.h"
#include "app/WindowOps.h"
#include "platform/system/Error.h"
#include "platform/system/EventPump.h"
#include "platform/text/TextEncoding.h"
#include "sending/MailDiagnostic.h"
#include "sending/Salutation.h"

#include <string>

namespace {

MapiSendMailCall &sendMailReplacement()
{
    static MapiSendMailCall call;
    return call;
}

// A zero-terminated copy whose buffer the records can point to (never null, also when empty).
std::string zeroTerminated(const QByteArray &text)
{
    return std::string(text.constData(), static_cast<size_t>(text.size()));
}

void showSending(WindowOps &ui)
{
    ui.showWindow(Control::Sending);
    ui.repaint(Control::Sending);
}

} // namespace

QString MapiErrorMessage(std::uint32_t code)
{
    switch (code) {
    case MAPI_USER_ABORT:
        return QStringLiteral("Benutzer hat Senden abgebrochen oder MAPI nicht installiert.");
    case MAPI_E_FAILURE:
        return QStringLiteral("Unbekannter Fehler.");
    case MAPI_E_LOGON_FAILURE:
        return QStringLiteral("Benutzerlogin (z.B. bei Outlook) fehlgeschlagen.");
    case MAPI_E_INSUFFICIENT_MEMORY:
        return QStringLiteral("Nicht genug Speicher.");
    case MAPI_E_TOO_MANY_FILES:
        return QStringLiteral("Zu viele Dateien zum Anhängen.");
    case MAPI_E_TOO_MANY_RECIPIENTS:
        return QStringLiteral("Zu viele Empfänger angegeben.");
    case MAPI_E_ATTACHMENT_NOT_FOUND:
        return QStringLiteral("Datei zum Anhängen nicht gefunden");
    case MAPI_E_ATTACHMENT_OPEN_FAILURE:
        return QStringLiteral("Datei zum Anhängen konnte nicht geöffnet werden.");
    case MAPI_E_UNKNOWN_RECIPIENT:
        return QStringLiteral("Empfänger nicht in Adressbuch gefunden.");
    case MAPI_E_BAD_RECIPTYPE:
        return QStringLiteral("Empfängertyp nicht MAPI_TO, MAPI_CC oder MAPI_BCC.");
    case MAPI_E_TEXT_TOO_LARGE:
        return QStringLiteral("Text zu lang.");
    case MAPI_E_AMBIGUOUS_RECIPIENT:
        return QStringLiteral("Empfänger nicht eindeutig. (Nur möglich, wenn Emailadresse nicht angegeben.)");
    default:
        return {};
    }
}

void setMapiSendMailForTesting(MapiSendMailCall call)
{
    sendMailReplacement() = std::move(call);
}

int MapiSendMessage(const QByteArray &subject, const QByteArray &mailText, const QByteArray &senderName,
                    const QByteArray &senderAddress, const QByteArray &recipientName,
                    const QByteArray &recipientAddress, const QByteArray &attachmentPath,
                    const QByteArray &attachmentFileName, bool receipt)
{
    std::string subjectZ = zeroTerminated(subject);
    std::string textZ = zeroTerminated(mailText);
    std::string senderNameZ = zeroTerminated(senderName);
    std::string senderAddressZ = zeroTerminated(senderAddress);
    std::string recipientNameZ = zeroTerminated(recipientName);
    std::string recipientAddressZ = zeroTerminated(recipientAddress);
    std::string pathZ = zeroTerminated(attachmentPath);
    std::string fileNameZ = zeroTerminated(attachmentFileName);

    MapiRecipDesc originator{0, MAPI_ORIG, senderNameZ.data(), senderAddressZ.data(), 0, nullptr};
    MapiRecipDesc recipient{0, MAPI_TO, recipientNameZ.data(), recipientAddressZ.data(), 0, nullptr};
    // nPosition -1: the mail program places the attachment itself.
    MapiFileDesc file{0, 0, 0xFFFFFFFF, pathZ.data(), fileNameZ.data(), nullptr};

    MapiMessage message;
    message.ulReserved = 0;
    message.lpszSubject = subjectZ.data();
    message.lpszNoteText = textZ.data();
    message.lpszMessageType = nullptr;
    message.lpszDateReceived = nullptr;
    message.lpszConversationID = nullptr;
    message.flFlags = receipt ? MAPI_RECEIPT_REQUESTED : 0;
    message.lpOriginator = &originator;
    message.nRecipCount = 1;
    message.lpRecips = &recipient;
    message.nFileCount = attachmentPath.isEmpty() ? 0 : 1;
    message.lpFiles = &file;

    // No session, no parent window, neither MAPI_LOGON_UI nor MAPI_DIALOG: the mail goes out
    // without the mail program's logon or compose window.
    const MapiSendMailCall &replacement = sendMailReplacement();
    const std::uint32_t code =
        replacement ? replacement(0, 0, &message, 0, 0) : MAPISendMail(0, 0, &message, 0, 0);
    if (code == SUCCESS_SUCCESS)
        return 0;
    throw PostelloError(QStringLiteral("Exception"), MapiErrorMessage(code),
                        QStringLiteral("MAPISendMail %1").arg(code));
}

namespace {

void sendViaMapi(WindowOps &ui, const ProgramState &st, int row)
{
    const QString mailText = BuildSalutation(ui, st, row, false) + ui.memoText(Control::Memo1);

    ui.setText(Control::Sendlab, QStringLiteral("Mail wird gesendet ..."));
    ui.setProgressPosition(Control::ProgressBar1, 35);
    showSending(ui);
    PumpedWait(ui.pump(), 500);

    // The records carry ANSI texts; a character the code page lacks becomes "?".
    const QByteArray attachment = EncodeAnsi(ui.text(Control::FName));
    MapiSendMessage(EncodeAnsi(ui.text(Control::edtSubject)), EncodeAnsi(mailText),
                    EncodeAnsi(ui.text(Control::SenderName)), EncodeAnsi(ui.text(Control::SenderAdr)), QByteArray(),
                    EncodeAnsi(ui.text(Control::edtTo)), attachment, attachment,
                    ui.isChecked(Control::chkReturnReceipt));

    ui.setProgressPosition(Control::ProgressBar1, 70);
    showSending(ui);
    PumpedWait(ui.pump(), 500);

    ui.setProgressPosition(Control::ProgressBar1, 100);
    ui.setText(Control::Sendlab, QStringLiteral("Mail ist versandt."));
    ui.repaint(Control::Sending);
    PumpedWait(ui.pump(), 500);
}

} // namespace

void SendViaMapi(WindowOps &ui, const ProgramState &st, int row)
{
    WithMailDiagnostic([&] { sendViaMapi(ui, st, row); });
}

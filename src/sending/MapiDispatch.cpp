/*
 * Hands one mail to the system's mail program through Simple MAPI. send wraps sendNow so that a
 * failure leaves its diagnostic line; sendNow puts the text together, converts the fields to ANSI
 * and passes them to MapiSendMessage, which fills the C records and makes the call through the
 * function chosen in the constructor. Any result but success is thrown as a PostelloError and
 * passes through sendNow, so the progress steps after the call are not reached.
 */
#include "sending/MapiDispatch.h"

#include "platform/system/Error.h"
#include "platform/text/TextEncoding.h"
#include "recipients/RecipientRow.h"
#include "sending/MailDiagnostic.h"
#include "sending/MailDraft.h"

#include <string>

namespace {

// A zero-terminated copy whose buffer the records can point to (never null, also when empty).
std::string zeroTerminated(const QByteArray &text)
{
    return std::string(text.constData(), static_cast<size_t>(text.size()));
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

int MapiSendMessage(const MapiSendMailCall &call, const QByteArray &subject, const QByteArray &mailText, const QByteArray &senderName,
                    const QByteArray &senderAddress, const QByteArray &recipientName,
                    const QByteArray &recipientAddress, const QByteArray &attachmentPath,
                    const QByteArray &attachmentFileName, bool receipt)
{
    // The records below hold bare pointers into these strings. The strings must therefore live,
    // unmoved and unchanged, until the call has returned; a temporary in their place would leave a
    // dangling pointer. They are not const because the records take pointers to writable
    // characters.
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
    // The count alone decides whether a file goes along: with an empty path it is 0 and the record
    // behind lpFiles does not count.
    message.nFileCount = attachmentPath.isEmpty() ? 0 : 1;
    message.lpFiles = &file;

    // No session, no parent window, neither MAPI_LOGON_UI nor MAPI_DIALOG: the mail goes out
    // without the mail program's logon or compose window.
    const std::uint32_t code = call(0, 0, &message, 0, 0);
    if (code == SUCCESS_SUCCESS)
        return 0;
    // The number goes into the detail because codes without a message of their own would otherwise
    // be indistinguishable.
    throw PostelloError(ErrorKind::MailProgram, MapiErrorMessage(code), QStringLiteral("MAPISendMail %1").arg(code));
}

// An empty `call` selects the real MAPISendMail with the sendmail path bound to it; a given
// function takes its place, and the path is then unused. The test for emptiness happens before the
// move, so moving `call` in the chosen branch is fine.
SystemMailTransport::SystemMailTransport(QString sendmailPath, MapiSendMailCall call)
    : m_call(call ? std::move(call)
                  : MapiSendMailCall([path = std::move(sendmailPath)](std::uintptr_t session, std::uintptr_t uiParam,
                                                                        MapiMessage *message, std::uint32_t flags,
                                                                        std::uint32_t reserved) {
                        return MAPISendMail(session, uiParam, message, flags, reserved, path);
                    }))
{
}

// The line break belongs to the salutation: "Hallo," and "Text" give "Hallo,", CR LF, "Text",
// while an empty salutation adds nothing, so the mail does not begin with a blank line.
QString SystemMailText(const MailJob &job)
{
    return (job.salutation.isEmpty() ? QString() : job.salutation + QStringLiteral("\r\n")) + job.draft.text;
}

// The error is raised again after its line is written, so the caller still learns that the mail
// failed.
void SystemMailTransport::send(const MailJob &job, SendProgress &progress)
{
    WithMailDiagnostic(job.language, [&] { sendNow(job, progress); });
}

void SystemMailTransport::sendNow(const MailJob &job, SendProgress &progress)
{
    const MailDraft &draft = job.draft;
    const QString mailText = SystemMailText(job);

    progress.show(DispatchText::Sending, 35);
    progress.wait(500);

    // The records carry ANSI texts; a character the code page lacks becomes "?".
    const QByteArray attachment = EncodeAnsi(draft.attachment);
    // This must come directly before the call and `accepted` after it. When the call throws, the
    // handing over has been announced but no acceptance follows.
    progress.handingOver();
    MapiSendMessage(m_call, EncodeAnsi(draft.subject), EncodeAnsi(mailText), EncodeAnsi(SenderDisplayName(draft)),
                    EncodeAnsi(draft.senderAddress), EncodeAnsi(RecipientDisplayName(job.recipient)),
                    EncodeAnsi(job.recipient.email), attachment,
                    attachment, draft.receipt);
    // Reached only on success, since MapiSendMessage throws for every other code; that is why the
    // constant can stand here for the actual result.
    progress.accepted(QStringLiteral("MAPISendMail %1").arg(SUCCESS_SUCCESS));

    // The mail has already been handed over. What follows only moves the display on, and an error
    // from here on would not mean that the mail stayed back.
    progress.show(70);
    progress.wait(500);

    progress.show(DispatchText::Sent, 100);
    progress.wait(500);
}


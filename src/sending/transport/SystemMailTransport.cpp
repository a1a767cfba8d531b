#include "sending/transport/SystemMailTransport.h"

#include "platform/system/PostelloError.h"
#include "platform/text/TextEncoding.h"
#include "recipients/Recipient.h"
#include "sending/transport/MailDiagnostic.h"
#include "sending/compose/MailDraft.h"
#include "sending/compose/MessageComposer.h"

#include <string>
#include <vector>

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
                    const QByteArray &attachmentFileName, bool receipt, const MapiMore &more)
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
    // The recipient first, then the copies; the texts live in `copyZ` while the call lasts.
    std::vector<std::string> copyZ;
    for (const QList<QByteArray> *list : {&more.cc, &more.bcc}) {
        for (const QByteArray &address : *list)
            copyZ.push_back(zeroTerminated(address));
    }
    std::string noName;
    std::vector<MapiRecipDesc> recipients;
    recipients.push_back(MapiRecipDesc{0, MAPI_TO, recipientNameZ.data(), recipientAddressZ.data(), 0, nullptr});
    for (size_t i = 0; i < copyZ.size(); ++i) {
        const std::uint32_t kind = i < size_t(more.cc.size()) ? MAPI_CC : MAPI_BCC;
        recipients.push_back(MapiRecipDesc{0, kind, noName.data(), copyZ[i].data(), 0, nullptr});
    }
    // nPosition -1: the mail program places the attachment itself.
    std::vector<std::string> fileZ;
    for (const QByteArray &path : more.attachmentPaths)
        fileZ.push_back(zeroTerminated(path));
    std::vector<MapiFileDesc> files;
    files.push_back(MapiFileDesc{0, 0, 0xFFFFFFFF, pathZ.data(), fileNameZ.data(), nullptr});
    for (std::string &path : fileZ)
        files.push_back(MapiFileDesc{0, 0, 0xFFFFFFFF, path.data(), path.data(), nullptr});

    MapiMessage message;
    message.ulReserved = 0;
    message.lpszSubject = subjectZ.data();
    message.lpszNoteText = textZ.data();
    message.lpszMessageType = nullptr;
    message.lpszDateReceived = nullptr;
    message.lpszConversationID = nullptr;
    message.flFlags = receipt ? MAPI_RECEIPT_REQUESTED : 0;
    message.lpOriginator = &originator;
    message.nRecipCount = static_cast<std::uint32_t>(recipients.size());
    message.lpRecips = recipients.data();
    // Without a first attachment the further ones (if any) follow the unused first record.
    const bool first = !attachmentPath.isEmpty();
    message.nFileCount = static_cast<std::uint32_t>((first ? 1 : 0) + fileZ.size());
    message.lpFiles = first ? files.data() : files.data() + 1;
    if (message.nFileCount == 0)
        message.lpFiles = files.data();

    // No session, no parent window, neither MAPI_LOGON_UI nor MAPI_DIALOG: the mail goes out
    // without the mail program's logon or compose window.
    const std::uint32_t code = call(0, 0, &message, 0, 0);
    if (code == SUCCESS_SUCCESS)
        return 0;
    throw PostelloError(ErrorKind::MailProgram, MapiErrorMessage(code), QStringLiteral("MAPISendMail %1").arg(code));
}

SystemMailTransport::SystemMailTransport(QString sendmailPath, MapiSendMailCall call)
    : m_call(call ? std::move(call)
                  : MapiSendMailCall([path = std::move(sendmailPath), stop = m_stopRequested](
                                         std::uintptr_t session, std::uintptr_t uiParam, MapiMessage *message,
                                         std::uint32_t flags, std::uint32_t reserved) {
                        return MAPISendMail(session, uiParam, message, flags, reserved, path, *stop);
                    }))
{
}

void SystemMailTransport::send(const MailJob &job, SendProgress &progress)
{
    WithMailDiagnostic(job.language, [&] { sendNow(job, progress); });
}

void SystemMailTransport::sendNow(const MailJob &job, SendProgress &progress)
{
    const MailDraft &draft = job.draft;
    const QString mailText = SystemMailText(job.draft, job.salutation);

    progress.show(DispatchText::Sending, 35);
    progress.wait(500);

    // The records carry ANSI texts; a character the code page lacks becomes "?".
    const QStringList paths = attachmentPaths(draft);
    const QByteArray attachment = draft.attachment.isEmpty() ? QByteArray() : EncodeAnsi(draft.attachment);
    MapiMore more;
    for (qsizetype i = draft.attachment.isEmpty() ? 0 : 1; i < paths.size(); ++i)
        more.attachmentPaths.append(EncodeAnsi(paths[i]));
    for (const QString &address : draft.copies.cc)
        more.cc.append(EncodeAnsi(address));
    for (const QString &address : draft.copies.bcc)
        more.bcc.append(EncodeAnsi(address));
    progress.handingOver();
    *m_stopRequested = [&progress] { return progress.stopRequested(); };
    struct Forget
    {
        std::function<bool()> &stop;
        ~Forget() { stop = {}; }
    } forget{*m_stopRequested};
    try {
        MapiSendMessage(m_call, EncodeAnsi(draft.subject), EncodeAnsi(mailText),
                        EncodeAnsi(SenderDisplayName(draft)), EncodeAnsi(draft.senderAddress),
                        EncodeAnsi(RecipientDisplayName(job.recipient)), EncodeAnsi(job.recipient.email),
                        attachment, attachment, draft.receipt, more);
    } catch (const PostelloError &) {
        // Stop ended the mail program: the run takes it as stopped, not as the program's refusal.
        if (progress.stopRequested())
            throw PostelloError(ErrorKind::Stopped, &ErrorTexts::stoppedByUser, {QStringLiteral("sendmail")});
        throw;
    }
    progress.accepted(QStringLiteral("MAPISendMail %1").arg(SUCCESS_SUCCESS));

    progress.show(70);
    progress.wait(500);

    progress.show(DispatchText::Sent, 100);
    progress.wait(500);
}


#include "sending/MapiDispatch.h"

#include "app/ProgramState.h"
#include "app/WindowOps.h"
#include "platform/system/Error.h"
#include "platform/system/EventPump.h"
#include "sending/Salutation.h"

#include <string>

namespace {

MapiSendMailCall &sendMailReplacement()
{
    static MapiSendMailCall call;
    return call;
}

// Windows-1252 for the code points 0x80 to 0x9F; the five bytes the code page leaves
// undefined stand for U+0081, U+008D, U+008F, U+0090 and U+009D.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The text in the ANSI code page (Windows-1252), as the Simple MAPI records carry it; a
// character the code page lacks becomes "?", a surrogate pair one "?".
// TODO: use EncodeAnsi of platform/text once it is there.
QByteArray toAnsi(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.append(static_cast<char>(c));
            continue;
        }
        char byte = '?';
        for (int k = 0; k < 32; ++k) {
            if (Cp1252High[k] == c) {
                byte = static_cast<char>(0x80 + k);
                break;
            }
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        out.append(byte);
    }
    return out;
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

void SendViaMapi(WindowOps &ui, const ProgramState &st, int row)
{
    const QString mailText = BuildSalutation(ui, st, row, false) + ui.memoText(Control::Memo1);

    ui.setText(Control::Sendlab, QStringLiteral("Mail wird gesendet ..."));
    ui.setProgressPosition(Control::ProgressBar1, 35);
    showSending(ui);
    PumpedWait(ui.pump(), 500);

    const QByteArray attachment = toAnsi(ui.text(Control::FName));
    MapiSendMessage(toAnsi(ui.text(Control::edtSubject)), toAnsi(mailText), toAnsi(ui.text(Control::SenderName)),
                    toAnsi(ui.text(Control::SenderAdr)), QByteArray(), toAnsi(ui.text(Control::edtTo)), attachment,
                    attachment, ui.isChecked(Control::chkReturnReceipt));

    ui.setProgressPosition(Control::ProgressBar1, 70);
    showSending(ui);
    PumpedWait(ui.pump(), 500);

    ui.setProgressPosition(Control::ProgressBar1, 100);
    ui.setText(Control::Sendlab, QStringLiteral("Mail ist versandt."));
    ui.repaint(Control::Sending);
    PumpedWait(ui.pump(), 500);
}

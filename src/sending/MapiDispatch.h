#pragma once

#include "platform/mapi/SimpleMapi.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

class WindowOps;
struct ProgramState;

// Sends the mail of grid row `row` (1 and up) through the system's standard mail program:
// the row's salutation (with CR LF) in front of the whole text of `Memo1`, subject, sender,
// `edtTo` as recipient, `FName` as attachment and the read-receipt choice, all converted to
// the ANSI code page. Shows the progress in `Sending` with three pumped waits of 500 ms.
// Throws PostelloError when the mail program refuses the mail, after writing one line
// "Type: message" to standard output (when there is one), as the SMTP path does; `Sending`
// then stays at "Mail wird gesendet ..." and 35.
void SendViaMapi(WindowOps &ui, const ProgramState &st, int row);

// Fills the Simple MAPI records (one recipient of class MAPI_TO, the file record set even
// without an attachment, MAPI_RECEIPT_REQUESTED when `receipt`) and calls MAPISendMail
// without session, logon or compose window. All texts are ANSI. Returns 0 when the mail was
// handed over; any other code throws PostelloError with the code's German message (empty
// for codes without one) and the code as detail.
int MapiSendMessage(const QByteArray &subject, const QByteArray &mailText, const QByteArray &senderName,
                    const QByteArray &senderAddress, const QByteArray &recipientName,
                    const QByteArray &recipientAddress, const QByteArray &attachmentPath,
                    const QByteArray &attachmentFileName, bool receipt);

// The German message for a Simple MAPI result code; empty for codes without one.
[[nodiscard]] QString MapiErrorMessage(std::uint32_t code);

// Tests watch the records at the call: a replacement receives the call in place of
// MAPISendMail (and may pass it on); an empty function restores the real one.
using MapiSendMailCall =
    std::function<std::uint32_t(std::uintptr_t, std::uintptr_t, MapiMessage *, std::uint32_t, std::uint32_t)>;
void setMapiSendMailForTesting(MapiSendMailCall call);

#pragma once

#include "platform/mapi/SimpleMapi.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

#include "sending/transport/MailTransport.h"

// Tests watch the records at the call: a replacement receives the call in place of
// MAPISendMail (and may pass it on).
using MapiSendMailCall =
    std::function<std::uint32_t(std::uintptr_t, std::uintptr_t, MapiMessage *, std::uint32_t, std::uint32_t)>;

// The system's standard mail program: the salutation (with CR LF) in front of the memo's
// whole text, subject, sender, the row's address as recipient, the attachment and the
// read-receipt choice, all converted to the ANSI code page. Shows the progress in `Sending`
// with three pumped waits of 500 ms. Raises PostelloError when the mail program refuses
// the mail, after writing one line "Type: message" to standard output (when there is one),
// as the SMTP path does; `Sending` then stays at "Mail wird gesendet ..." and 35.
class SystemMailTransport final : public MailTransport
{
public:
    // `sendmailPath`: the program the sendmail stand-in runs (empty: the usual places);
    // `call`: a stand-in for MAPISendMail, for tests. Stop ends a running sendmail at once;
    // the mail then ends as stopped (after the hand-over: it may have gone out).
    explicit SystemMailTransport(QString sendmailPath = {}, MapiSendMailCall call = {});

    void send(const MailJob &job, SendProgress &progress) override;

private:
    void sendNow(const MailJob &job, SendProgress &progress);

    // What the call looks at while the mail program works: the run's Stop, during a mail.
    std::shared_ptr<std::function<bool()>> m_stopRequested = std::make_shared<std::function<bool()>>();
    MapiSendMailCall m_call;
};

// Fills the Simple MAPI records (one recipient of class MAPI_TO, the file record set even
// without an attachment, MAPI_RECEIPT_REQUESTED when `receipt`) and calls MAPISendMail
// without session, logon or compose window. All texts are ANSI. Returns 0 when the mail was
// handed over; any other code throws PostelloError with the code's German message (empty
// for codes without one) and the code as detail.
// `more`: further attachments (after the first) and copy recipients (MAPI_CC, MAPI_BCC).
struct MapiMore
{
    QList<QByteArray> attachmentPaths;
    QList<QByteArray> cc;
    QList<QByteArray> bcc;
};
int MapiSendMessage(const MapiSendMailCall &call, const QByteArray &subject, const QByteArray &mailText, const QByteArray &senderName,
                    const QByteArray &senderAddress, const QByteArray &recipientName,
                    const QByteArray &recipientAddress, const QByteArray &attachmentPath,
                    const QByteArray &attachmentFileName, bool receipt, const MapiMore &more = {});

// The German message for a Simple MAPI result code; empty for codes without one.
[[nodiscard]] QString MapiErrorMessage(std::uint32_t code);

#include "sending/transport/MimeTransport.h"

#include "platform/mail/MailMessage.h"
#include "sending/compose/MessageComposer.h"
#include "sending/transport/MailDiagnostic.h"

void MimeTransport::send(const MailJob &job, SendProgress &progress)
{
    WithMailDiagnostic(job.language, [&] {
        const MailMessage message = composeMessage(job.recipient, job.draft, job.salutation);

        progress.show(DispatchText::Sending, 35);
        progress.wait(500);

        deliver(job, message, progress);

        progress.show(DispatchText::Sent, 100);
        progress.wait(500);
    });
}

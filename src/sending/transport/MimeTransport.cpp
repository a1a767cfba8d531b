#include "sending/transport/MimeTransport.h"

#include "platform/mail/MailMessage.h"
#include "sending/compose/MessageComposer.h"
#include "sending/transport/MailDiagnostic.h"

void MimeTransport::send(const MailJob &job, SendProgress &progress)
{
    WithMailDiagnostic(job.language, [&] {
        const MailMessage message = composeMessage(job.recipient, job.draft, job.salutation);

        // The half seconds around the delivery stay for every server but a relay's.
        const bool pauses = !servesRelay();
        progress.show(DispatchText::Sending, 35);
        if (pauses)
            progress.wait(500);

        deliver(job, message, progress);

        progress.show(DispatchText::Sent, 100);
        if (pauses)
            progress.wait(500);
    });
}

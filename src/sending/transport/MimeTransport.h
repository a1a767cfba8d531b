#pragma once

#include "sending/transport/MailTransport.h"

class MailMessage;

// A transport that composes a MIME mail with composeMessage (the salutation line and the memo's lines, the
// attachment, sender and recipient with their names, the reply-to address of the settings,
// priority, read receipt and subject) and hands it on.
// Progress: "Mail wird gesendet ..." at 35, a pause of 500 ms, the delivery, then
// "Mail ist versandt." at 100 and another 500 ms. A failure writes one line
// "Type: message" to standard output (when there is one) and is raised again.
class MimeTransport : public MailTransport
{
public:
    void send(const MailJob &job, SendProgress &progress) final;

protected:
    virtual void deliver(const MailJob &job, const MailMessage &message, SendProgress &progress) = 0;
};

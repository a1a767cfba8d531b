#pragma once

#include "platform/mail/MailMessage.h"

#include <QByteArray>

// Writes a message in its MIME form, the bytes that go after DATA (before dot-stuffing) or
// into an .eml file: Date, Message-ID, MIME-Version, From, Sender (when it differs from
// From), Reply-To, To, Cc, Subject, X-Priority and Importance (unless normal),
// Disposition-Notification-To (when a receipt is asked for). The text is a UTF-8
// text/plain part in quoted-printable; with attachments the message is multipart/mixed
// with one base64 part per file, named by an RFC 2231 file name. Header texts that are
// not ASCII become RFC 2047 encoded words; control characters in them become spaces.
// Lines end in CR LF. BCC addresses are never written.
class MessageWriter
{
public:
    // Raises PostelloError (EFOpenError, detail = the path) when an attachment cannot be
    // read, and EAddressError for an address that could inject a header line.
    [[nodiscard]] static QByteArray toBytes(const MailMessage &message);
};

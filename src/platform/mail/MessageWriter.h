#pragma once

#include "platform/mail/MailMessage.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <memory>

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
    using Sink = std::function<void(QByteArrayView)>;

    // Makes the MIME form and reads the attachments. Raises PostelloError (EFOpenError or
    // EInOutError, detail = the path) when an attachment cannot be read, and EAddressError
    // for an address that could inject a header line.
    explicit MessageWriter(const MailMessage &message);
    ~MessageWriter();
    MessageWriter(const MessageWriter &) = delete;
    MessageWriter &operator=(const MessageWriter &) = delete;

    // Hands the bytes to `sink` a piece at a time as they are encoded, so a large mail can be
    // on its way before all of it is made. An error raised by `sink` ends the writing and is
    // raised again here.
    void write(const Sink &sink) const;
    // All bytes in one array.
    [[nodiscard]] QByteArray toBytes() const;
    // About how many bytes write() produces.
    [[nodiscard]] qint64 expectedSize() const;

    [[nodiscard]] static QByteArray toBytes(const MailMessage &message);
    // A new Message-ID (without angle brackets) in the sender's domain.
    [[nodiscard]] static QString newMessageId(const MailAddress &from);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

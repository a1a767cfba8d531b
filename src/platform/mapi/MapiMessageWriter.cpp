#include "platform/mapi/MapiMessageWriter.h"

#include <QDateTime>
#include <QMimeDatabase>

// glib's headers use "signals" as a field name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

#include <memory>
#include <mutex>

namespace {

template<typename T>
struct GObjectDeleter
{
    void operator()(T *object) const { g_object_unref(object); }
};
template<typename T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter<T>>;

void initGMime()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

// Header texts are one line: every control character becomes a blank.
QByteArray headerText(const QString &text)
{
    QString clean = text;
    for (QChar &c : clean) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
    }
    return clean.toUtf8();
}

QByteArray unixLines(const QString &text)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // SMTP ends the data with a line end anyway; adding it here keeps the text the same
    // with and without attachments.
    if (!lines.endsWith(QLatin1Char('\n')))
        lines.append(QLatin1Char('\n'));
    return lines.toUtf8();
}

GMimeAddressType addressType(MapiMessageWriter::RecipientKind kind)
{
    switch (kind) {
    case MapiMessageWriter::RecipientKind::Cc:
        return GMIME_ADDRESS_TYPE_CC;
    case MapiMessageWriter::RecipientKind::Bcc:
        return GMIME_ADDRESS_TYPE_BCC;
    case MapiMessageWriter::RecipientKind::To:
        break;
    }
    return GMIME_ADDRESS_TYPE_TO;
}

void addMailbox(InternetAddressList *list, const MapiMessageWriter::Mailbox &mailbox)
{
    InternetAddress *address = internet_address_mailbox_new(headerText(mailbox.name).constData(),
                                                            mailbox.address.toUtf8().constData());
    // GMime would pick ISO-8859-1 for names it can, we want UTF-8 everywhere.
    internet_address_set_charset(address, "utf-8");
    internet_address_list_add(list, address);
    g_object_unref(address);
}

GMimeDataWrapper *wrapBytes(const QByteArray &bytes)
{
    GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.constData(),
                                                                     static_cast<size_t>(bytes.size())));
    return g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT);
}

GMimeObject *textPart(const QString &text)
{
    GMimeTextPart *part = g_mime_text_part_new_with_subtype("plain");
    GObjectPtr<GMimeDataWrapper> content(wrapBytes(unixLines(text)));
    g_mime_part_set_content(GMIME_PART(part), content.get());
    g_mime_text_part_set_charset(part, "utf-8");
    g_mime_part_set_content_encoding(GMIME_PART(part), GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    return GMIME_OBJECT(part);
}

void forceUtf8(GMimeParamList *params, const char *name)
{
    if (GMimeParam *param = g_mime_param_list_get_parameter(params, name))
        g_mime_param_set_charset(param, "utf-8");
}

GMimeObject *attachmentPart(const QString &fileName, const QByteArray &content)
{
    const QString mimeType = QMimeDatabase().mimeTypeForFileNameAndData(fileName, content).name();
    const QByteArray type = mimeType.section(QLatin1Char('/'), 0, 0).toLatin1();
    const QByteArray subtype = mimeType.section(QLatin1Char('/'), 1).toLatin1();
    GMimePart *part = g_mime_part_new_with_type(type.constData(), subtype.constData());
    GObjectPtr<GMimeDataWrapper> wrapper(wrapBytes(content));
    g_mime_part_set_content(part, wrapper.get());
    g_mime_part_set_filename(part, headerText(fileName).constData());
    // GMime would encode the name in ISO-8859-1 where it can; UTF-8 as everywhere else.
    forceUtf8(g_mime_content_disposition_get_parameters(g_mime_object_get_content_disposition(GMIME_OBJECT(part))),
              "filename");
    forceUtf8(g_mime_content_type_get_parameters(g_mime_object_get_content_type(GMIME_OBJECT(part))), "name");
    g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
    return GMIME_OBJECT(part);
}

} // namespace

void MapiMessageWriter::setFrom(const Mailbox &from)
{
    m_from = from;
}

void MapiMessageWriter::addRecipient(RecipientKind kind, const Mailbox &recipient)
{
    m_recipients.append({kind, recipient});
}

void MapiMessageWriter::setSubject(const QString &subject)
{
    m_subject = subject;
}

void MapiMessageWriter::setText(const QString &text)
{
    m_text = text;
}

void MapiMessageWriter::setReceiptRequested(bool requested)
{
    m_receiptRequested = requested;
}

void MapiMessageWriter::addAttachment(const QString &fileName, const QByteArray &content)
{
    m_attachments.append({fileName, content});
}

QByteArray MapiMessageWriter::toBytes() const
{
    initGMime();
    GObjectPtr<GMimeMessage> message(g_mime_message_new(TRUE));

    if (!m_from.address.isEmpty()) {
        addMailbox(g_mime_message_get_addresses(message.get(), GMIME_ADDRESS_TYPE_FROM), m_from);
        if (m_receiptRequested) {
            GObjectPtr<InternetAddressList> notify(internet_address_list_new());
            addMailbox(notify.get(), m_from);
            char *value = internet_address_list_to_string(notify.get(), nullptr, TRUE);
            g_mime_object_set_header(GMIME_OBJECT(message.get()), "Disposition-Notification-To", value,
                                     "utf-8");
            g_free(value);
        }
    }
    for (const Recipient &recipient : m_recipients)
        addMailbox(g_mime_message_get_addresses(message.get(), addressType(recipient.kind)), recipient.mailbox);
    g_mime_message_set_subject(message.get(), headerText(m_subject).constData(), "utf-8");

    GDateTime *now = g_date_time_new_now_local();
    g_mime_message_set_date(message.get(), now);
    g_date_time_unref(now);
    const QByteArray domain = m_from.address.section(QLatin1Char('@'), -1).toUtf8();
    char *messageId = g_mime_utils_generate_message_id(domain.isEmpty() ? "localhost" : domain.constData());
    g_mime_message_set_message_id(message.get(), messageId);
    g_free(messageId);

    GObjectPtr<GMimeObject> body(textPart(m_text));
    if (!m_attachments.isEmpty()) {
        GMimeMultipart *mixed = g_mime_multipart_new_with_subtype("mixed");
        g_mime_multipart_add(mixed, body.get());
        for (const Attachment &attachment : m_attachments) {
            GObjectPtr<GMimeObject> part(attachmentPart(attachment.fileName, attachment.content));
            g_mime_multipart_add(mixed, part.get());
        }
        body.reset(GMIME_OBJECT(mixed));
    }
    g_mime_message_set_mime_part(message.get(), body.get());

    GMimeFormatOptions *options = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_UNIX);
    GObjectPtr<GMimeStream> out(g_mime_stream_mem_new());
    g_mime_object_write_to_stream(GMIME_OBJECT(message.get()), options, out.get());
    g_mime_format_options_free(options);
    GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
    return QByteArray(reinterpret_cast<const char *>(bytes->data), static_cast<qsizetype>(bytes->len));
}

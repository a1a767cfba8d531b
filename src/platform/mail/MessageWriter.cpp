#include "platform/mail/MessageWriter.h"

#include "platform/mail/AttachmentFile.h"

#include "platform/system/PostelloError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringDecoder>
#include <QUrl>

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gmime/gmime.h>
#pragma pop_macro("signals")

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>
#include <mutex>

namespace {

struct GObjectUnref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

void initGMime()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

// Header texts come from text fields; a line break in them must never start a header line.
QByteArray headerText(const QString &text)
{
    QString clean = text;
    for (QChar &c : clean) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QChar(u' ');
    }
    return clean.toUtf8();
}

InternetAddress *newMailbox(const MailAddress &mailbox)
{
    MailAddress::checkSafe(mailbox.address);
    InternetAddress *address = internet_address_mailbox_new(headerText(mailbox.name).constData(),
                                                             mailbox.address.toUtf8().constData());
    internet_address_set_charset(address, "utf-8");
    return address;
}

void addMailboxes(InternetAddressList *list, const QList<MailAddress> &mailboxes)
{
    for (const MailAddress &mailbox : mailboxes) {
        InternetAddress *address = newMailbox(mailbox);
        internet_address_list_add(list, address);
        g_object_unref(address);
    }
}

void setAddressHeader(GMimeObject *object, const char *name, const QList<MailAddress> &mailboxes,
                      GMimeFormatOptions *options)
{
    GPtr<InternetAddressList> list(internet_address_list_new());
    addMailboxes(list.get(), mailboxes);
    char *text = internet_address_list_to_string(list.get(), options, TRUE);
    g_mime_object_set_header(object, name, text, "utf-8");
    g_free(text);
}

QByteArray messageIdDomain(const MailAddress &from)
{
    const qsizetype at = from.address.lastIndexOf(u'@');
    if (at >= 0) {
        const QByteArray ace = QUrl::toAce(from.address.mid(at + 1));
        bool plain = !ace.isEmpty();
        for (const char c : ace)
            plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.');
        if (plain)
            return ace;
    }
    return QByteArrayLiteral("localhost");
}

GDateTime *newGDateTime(const QDateTime &when)
{
    const QDateTime moment = when.isValid() ? when : QDateTime::currentDateTime();
    GTimeZone *zone = g_time_zone_new_offset(moment.offsetFromUtc());
    GDateTime *utc = g_date_time_new_from_unix_utc(moment.toSecsSinceEpoch());
    GDateTime *local = g_date_time_to_timezone(utc, zone);
    g_date_time_unref(utc);
    g_time_zone_unref(zone);
    return local;
}

void setParamCharset(GMimeParamList *params, const char *name)
{
    if (GMimeParam *param = g_mime_param_list_get_parameter(params, name))
        g_mime_param_set_charset(param, "utf-8");
}

GMimePart *newTextPart(const MailMessage &message, const QString &html = {})
{
    QByteArray text;
    if (!html.isEmpty()) {
        text = html.toUtf8();
    } else {
        for (const QString &line : message.body()) {
            text += line.toUtf8();
            text += '\n';
        }
    }
    const QString type = !html.isEmpty()                  ? QStringLiteral("text/html")
                         : message.contentType().isEmpty() ? QStringLiteral("text/plain")
                                                           : message.contentType();
    const qsizetype slash = type.indexOf(u'/');
    GMimePart *part = g_mime_part_new_with_type(type.left(slash).toUtf8().constData(),
                                                type.mid(slash + 1).toUtf8().constData());
    GPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(text.constData(), static_cast<size_t>(text.size())));
    GPtr<GMimeDataWrapper> content(g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part, content.get());
    // GMime would pick ISO-8859-1 where it can; readers expect the UTF-8 we promise.
    g_mime_object_set_content_type_parameter(GMIME_OBJECT(part), "charset", "utf-8");
    g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    return part;
}

// Reads the whole file into a byte array that a GMime memory stream can take over, so the
// bytes of a large attachment are not copied once more on their way to the encoder.
GByteArray *readWhole(QFile &file, const QString &path)
{
    GByteArray *bytes = g_byte_array_new();
    qint64 used = 0;
    qint64 capacity = std::max<qint64>(file.size(), 0) + 4096; // one read more finds the end
    for (;;) {
        if (used == capacity)
            capacity *= 2;
        if (capacity > G_MAXUINT) { // what a GMime stream can hold
            g_byte_array_unref(bytes);
            throw PostelloError(ErrorKind::InOut, &ErrorTexts::attachmentTooLarge, {QDir::toNativeSeparators(path)},
                                path);
        }
        g_byte_array_set_size(bytes, static_cast<guint>(capacity));
        const qint64 got = file.read(reinterpret_cast<char *>(bytes->data) + used, capacity - used);
        if (got < 0) {
            g_byte_array_unref(bytes);
            throw PostelloError(ErrorKind::InOut, &ErrorTexts::attachmentCannotRead,
                                {QDir::toNativeSeparators(path), file.errorString()}, path);
        }
        if (got == 0)
            break;
        used += got;
    }
    g_byte_array_set_size(bytes, static_cast<guint>(used));
    return bytes;
}

bool isValidUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(decoder.decode(bytes));
    return !decoder.hasError();
}

GMimePart *newAttachmentPart(const QString &path, qint64 &size, const QString &contentId = {})
{
    QFile file;
    openAttachment(file, path);
    GByteArray *bytes = readWhole(file, path);
    size = bytes->len;
    GPtr<GMimeStream> stream(g_mime_stream_mem_new_with_byte_array(bytes));
    g_mime_stream_mem_set_owner(GMIME_STREAM_MEM(stream.get()), TRUE);

    const QString mimeType = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    const qsizetype slash = mimeType.indexOf(u'/');
    GMimePart *part = slash > 0 ? g_mime_part_new_with_type(mimeType.left(slash).toUtf8().constData(),
                                                            mimeType.mid(slash + 1).toUtf8().constData())
                                : g_mime_part_new_with_type("application", "octet-stream");
    // A text without a character set is read as US-ASCII; one whose bytes are valid UTF-8 says
    // so. Other bytes get none: which 8-bit set they are in cannot be told.
    if (mimeType.startsWith(QLatin1String("text/"))
        && isValidUtf8(QByteArrayView(reinterpret_cast<const char *>(bytes->data), qsizetype(bytes->len))))
        g_mime_object_set_content_type_parameter(GMIME_OBJECT(part), "charset", "utf-8");
    GPtr<GMimeDataWrapper> content(g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part, content.get());
    g_mime_part_set_filename(part, headerText(QFileInfo(path).fileName()).constData());
    if (!contentId.isEmpty()) {
        // A picture of the text: shown where the HTML names it, not as an attachment.
        g_mime_object_set_content_id(GMIME_OBJECT(part), contentId.toUtf8().constData());
        g_mime_object_set_disposition(GMIME_OBJECT(part), GMIME_DISPOSITION_INLINE);
        g_mime_part_set_filename(part, headerText(QFileInfo(path).fileName()).constData());
    }
    setParamCharset(g_mime_content_disposition_get_parameters(g_mime_object_get_content_disposition(GMIME_OBJECT(part))),
                    "filename");
    setParamCharset(g_mime_content_type_get_parameters(g_mime_object_get_content_type(GMIME_OBJECT(part))), "name");
    g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
    return part;
}

const char *xPriority(TIdMessagePriority priority)
{
    switch (priority) {
    case mpHighest: return "1 (Highest)";
    case mpHigh: return "2 (High)";
    case mpLow: return "4 (Low)";
    case mpLowest: return "5 (Lowest)";
    case mpNormal: break;
    }
    return nullptr;
}

// The headers: date, Message-ID, the addresses, the subject, the priority, the read receipt
// and the extra headers (refused when a value holds a control character).
void setHeaders(GMimeMessage *mime, const MailMessage &message, GMimeFormatOptions *options)
{
    GMimeObject *object = GMIME_OBJECT(mime);
    GDateTime *date = newGDateTime(message.date());
    g_mime_message_set_date(mime, date);
    g_date_time_unref(date);
    if (!message.messageId().isEmpty()) {
        MailAddress::checkSafe(message.messageId());
        g_mime_message_set_message_id(mime, message.messageId().toUtf8().constData());
    } else {
        char *messageId = g_mime_utils_generate_message_id(messageIdDomain(message.from()).constData());
        g_mime_message_set_message_id(mime, messageId);
        g_free(messageId);
    }

    if (!message.from().isEmpty())
        addMailboxes(g_mime_message_get_from(mime), {message.from()});
    if (!message.sender().isEmpty()
        && message.sender().address.compare(message.from().address, Qt::CaseInsensitive) != 0)
        addMailboxes(g_mime_message_get_sender(mime), {message.sender()});
    addMailboxes(g_mime_message_get_reply_to(mime), message.replyTo());
    addMailboxes(g_mime_message_get_to(mime), message.recipients());
    addMailboxes(g_mime_message_get_cc(mime), message.ccList());
    if (message.bccForSendmail())
        addMailboxes(g_mime_message_get_bcc(mime), message.bccList());
    g_mime_message_set_subject(mime, headerText(message.subject()).constData(), "utf-8");

    if (const char *priority = xPriority(message.priority())) {
        g_mime_object_set_header(object, "X-Priority", priority, nullptr);
        g_mime_object_set_header(object, "Importance", message.priority() < mpNormal ? "high" : "low", nullptr);
    }
    if (!message.receiptRecipient().isEmpty())
        setAddressHeader(object, "Disposition-Notification-To", {message.receiptRecipient()}, options);
    for (const auto &[name, value] : message.extraHeaders()) {
        // A value from outside never starts a header line of its own.
        const bool plain =
            std::all_of(value.begin(), value.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
        if (!plain)
            throw PostelloError(ErrorKind::Address, &ErrorTexts::addressHasControl, {value});
        g_mime_object_set_header(object, name.constData(), value.toLatin1().constData(), nullptr);
    }
}

// The text: plain alone, or a formatted text as plain and HTML (with its pictures, whose
// bytes are added to `attachmentBytes`).
GPtr<GMimeObject> newTextBody(const MailMessage &message, qint64 &attachmentBytes)
{
    GPtr<GMimeObject> text(GMIME_OBJECT(newTextPart(message)));
    if (message.html().isEmpty())
        return text;
    GPtr<GMimeMultipart> alternative(g_mime_multipart_new_with_subtype("alternative"));
    g_mime_multipart_add(alternative.get(), text.get());
    GPtr<GMimeObject> html(GMIME_OBJECT(newTextPart(message, message.html())));
    if (!message.pictures().isEmpty()) {
        GPtr<GMimeMultipart> related(g_mime_multipart_new_with_subtype("related"));
        g_mime_object_set_content_type_parameter(GMIME_OBJECT(related.get()), "type", "text/html");
        g_mime_multipart_add(related.get(), html.get());
        for (const MailMessage::Picture &picture : message.pictures()) {
            qint64 size = 0;
            GPtr<GMimePart> part(newAttachmentPart(picture.path, size, picture.cid));
            attachmentBytes += size;
            g_mime_multipart_add(related.get(), GMIME_OBJECT(part.get()));
        }
        html.reset(GMIME_OBJECT(related.release()));
    }
    g_mime_multipart_add(alternative.get(), html.get());
    return GPtr<GMimeObject>(GMIME_OBJECT(alternative.release()));
}

// A GMime stream that hands every written piece to a MessageWriter::Sink. An error raised by
// the sink must not unwind through GMime's C code: it is kept and raised again afterwards.
struct SinkContext
{
    const MessageWriter::Sink *sink = nullptr;
    std::exception_ptr error;
};

} // namespace

typedef struct _PostelloSinkStream
{
    GMimeStream parent;
    SinkContext *context;
} PostelloSinkStream;

typedef struct _PostelloSinkStreamClass
{
    GMimeStreamClass parent;
} PostelloSinkStreamClass;

G_DEFINE_TYPE(PostelloSinkStream, postello_sink_stream, GMIME_TYPE_STREAM)

static ssize_t postello_sink_stream_write(GMimeStream *stream, const char *buffer, size_t length)
{
    SinkContext *context = reinterpret_cast<PostelloSinkStream *>(stream)->context;
    if (context->error)
        return -1;
    try {
        (*context->sink)(QByteArrayView(buffer, static_cast<qsizetype>(length)));
    } catch (...) {
        context->error = std::current_exception();
        return -1;
    }
    stream->position += static_cast<gint64>(length);
    return static_cast<ssize_t>(length);
}

static gboolean postello_sink_stream_eos(GMimeStream *)
{
    return FALSE;
}

static void postello_sink_stream_class_init(PostelloSinkStreamClass *klass)
{
    GMimeStreamClass *streamClass = GMIME_STREAM_CLASS(klass);
    streamClass->write = postello_sink_stream_write;
    streamClass->eos = postello_sink_stream_eos;
}

static void postello_sink_stream_init(PostelloSinkStream *stream)
{
    stream->context = nullptr;
}

struct MessageWriter::Private
{
    GPtr<GMimeMessage> mime;
    std::unique_ptr<GMimeFormatOptions, decltype(&g_mime_format_options_free)> options{nullptr,
                                                                                      &g_mime_format_options_free};
    qint64 expectedSize = 0;
};

MessageWriter::MessageWriter(const MailMessage &message) : d(std::make_unique<Private>())
{
    initGMime();
    d->mime.reset(g_mime_message_new(TRUE));
    d->options.reset(g_mime_format_options_new());
    g_mime_format_options_set_newline_format(d->options.get(), GMIME_NEWLINE_FORMAT_DOS);
    g_mime_format_options_set_param_encoding_method(d->options.get(), GMIME_PARAM_ENCODING_METHOD_RFC2231);
    setHeaders(d->mime.get(), message, d->options.get());

    qint64 attachmentBytes = 0;
    GPtr<GMimeObject> text = newTextBody(message, attachmentBytes);
    if (message.attachments().isEmpty()) {
        g_mime_message_set_mime_part(d->mime.get(), text.get());
    } else {
        GPtr<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
        g_mime_multipart_add(mixed.get(), text.get());
        for (const QString &path : message.attachments()) {
            qint64 size = 0;
            GPtr<GMimePart> part(newAttachmentPart(path, size));
            attachmentBytes += size;
            g_mime_multipart_add(mixed.get(), GMIME_OBJECT(part.get()));
        }
        g_mime_message_set_mime_part(d->mime.get(), GMIME_OBJECT(mixed.get()));
    }

    // Base64 makes 76 characters and CR LF of every 57 bytes; the rest is headers and text.
    qint64 textChars = message.html().size();
    for (const QString &line : message.body())
        textChars += line.size() + 1;
    d->expectedSize = 16 * 1024 + 4 * textChars + (attachmentBytes / 57 + 1) * 78;
}

MessageWriter::~MessageWriter() = default;

qint64 MessageWriter::expectedSize() const
{
    return d->expectedSize;
}

void MessageWriter::write(const Sink &sink) const
{
    SinkContext context{&sink, {}};
    GPtr<GMimeStream> stream(GMIME_STREAM(g_object_new(postello_sink_stream_get_type(), nullptr)));
    g_mime_stream_construct(stream.get(), 0, -1);
    reinterpret_cast<PostelloSinkStream *>(stream.get())->context = &context;
    const ssize_t written = g_mime_object_write_to_stream(GMIME_OBJECT(d->mime.get()), d->options.get(), stream.get());
    if (context.error)
        std::rethrow_exception(context.error);
    if (written < 0)
        throw PostelloError(ErrorKind::InOut, &ErrorTexts::mailNotWritten);
}

QByteArray MessageWriter::toBytes() const
{
    QByteArray bytes;
    bytes.reserve(d->expectedSize);
    write([&bytes](QByteArrayView piece) { bytes.append(piece); });
    return bytes;
}

QString MessageWriter::newMessageId(const MailAddress &from)
{
    char *id = g_mime_utils_generate_message_id(messageIdDomain(from).constData());
    const QString text = QString::fromUtf8(id);
    g_free(id);
    return text;
}

QByteArray MessageWriter::toBytes(const MailMessage &message)
{
    return MessageWriter(message).toBytes();
}

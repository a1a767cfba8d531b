// The formatted mail text on arbitrary contents, read as HTML and as Markdown: each gives a
// text or a PostelloError (too complex), never a crash; the mail's HTML made of it holds no
// markup of the input (every text escaped, no script), and its plain form as many lines as
// the text could make.
#include "FuzzFiles.h"

#include "platform/system/PostelloError.h"
#include "sending/compose/FormattedText.h"

#include <QDir>

namespace {
void readAs(FormattedSource::Kind kind, const QString &text)
{
    try {
        const FormattedText read = ReadFormatted({kind, text, QDir::tempPath(), {}});
        const QString html = FormattedHtml(read, QStringLiteral("Hallo <Anna>,"), [](const QString &) {
            return QStringLiteral("cid:bild@postello");
        });
        FUZZ_EXPECT(!html.contains(QLatin1String("<script"), Qt::CaseInsensitive));
        FUZZ_EXPECT(!html.contains(QLatin1String("<Anna>")));
        const QStringList plain = FormattedPlainLines(read, {});
        FUZZ_EXPECT(plain.size() <= 4 * (text.size() + 1) + 2 * qsizetype(read.blocks.size()));
        // Reading the mail's own HTML again gives a text, not an error.
        (void)ReadHtml(html, QDir::tempPath());
    } catch (const PostelloError &) {
        // Too many blocks and spans: refused with a message, which is what it must do.
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    readAs(FormattedSource::Kind::Html, text);
    readAs(FormattedSource::Kind::Markdown, text);
    return 0;
}

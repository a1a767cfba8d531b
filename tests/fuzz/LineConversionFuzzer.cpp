// The functions every line of an address file goes through: the conversion to ";"-separated
// fields, the two decodings and the field splitting.
#include "FuzzFiles.h"

#include "platform/text/TextEncoding.h"
#include "recipients/AddressImport.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView line(reinterpret_cast<const char *>(data), qsizetype(size));

    // The conversion only drops apostrophes and quotes and turns commas into ";"; an
    // apostrophe stays only inside a name, with a letter (or a non-ASCII byte) on both sides.
    const QByteArray converted = ConvertLine(line);
    FUZZ_EXPECT(converted.size() <= line.size());
    const auto letter = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80;
    };
    bool nameApostrophe = false;
    for (qsizetype i = 1; i + 1 < line.size(); ++i)
        nameApostrophe = nameApostrophe || (line[i] == '\'' && letter(line[i - 1]) && letter(line[i + 1]));
    if (!nameApostrophe)
        FUZZ_EXPECT(!converted.contains('\''));
    if (!line.contains('"'))
        FUZZ_EXPECT(!converted.contains(','));

    // Windows-1252 gives every byte a character and takes it back unchanged.
    FUZZ_EXPECT(EncodeAnsi(DecodeAnsi(line)) == line);
    // Valid UTF-8 decodes without loss (a leading mark aside).
    if (IsValidUtf8(line)) {
        const QByteArrayView body = HasUtf8Bom(line) ? line.sliced(3) : line;
        FUZZ_EXPECT(DecodeUtf8(line).toUtf8() == body);
    }

    // The fields of the decoded line, joined again by ";", are the line.
    for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Ansi}) {
        const QString text = DecodeText(converted, encoding);
        QStringView rest = text;
        QStringList fields;
        while (!rest.isEmpty()) {
            fields.append(NextField(rest));
            FUZZ_EXPECT(fields.size() <= text.size() + 1);
        }
        const QString joined = fields.join(u';');
        FUZZ_EXPECT(text == joined || text == joined + u';');
        QStringView skipped = text;
        SkipFields(skipped, 25);
        FUZZ_EXPECT(skipped.isEmpty() || fields.size() > 25);
    }
    return 0;
}

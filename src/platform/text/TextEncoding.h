#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The two encodings the program reads text files in.
enum class TextEncoding {
    Utf8,
    Ansi, // Windows-1252 ("the ANSI code page")
};

// Windows-1252 to Unicode. Bytes 80..9F follow the code page; the five bytes it leaves
// undefined (81, 8D, 8F, 90, 9D) become U+0081, U+008D, U+008F, U+0090, U+009D; every other
// byte is its Latin-1 character. Never fails; NUL bytes are kept.
[[nodiscard]] QString DecodeAnsi(QByteArrayView bytes);

// Unicode to Windows-1252. A character the code page lacks becomes one "?" (a surrogate pair
// counts as one character). The five undefined bytes round-trip with DecodeAnsi.
[[nodiscard]] QByteArray EncodeAnsi(QStringView text);

// Strict UTF-8 check: shortest forms only, no surrogates (ED A0..BF), nothing above
// U+10FFFF, no truncated sequence at the end. An empty input is valid.
[[nodiscard]] bool IsValidUtf8(QByteArrayView bytes);

// UTF-8 to Unicode; an invalid sequence becomes U+FFFD and a leading byte-order mark is
// dropped.
[[nodiscard]] QString DecodeUtf8(QByteArrayView bytes);

// Decodes with the given encoding.
[[nodiscard]] QString DecodeText(QByteArrayView bytes, TextEncoding encoding);

// The encoding rule for text files: a leading UTF-8 byte-order mark means UTF-8; otherwise
// a file that is valid UTF-8 as a whole is UTF-8 (an export of a modern program keeps its
// umlauts); anything else is Windows-1252. `bytes` is the whole file, mark included.
[[nodiscard]] TextEncoding DetectEncoding(QByteArrayView bytes);

// True when `bytes` starts with EF BB BF.
[[nodiscard]] bool HasUtf8Bom(QByteArrayView bytes);

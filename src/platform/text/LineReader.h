#pragma once

#include "platform/text/TextEncoding.h"

#include <QByteArray>
#include <QString>

// Reads a text file line by line as raw bytes. The whole file is read at construction, so
// lines have no length limit and NUL bytes pass through.
//
// Line ends: LF or CR LF end a line and are not part of it; a CR not followed by LF is
// dropped; a last line without a line end is a line; an empty file has no lines. With
// `ctrlZEndsFile` the first byte 26 (Ctrl+Z) ends the file. A leading UTF-8 byte-order mark
// is removed from the first line and reported by hasBom().
//
// The encoding follows one rule for the whole file: a byte-order mark means UTF-8;
// otherwise a file that is valid UTF-8 as a whole (up to Ctrl+Z, when that ends it) is
// UTF-8; anything else is Windows-1252. decode() applies it to one line.
class LineReader
{
public:
    struct Options
    {
        bool ctrlZEndsFile = false;
    };

    // Throws PostelloError: ErrorKind::FileOpen (message names the file's native path) when
    // the file cannot be opened, ErrorKind::InOut when reading it fails.
    explicit LineReader(const QString &path, Options options);
    explicit LineReader(const QString &path) : LineReader(path, Options{}) {}

    // Reads the next line into `line` (without its line end); false at the end of the file.
    bool readLine(QByteArray &line);
    [[nodiscard]] bool atEnd() const { return m_pos >= m_data.size(); }

    [[nodiscard]] bool hasBom() const { return m_hasBom; }
    [[nodiscard]] TextEncoding encoding() const { return m_encoding; }
    // Decodes one line of this file by the file's encoding.
    [[nodiscard]] QString decode(QByteArrayView line) const { return DecodeText(line, m_encoding); }
    // Reads the next line and decodes it; false at the end of the file.
    bool readLine(QString &line);

private:
    QByteArray m_data;   // file contents after the mark, up to Ctrl+Z
    qsizetype m_pos = 0;
    bool m_hasBom = false;
    TextEncoding m_encoding = TextEncoding::Ansi;
};

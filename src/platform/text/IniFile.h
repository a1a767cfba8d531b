#pragma once

#include "platform/text/TextEncoding.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <utility>

// An INI file: "[section]" lines followed by "key=value" lines, ";" or "#" starting a
// comment. Section and key names compare without regard to ASCII case.
//
// The file is read once, at construction: a missing file is empty (every key reads as its
// default); the encoding follows the text-file rule (byte-order mark or valid UTF-8 as a
// whole: UTF-8, else Windows-1252). A line ends at LF, CR LF or a lone CR; NUL bytes are
// skipped, so nothing after one is lost; a line that opens a section without closing it is
// a comment, so the entries after it stay in the section before.
//
// Every write goes to the file at once and replaces it atomically (temporary file, then
// rename), so a crash never leaves half a file, and only when the new file reads back to
// every entry as it should. Other sections, other keys, their order and all comments are
// kept (blank lines follow SimpleIni's layout; line ends become LF). The file keeps its
// encoding and its byte-order mark, except that a Windows-1252 file that would not read
// back the same (a character the code page lacks) becomes UTF-8.
class IniFile
{
public:
    explicit IniFile(const QString &path);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    [[nodiscard]] const QString &path() const { return m_path; }
    [[nodiscard]] TextEncoding encoding() const { return m_encoding; }
    // False when the file exists but could not be read; writes then fail rather than
    // replace contents we never saw.
    [[nodiscard]] bool isReadable() const { return m_readable; }

    [[nodiscard]] bool hasKey(const QString &section, const QString &key) const;
    // The value, or `defaultValue` when the key is missing.
    [[nodiscard]] QString readString(const QString &section, const QString &key,
                                     const QString &defaultValue) const;
    // The value as a decimal whole number (optional sign, 32 bits), or `defaultValue` when
    // the key is missing or its text is not such a number.
    [[nodiscard]] int readInteger(const QString &section, const QString &key, int defaultValue) const;

    // Sets the key and rewrites the file. CR, LF and NUL in the value become spaces, so a
    // value can never start a line of its own. Throws PostelloError (ErrorKind::IniWrite,
    // "In <path> kann nicht geschrieben werden") when the file cannot be written, or when
    // the new file would not read back to every entry as it is now with the new value; the
    // file and this object then stay as they were.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    // Sets every key of `values` (key, value), in this order, and rewrites the file once:
    // afterwards it holds all of them or, after a failure (raised as writeString), none.
    void writeStrings(const QString &section, const QList<std::pair<QString, QString>> &values);

private:
    class Store;
    // What the file holds for the given UTF-8 text in that encoding, with the file's mark.
    [[nodiscard]] QByteArray fileBytes(const QByteArray &utf8Text, TextEncoding encoding) const;
    void reload(const QByteArray &utf8Text);
    // The whole file as UTF-8 text.
    [[nodiscard]] QByteArray text() const;

    QString m_path;
    std::unique_ptr<Store> m_store;
    QByteArray m_saved; // UTF-8 text of what the file holds, to undo a failed write
    TextEncoding m_encoding = TextEncoding::Utf8;
    bool m_hasBom = false;
    bool m_readable = true;
    QByteArray m_comments;       // comment lines SimpleIni would drop (see reload())
    bool m_commentsFirst = false; // a file without entries: its comments stay in front
};

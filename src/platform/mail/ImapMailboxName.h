#pragma once

#include <QByteArray>
#include <QString>

// Folder names on the wire: IMAP's modified UTF-7 (RFC 3501, 5.1.3), so "Entwürfe" travels
// as "Entw&APw-rfe".
namespace ImapMailboxName {
[[nodiscard]] QByteArray encode(const QString &name);
// A name that is no valid modified UTF-7 is taken as UTF-8, as some servers send it.
[[nodiscard]] QString decode(const QByteArray &wire);
} // namespace ImapMailboxName

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The SHA-256 of a file's bytes as 64 lower-case hex digits, read in blocks (a large
// attachment is never held whole); nullopt when the file cannot be opened or read.
[[nodiscard]] std::optional<QByteArray> Sha256OfFile(const QString &path);

#pragma once

#include "platform/system/PostelloError.h"

#include <QString>

#include <optional>

// The stored SMTP password is never plain text in the configuration file. On Windows it is
// protected with the user's DPAPI key ("dpapi:" + base64 of the blob); elsewhere it is
// encrypted with AES-256-GCM under a random 256-bit key of the user's own
// ("aes256gcm:" + base64 of nonce, cipher text and tag). The key lives in a file of the
// user's configuration folder (DefaultPasswordKeyFile() unless the program names another), created on first use with owner-only
// rights (file 0600, folder 0700).
inline const QString ProtectedPasswordPrefixAes = QStringLiteral("aes256gcm:");
inline const QString ProtectedPasswordPrefixDpapi = QStringLiteral("dpapi:");

// The protected form of `plain`; a new random nonce each time. Creates the key when there is
// none. Throws PostelloError (ErrorKind::PasswordProtection) when the key cannot be read or
// created or the encryption fails: a password is never stored plain as a fallback.
// `keyFile` is the key's path (empty: no key can be kept; unused on Windows).
[[nodiscard]] QString ProtectPassword(const QString &plain, const QString &keyFile);

// True when `stored` carries one of the prefixes above.
[[nodiscard]] bool IsProtectedPassword(const QString &stored);

// The plain password for a stored value. A value without a prefix is plain already and
// comes back unchanged. nullopt when a protected value cannot be turned back (another
// user's file, no key, damaged text, the other platform's form). Never creates a key.
[[nodiscard]] std::optional<QString> UnprotectPassword(const QString &stored, const QString &keyFile);

// Where the key lives by default: <generic configuration folder>/Postello/password.key
// (empty when the system names no such folder). Unused on Windows.
[[nodiscard]] QString DefaultPasswordKeyFile();

#pragma once

#include "platform/system/PostelloError.h"

// The kinds of failure the mail layer raises, under the names it has always used for them.
namespace MailError {
inline constexpr ErrorKind Address = ErrorKind::Address;
inline constexpr ErrorKind Recipient = ErrorKind::Recipient;
inline constexpr ErrorKind SmtpReply = ErrorKind::SmtpReply;
inline constexpr ErrorKind Socket = ErrorKind::Socket;
inline constexpr ErrorKind ConnectTimeout = ErrorKind::ConnectTimeout;
inline constexpr ErrorKind ReadTimeout = ErrorKind::ReadTimeout;
inline constexpr ErrorKind Tls = ErrorKind::Tls;
inline constexpr ErrorKind SaslNotSupported = ErrorKind::SaslNotSupported;
inline constexpr ErrorKind SaslNotReady = ErrorKind::SaslNotReady;
inline constexpr ErrorKind UnencryptedLogin = ErrorKind::UnencryptedLogin;
inline constexpr ErrorKind Protocol = ErrorKind::Protocol;
inline constexpr ErrorKind Stopped = ErrorKind::Stopped;
}

#pragma once

#include "platform/system/Secrets.h"

#include <QString>
#include <exception>
#include <string>

// The one error type the program raises. A failure carries a type name (what kind of
// failure, e.g. "EFOpenError" or "ESmtpReplyError"), our own sentence, and the peer's
// reply or the file's path kept apart in `detail`. Both texts are cleaned of the secrets the
// program holds (Secrets::clean): a peer's text that echoes a token or the password never
// reaches a message box, a log line or the send log. Turning it into a message box happens
// in one place (the main form's event dispatch).
class PostelloError : public std::exception
{
public:
    PostelloError(QString typeName, QString message, QString detail = {})
        : m_typeName(std::move(typeName)), m_message(Secrets::clean(std::move(message))),
          m_detail(Secrets::clean(std::move(detail))),
          m_what(m_message.toStdString())
    {}

    [[nodiscard]] const QString &typeName() const { return m_typeName; }
    [[nodiscard]] const QString &message() const { return m_message; }
    // The server's reply or the file's path, when there is one.
    [[nodiscard]] const QString &detail() const { return m_detail; }
    [[nodiscard]] const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_typeName;
    QString m_message;
    QString m_detail;
    std::string m_what;
};

// Common kinds, so callers and tests agree on the names.
namespace ErrorType {
inline const QString FileOpen = QStringLiteral("EFOpenError");      // a file cannot be opened or created
inline const QString InOut = QStringLiteral("EInOutError");         // a read or write failed
inline const QString Convert = QStringLiteral("EConvertError");     // text is not a number
inline const QString Range = QStringLiteral("ERangeError");         // a value outside its range
inline const QString IniWrite = QStringLiteral("EIniFileException"); // a configuration key cannot be written
inline const QString SendLog = QStringLiteral("ESendLogError");     // the send log cannot be opened, read or written
}

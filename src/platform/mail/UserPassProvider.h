#pragma once

#include "platform/system/Secrets.h"

#include <QString>

// The user name and password that the login methods read. The password is only handed to
// them; nothing else shows, writes or logs it, and while a provider holds it a peer's answer
// that echoes it is cleaned of it (HeldSecret).
class UserPassProvider
{
public:
    UserPassProvider(QString username, QString password)
        : m_username(std::move(username)), m_password(std::move(password))
    {}
    [[nodiscard]] const QString &username() const { return m_username; }
    [[nodiscard]] const QString &password() const { return m_password.value(); }

private:
    QString m_username;
    HeldSecret m_password;
};

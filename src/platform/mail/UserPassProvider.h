#pragma once

#include <QString>

// The user name and password that the login methods read. The password is only handed to
// them; nothing else shows, writes or logs it.
class UserPassProvider
{
public:
    UserPassProvider(QString username, QString password)
        : m_username(std::move(username)), m_password(std::move(password))
    {}
    [[nodiscard]] const QString &username() const { return m_username; }
    [[nodiscard]] const QString &password() const { return m_password; }

private:
    QString m_username;
    QString m_password;
};

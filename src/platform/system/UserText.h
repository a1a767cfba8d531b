#pragma once

#include <QString>

#include <utility>

// One text of a language table, UTF-8. It has no default value, so a table that leaves a
// field out does not compile: the German and the English table always hold the same texts.
class Text
{
public:
    consteval Text(const char *utf8) : m_utf8(utf8) {}

    [[nodiscard]] QString str() const { return QString::fromUtf8(m_utf8); }
    operator QString() const { return str(); }
    // The text with its %1, %2, ... filled in, as QString::arg does.
    template<typename... Args> [[nodiscard]] QString arg(Args &&...args) const
    {
        return str().arg(std::forward<Args>(args)...);
    }
    [[nodiscard]] const char *utf8() const { return m_utf8; }

private:
    const char *m_utf8;
};

#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <algorithm>

// The secrets the program holds at a moment (the SMTP password, the OAuth access and refresh
// tokens) and the one place that cleans a text of them. Every text that comes from a peer (a
// provider's error description, a server's reply) passes Secrets::clean before it is shown,
// logged or written: PostelloError cleans its message and detail, the send log each line it
// writes. A secret is known from the moment a HeldSecret takes it until the last holder lets
// it go, so an echo of it in any answer to the request that carried it is caught.
namespace Secrets {

// Stands in the cleaned text where a secret stood.
inline constexpr QLatin1StringView Mask{"***"};

// Texts shorter than this are no secrets worth hiding: masking them would garble ordinary
// words of a message while hiding next to nothing.
inline constexpr qsizetype MinimumLength = 4;

namespace detail {
struct Registry
{
    QMutex mutex;
    QHash<QString, int> held; // secret -> number of holders
};
inline Registry &registry()
{
    static Registry r;
    return r;
}
inline void hold(const QString &secret)
{
    if (secret.size() < MinimumLength)
        return;
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    ++r.held[secret];
}
inline void release(const QString &secret)
{
    if (secret.size() < MinimumLength)
        return;
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    const auto it = r.held.find(secret);
    if (it != r.held.end() && --*it <= 0)
        r.held.erase(it);
}
} // namespace detail

// `text` with every secret held now replaced by Mask; the longest first, so that a secret
// that contains another is masked whole.
[[nodiscard]] inline QString clean(QString text)
{
    detail::Registry &r = detail::registry();
    const QMutexLocker lock(&r.mutex);
    if (r.held.isEmpty() || text.size() < MinimumLength)
        return text;
    QList<QString> secrets = r.held.keys();
    std::sort(secrets.begin(), secrets.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &secret : secrets)
        text.replace(secret, Mask);
    return text;
}

} // namespace Secrets

// A secret the program holds: known to Secrets::clean as long as this object holds it.
class HeldSecret
{
public:
    HeldSecret() = default;
    explicit HeldSecret(QString secret) : m_secret(std::move(secret)) { Secrets::detail::hold(m_secret); }
    HeldSecret(const HeldSecret &other) : HeldSecret(other.m_secret) {}
    HeldSecret &operator=(const HeldSecret &other)
    {
        set(other.m_secret);
        return *this;
    }
    HeldSecret &operator=(const QString &secret)
    {
        set(secret);
        return *this;
    }
    ~HeldSecret() { Secrets::detail::release(m_secret); }

    [[nodiscard]] const QString &value() const { return m_secret; }

private:
    void set(const QString &secret)
    {
        if (secret == m_secret)
            return;
        Secrets::detail::hold(secret);
        Secrets::detail::release(m_secret);
        m_secret = secret;
    }

    QString m_secret;
};

#pragma once

#include <QList>
#include <QString>

// One mailbox: an address with an optional display name.
struct MailAddress
{
    QString name;
    QString address;

    [[nodiscard]] bool isEmpty() const { return address.isEmpty(); }
    // "Name <address>" or the bare address; names are quoted when they need it.
    [[nodiscard]] QString toString() const;
    bool operator==(const MailAddress &) const = default;

    // Reads one mailbox: "address", "Name <address>" or "\"Last, First\" <address>".
    // Raises PostelloError (EAddressError) when the text holds a control character
    // (CR, LF, ...) or an angle bracket inside the address, which could change an SMTP
    // command or add a header line.
    [[nodiscard]] static MailAddress parse(const QString &text);
    // Reads a comma-separated list of mailboxes; commas inside double quotes or angle
    // brackets do not separate. Empty items are skipped. Raises as parse().
    [[nodiscard]] static QList<MailAddress> parseList(const QString &text);
    // Raises EAddressError when the address could inject anything (see parse()).
    static void checkSafe(const QString &address);
};

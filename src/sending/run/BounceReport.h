#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One recipient of a delivery report.
struct BounceRecipient
{
    QString finalRecipient;    // the bare address, lower case
    QString originalRecipient; // the bare address the mail was sent to, when the report names it
    QString action;            // lower case: "failed", "delayed", "delivered", "relayed", "expanded"
    QString status;            // "5.1.1"; empty when the report gives none
    QString diagnostic;        // the Diagnostic-Code's text (the remote server's reply)

    // A permanent failure: "failed" with a 5.x.x status.
    [[nodiscard]] bool isPermanent() const { return action == QLatin1String("failed") && status.startsWith(u'5'); }
    // What the send log and the suppression list say of it: "5.1.1 550 5.1.1 User unknown".
    [[nodiscard]] QString reason() const;
};

// What a delivery report says: which mail it is about and what happened to each recipient.
struct BounceReport
{
    enum class Form { DeliveryStatus, NonStandard };
    Form form = Form::DeliveryStatus;
    QString originalMessageId; // the returned mail's Message-ID without angle brackets; empty: not returned
    QString reportingMta;
    QList<BounceRecipient> recipients;
};

// Reads delivery reports: RFC 3464 multipart/report (report-type=delivery-status, also as a
// part of another multipart, also message/global-delivery-status), and the common bounces that
// follow no standard (a "mailer-daemon" mail whose text names the failed address: the
// X-Failed-Recipients header, qmail's "<address>:" lines, exim's list after "failed:"). The mail
// is read once, in time linear in its size, within the bounds below; what exceeds them is left
// unread, never an error. Nothing for a mail that is no delivery report (a reply, an
// out-of-office answer, a read receipt).
class BounceReader
{
public:
    static constexpr qsizetype MostBytes = 32 * 1024 * 1024;
    static constexpr int MostParts = 500;
    static constexpr int MostDepth = 8;
    static constexpr int MostRecipients = 1000;

    [[nodiscard]] static std::optional<BounceReport> read(const QByteArray &mail);
    // Whether a mail's header alone looks like a delivery report's, so that only those are
    // fetched whole.
    [[nodiscard]] static bool mayBeReport(const QByteArray &header);
};

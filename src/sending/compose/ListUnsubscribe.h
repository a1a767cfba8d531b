#pragma once

#include "window/Language.h"

#include <QString>

struct Recipient;

// The List-Unsubscribe header of one mail (RFC 2369), and whether the one-click
// List-Unsubscribe-Post header (RFC 8058) goes with it.
struct UnsubscribeHeaders
{
    QString listUnsubscribe;
    bool oneClick = false;
};

// Why `url` cannot be the unsubscribe address, in the interface's language; empty when it
// can: an https address with at least one recipient field ({{E-Mail}}, ...), every field
// known, so that the click names the recipient.
[[nodiscard]] QString UnsubscribeUrlProblem(const QString &url, Language language);

// The headers for one recipient. Without `url`: a mailto: to `sender` with the subject
// "unsubscribe". With it: the address with the recipient's values put in, each
// percent-encoded so that no value changes the address's form, then the mailto:, and the
// one-click header.
[[nodiscard]] UnsubscribeHeaders UnsubscribeFor(const QString &url, const QString &sender, const Recipient &recipient,
                                                const QString &salutation);

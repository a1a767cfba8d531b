#pragma once

#include "platform/system/PostelloError.h"

#include <exception>
#include <optional>

// Whom a failed mail's refusal concerns.
enum class RefusalScope {
    Mail,      // this mail, or nothing the reply tells: the run stops at it
    Recipient, // this recipient alone (an address that no longer exists, a full mailbox):
               // a run that goes on past refused recipients goes on
    Account,   // the sender, the account or the connection: every further mail would be
               // refused too, so the run stops, whatever its options
};

// Sorts a transport's error. Account: an AccountRefused error (AccountRefusal made it), a
// refused login, a refused sign-in. Recipient: a permanent refusal whose enhanced status code
// is 5.1.x or 5.2.x (but for the sender's 5.1.7 and 5.1.8), or, without an enhanced code, a
// 550 or 553 reply to RCPT TO; a refusal of MAIL FROM or of the login never is. Anything
// else: Mail.
[[nodiscard]] RefusalScope ScopeOfRefusal(const std::exception &error);

// A server's refusal that concerns the sender, the account or the connection, retold as an
// AccountRefused error whose sentence says what the provider means and what to do (the
// server's reply follows it verbatim); nullopt for any other error. By the enhanced status
// code and the reply code: 535, 5.7.3, 5.7.8 and 5.7.57 a refused login; 5.7.30 and 5.7.139
// a password login switched off; 5.7.26 and 5.7.515 a sender's domain without
// authentication; 5.7.60 a sender the account may not send as; 5.1.8 a blocked account;
// 5.7.708 and 5.7.233 limits of the organisation; 421 without an enhanced code or with 4.7.x
// too many mails too fast; 5.4.5 and a used-up submission quota the day's limit. `signedIn`:
// the login was a sign-in with OAuth 2.0, whose refusal is not a password to check.
[[nodiscard]] std::optional<PostelloError> AccountRefusal(const PostelloError &error, bool signedIn = false);

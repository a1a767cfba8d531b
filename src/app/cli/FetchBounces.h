#pragma once

class ConsoleWindow;
struct ConfigState;
struct SendOptions;

// postello-send --fetch-bounces: loads the settings (of --config), reads the delivery reports
// in the sender's inbox over IMAP (the server from the settings' ImapServer, ImapPort and
// ImapSecurity keys, else the provider's from the SMTP server's name; the same login: the
// password, or the OAuth sign-in's token), links them to the rows of the send log, marks the
// permanent failures "bounced" there and,
// with --suppress-bounces, puts their addresses on the suppression list (with the day and the
// reason). Every finding gives a line on the console. Returns one of SendExit: Sent when the
// mailbox was read, MailFailed when it could not be, BadInput for missing settings.
[[nodiscard]] int runFetchBounces(const SendOptions &options, ConsoleWindow &ui, ConfigState &st);

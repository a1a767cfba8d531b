#pragma once

#include "config/SmtpSettings.h"
#include "sending/compose/Mailing.h"
#include "window/Language.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// What the command line of postello-send asks for. Each field stands for one control or
// setting of the window; unset optional fields leave the window's own state.
struct SendOptions
{
    QString addresses;          // address file, answered to OpenDialog1
    QString text;               // mail-text file, answered to OpenDialog3
    QString subject;            // edtSubject
    QString attachment;         // FName; empty: none
    int form = 0;               // AnredeWahl item
    bool title = false;         // chkTitel
    bool english = false;       // GoBritish before the import
    int priority = 2;           // cboPriority item ("Normal")
    bool receipt = false;       // chkReturnReceipt
    std::optional<int> first;   // VonEd; default: the import's first row
    std::optional<int> last;    // BisED; default: the import's last row
    int pause = 0;              // Pause, in seconds
    std::optional<Mailer> mailer; // default: the configuration's
    QString config;             // INI file; empty: the program's own Postello.ini
    QString dryRunDir;          // empty: a real run
    bool check = false;         // only check the sender and the rows' addresses
    std::optional<int> preview; // print this row's mail as .eml on standard output, send nothing
    bool resume = false;        // leave out the rows the send log shows sent before
    bool resend = false;        // send to them again
    // --sign-in: sign in with OAuth 2.0 and store the sign-in; nothing is sent.
    bool signIn = false;
    std::optional<int> oauthProvider; // 0 Microsoft 365, 1 Google, 2 custom; default: the settings'
    QString clientId;           // the user's app registration; empty: the settings'
    QString clientSecret;       // its secret; "-": read from standard input; empty: the settings'
    QString user;               // the mail account; empty: the settings'
    bool browser = false;       // the browser sign-in on this machine instead of the device code
    // --mailing: the mailing file the values not given on the command line came from, and its
    // mail text, which stands in for --text when that is not given.
    QString mailing;
    QStringList textLines;
    // ... the whole mailing read from it: its id, formatted text and keys of newer programs
    // go on with the mailing that runs or is saved.
    std::optional<Mailing> base;
    // --save-mailing: write the mailing of the options into this file and send nothing.
    QString saveMailing;
    bool keepGoing = false;     // chkKeepGoing: go on past refused recipients
    bool keepDuplicates = false; // duplicate rows of the list stay (else they are left out)
    QString suppress;           // the suppression list; empty: the window's, beside the send log
    std::optional<int> perMinute; // mails a minute (0: none); default: the settings' or the provider's
    std::optional<int> perDay;    // recipients a day (0: none); default: the settings' or the provider's
    std::optional<int> maxRefusals; // with keepGoing: stop after this many refusals in a row (0: never)
    std::optional<QString> unsubscribe; // List-Unsubscribe: empty a mailto: to the sender, else the https address
    // Several attachments, copies, the size limit and the test mail.
    QStringList moreAttachments; // --attach given more than once: the files after the first
    QString cc;                 // addresses or {{fields}} for every mail, comma-separated
    QString bcc;
    QString replyTo;            // in place of the settings' reply-to address
    std::optional<qint64> sizeLimit; // bytes; 0: no limit; default: 20 MB
    std::optional<int> testMail; // send this row's mail to the sender's own address only
    QStringList columns;        // --column MEANING=COLUMN choices for an address list with headings
    QString sheet;              // the sheet of a workbook to read; empty: the first
    // --fetch-bounces: read the delivery reports and mark the rows; nothing is sent.
    bool fetchBounces = false;
    bool suppressBounces = false; // ... and put their addresses on the suppression list
    QDate since;                  // ... from this day on; invalid: the last 30 days
    // --start, --hours and --continue over the schedule of --mailing.
    MailingSchedule schedule;
    // --relay: one connection for many mails, with at most this many on one (default: the
    // settings' MailsProVerbindung, else 100).
    bool relay = false;
    std::optional<int> mailsPerConnection;
    // --schedule: hand the mailing of --mailing to a systemd user timer and send nothing now.
    bool userTimer = false;
    // --sent-copy / --no-sent-copy: a copy of each mail in the mailbox's "Sent", or none;
    // default: the settings'.
    std::optional<bool> sentCopy;
};

// The result of reading the command line: options, a request for help, or the reason the
// line is wrong (one sentence, naming the option).
struct SendOptionsResult
{
    enum class Kind { Run, Help, Error };
    Kind kind = Kind::Error;
    SendOptions options;
    QString text; // the help text for Help, the reason for Error
};

// The language postello-send speaks: English when the arguments hold --english, German
// otherwise (the window, too, starts in German).
[[nodiscard]] Language commandLineLanguage(const QStringList &arguments);

// Reads the arguments (without the program name): the sign-in, or a mailing with its files,
// numbers and choices, then the options that do not go together. The reasons speak the
// language of commandLineLanguage. Checks the form of every value; whether the files can be
// read is left to the run. The help text names `sendLogFile`.
[[nodiscard]] SendOptionsResult parseSendOptions(const QStringList &arguments, const QString &sendLogFile = {});

#include "app/cli/SendOptions.h"

#include "app/Mailing.h"
#include "platform/text/WholeNumber.h"
#include "sending/run/ListUnsubscribe.h"
#include "sending/compose/MailExtras.h"
#include "window/ErrorSentence.h"
#include "window/Texts.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <iterator>
#include <limits>

namespace {

struct OptionSpec
{
    const char *name;
    const char *valueName; // nullptr: a switch
    const char *description;
};

// One table for the parser and the help text, so the two cannot drift apart.
constexpr OptionSpec Specs[] = {
    {"addresses", "FILE", "Address file to import (required), comma- or semicolon-separated, as the window's "
                          "\"Import addresses\" reads it. Refused addresses are listed on standard error."},
    {"text", "FILE", "Mail text (required); every recipient gets it below the salutation. A file named *.md is "
                     "Markdown and *.html or *.htm HTML: the mail then goes out formatted (an HTML part with its "
                     "pictures, beside a plain-text part made from it); any other file is plain text. It may hold "
                     "recipient fields (see below), whose values are never read as markup."},
    {"subject", "TEXT", "Subject of every mail (required, not empty). It may hold recipient fields."},
    {"attach", "FILE", "A file attached to every mail; give --attach once per file. With recipient fields in the "
                       "path (e.g. Rechnungen/{{Name}}-{{Nr}}.pdf) every recipient gets a file of their own; the files "
                       "of all rows are checked before the first mail, and when one is missing, or a mail would be "
                       "larger than --max-size, nothing is sent."},
    {"max-size", "MB", "The largest a mail may be after encoding, in MB (default 20; 0: no limit)."},
    {"cc", "ADDRESSES", "Copies of every mail to these addresses (comma-separated). An entry {{Name}} is a field "
                        "or a column of the list: every recipient's copy goes to the address in that column."},
    {"bcc", "ADDRESSES", "Blind copies, as --cc: they get the mail but stand in no header."},
    {"reply-to", "ADDRESS", "Replies go to this address (or the address of a {{field}}) instead of the reply-to "
                            "address of the settings."},
    {"test-mail", "ROW", "Send only the mail of row ROW, to the sender's own address, with \"[Test]\" before the "
                         "subject, through the chosen mailer. It is not written to the send log."},
    {"form", "0-3", "Form of address: 0 none (default), 1 \"Sehr geehrte(r) Herr/Frau Name,\" / \"Dear Mr./Mrs. "
                    "Name,\", 2 \"Hallo Vorname,\" / \"Hello first name,\", 3 \"Hallo Vorname Name,\" / \"Dear first "
                    "name last name,\"."},
    {"title", nullptr, "Put the recipient's title into the formal German salutation (form 1)."},
    {"english", nullptr, "English salutations and salutation codes (Mr., Mrs., M/W) instead of German ones."},
    {"priority", "0-4", "Priority: 0 highest, 1 high, 2 normal (default), 3 low, 4 lowest."},
    {"receipt", nullptr, "Ask for a read receipt, sent to the sender address."},
    {"first", "N", "First row of the list to send to (default 1). Rows are numbered as imported, from 1."},
    {"last", "N", "Last row to send to (default: the last imported row)."},
    {"pause", "SECONDS", "Pause between two mails, as in the window's Pause field (default 0). Every mail is "
                         "followed by a fixed 2 s; a pause above 3 adds the seconds beyond 3."},
    {"mailer", "smtp|system", "smtp: the program's own SMTP client with the server of the settings file; system: "
                              "the system's mail program. Default: the mailer saved in the settings file."},
    {"config", "INI", "Settings file (default: the window's Postello.ini, beside the executable or, for an "
                      "installed copy, in ~/.config/Postello/), the same file and format the window reads and "
                      "writes."},
    {"dry-run", "DIR", "Send nothing: write each composed mail as DIR/NNNNN.eml (NNNNN the row number), byte for "
                       "byte as the SMTP client would send it. Takes no time for the waits. Writes no send log."},
    {"check", nullptr, "Send and write nothing: check the sender address of the settings and the e-mail field of "
                       "every row of the range, and list each row whose mail would fail for its address. Exit status "
                       "0 when none would, 1 when a row would, 2 when the sender address is not usable."},
    {"preview", "ROW", "Send nothing: print the mail of row ROW on standard output as an .eml file, as the "
                       "program's own SMTP client would send it."},
    {"resume", nullptr, "When the send log shows rows of the range sent before with the same mail (subject, text, "
                        "attachment) and address file, leave them out, and also the rows whose mail may have gone "
                        "out (no answer came) and the rows that got another mail to this address file within the "
                        "last 24 hours. Without --resume or --resend such a run is refused with status 2."},
    {"resend", nullptr, "Send to every row of the range, also to the rows the send log shows sent before."},
    {"mailing", "FILE", "Take the address file, subject, mail text, attachment, form, title, priority, receipt, "
                        "range and pause from a mailing saved in the window (\"Versand speichern\" / \"Save "
                        "mailing\"); each option given besides it overrides the mailing's value."},
    {"sign-in", nullptr, "Send nothing: sign in with OAuth 2.0 for the provider of the settings file and store the "
                         "sign-in there (protected like the password; the login type becomes OAuth 2.0). Where the "
                         "provider has a device sign-in (Microsoft 365, a custom provider with a device endpoint), "
                         "prints an address and a code to enter in a browser on any device and waits for the "
                         "approval; otherwise (Google) prints the address to open in a browser on this machine and "
                         "waits for the provider to return to 127.0.0.1."},
    {"provider", "microsoft|google|custom", "With --sign-in: the provider (Microsoft 365, Google, or the custom "
                                            "endpoints of the settings file). Default: the settings'."},
    {"client-id", "ID", "With --sign-in: the client ID of your own app registration with the provider."},
    {"client-secret", "SECRET|-", "With --sign-in: the client secret of the app registration, for providers that "
                                  "want one (Google's \"Desktop app\" clients). Sent only to the token endpoint and "
                                  "stored protected like the password. \"-\" reads it from the first line of "
                                  "standard input, which keeps it out of the list of running processes."},
    {"user", "ADDRESS", "With --sign-in: the mail account to sign in with (the login user name)."},
    {"browser", nullptr, "With --sign-in: sign in with a browser on this machine instead (prints the address to "
                         "open; the provider returns to 127.0.0.1)."},
    {"keep-going", nullptr, "Go on past refused recipients: a mail refused for good for its recipient alone (an "
                            "address that no longer exists, a full mailbox: 5.1.x or 5.2.x, or 550/553 to RCPT TO) "
                            "fails its row, which is listed, and the run goes on. A refusal of the sender, the "
                            "account or the connection still stops it. Exit status 1 when a recipient was refused."},
    {"suppress", "FILE", "Suppression list: a text file of addresses never sent to, one a line (case does not "
                         "matter; lines starting with # are comments). Their rows are left out and logged as "
                         "skipped. Default: the window's list Sperrliste.txt beside the send log."},
    {"per-minute", "N", "At most N mails a minute: the run waits before a mail that would be more (0: no limit). "
                        "Default: the settings file's MailsProMinute, else the provider's (Microsoft 365: 30)."},
    {"per-day", "N", "At most N recipients a day, counting every run of the day in the send log (0: no limit). "
                     "Once reached, the run stops with exit status 3 and names the row and the time to go on "
                     "from; the same command with --resume goes on. Default: the settings file's EmpfaengerProTag, "
                     "else the provider's (Microsoft 365: 10000; Google: 2000, a gmail.com sender 500)."},
    {"unsubscribe", nullptr, "Add a List-Unsubscribe header: without a value a mailto: to the sender with the subject "
                             "\"unsubscribe\"; with an https address holding a recipient field (--unsubscribe "
                             "'https://example.org/ab?m={{E-Mail}}') that address, filled in and percent-encoded for "
                             "each recipient, before the mailto:, and List-Unsubscribe-Post: "
                             "List-Unsubscribe=One-Click (RFC 8058)."},
    {"column", "MEANING=COLUMN", "For an address list with headings: read COLUMN (a heading or a number from 1) "
                                 "as MEANING: E-Mail, Vorname, Nachname, Anzeigename, Titel, Anrede, Feld (a further "
                                 "field) or - (not used); may be given for several columns. What each column gives is "
                                 "printed before the rows; without an address column the run stops with status 2."},
    {"sheet", "NAME", "For an Excel (.xlsx) or LibreOffice (.ods) address list: read the sheet NAME (case does not "
                      "matter). Default: the first sheet."},
};

constexpr const char *Synopsis =
    "Usage: postello-send --addresses FILE --text FILE --subject TEXT [--attach FILE ...] [--form 0-3] [--title]\n"
    "                     [--english] [--priority 0-4] [--receipt] [--first N] [--last N] [--pause SECONDS]\n"
    "                     [--mailer smtp|system] [--config INI] [--dry-run DIR | --check | --preview ROW]\n"
    "                     [--resume | --resend] [--mailing FILE] [--keep-going] [--suppress FILE]\n"
    "                     [--per-minute N] [--per-day N] [--unsubscribe [URL]] [--cc ADDRESSES]\n"
    "                     [--bcc ADDRESSES] [--reply-to ADDRESS] [--max-size MB] [--test-mail ROW]\n"
    "       postello-send --sign-in [--provider microsoft|google|custom] [--client-id ID]\n"
    "                     [--client-secret SECRET|-] [--user ADDRESS] [--browser] [--config INI]\n";

constexpr const char *Intro =
    "Sends one personalised mail to each recipient of an address list, exactly as the Postello window does:\n"
    "the same import, salutations, composition and send run, with its waits and its stop at the first failed mail.\n";

constexpr const char *Epilogue =
    "Recipient fields in the subject, the text and the attachment path are filled in for each recipient:\n"
    "  {{Vorname}} {{Name}} {{Titel}} {{Anrede}} {{E-Mail}} {{Anzeigename}} {{Nr}}, or in English\n"
    "  {{FirstName}} {{LastName}} {{Title}} {{Salutation}} {{Email}} {{DisplayName}} {{Row}}.\n"
    "Case does not matter and blanks inside the braces are allowed; {{Anrede}} is the salutation line of\n"
    "--form. An unknown name or a {{ without }} stops before the first mail.\n"
    "\n"
    "Progress goes to standard error, one line per mail; the reason of a failed mail goes to standard output\n"
    "as one line \"Type: message\". Ctrl+C stops the run between two mails, like the Stop button; a second\n"
    "Ctrl+C ends the program at once.\n"
    "\n"
    "A mail refused for a while (a 4xx reply, or a connection lost before the end of its data) is tried\n"
    "again after 30 s, 2 min and 5 min; a 5xx reply ends the run at once.\n"
    "\n"
    "Send log: every try of every mail of a real run, the window's and this program's alike, is written\n"
    "to a CSV file that a spreadsheet opens: run, time, address file and the SHA-256 of its bytes, SHA-256\n"
    "of subject, text and attachment, row, address, outcome (attempt, sent, failed, unknown, skipped),\n"
    "the server's reply, try. An attempt without an outcome reads as unknown: that mail may have gone out.\n"
    "It lies in the user's data folder:\n"
    "  %1\n"
    "\n"
    "Exit status:\n"
    "  0    every mail of the range was sent or left out as sent before (or written, with --dry-run;\n"
    "       would go, with --check)\n"
    "  1    a mail failed or got no answer; the message names the row to resume from (with --check: a row\n"
    "       would fail for its address; with --keep-going: a recipient was refused)\n"
    "  2    bad arguments, unreadable files, no recipient to send to, a sender address that is not one\n"
    "       valid address, an unknown or unclosed field, a missing personal attachment, an unwritable send\n"
    "       log, or rows sent before without --resume or --resend (nothing was sent)\n"
    "  3    the daily limit was reached (--per-day); the message names the row and the time to go on from\n"
    "  130  stopped with Ctrl+C; the message names the row to resume from\n";

QString helpText(const QString &sendLogFile)
{
    QString out = QString::fromUtf8(Synopsis) + QLatin1Char('\n') + QString::fromUtf8(Intro)
        + QStringLiteral("\nOptions:\n");
    for (const OptionSpec &spec : Specs) {
        QString head = QStringLiteral("  --") + QString::fromLatin1(spec.name);
        if (spec.valueName)
            head += QLatin1Char(' ') + QString::fromLatin1(spec.valueName);
        out += head + QLatin1Char('\n');
        // Wrapped at about 100 columns under the option.
        QString line = QStringLiteral("      ");
        for (const QString &word : QString::fromUtf8(spec.description).split(QLatin1Char(' '))) {
            if (line.size() + word.size() > 100 && line.size() > 6) {
                out += line + QLatin1Char('\n');
                line = QStringLiteral("      ");
            }
            if (line.size() > 6)
                line += QLatin1Char(' ');
            line += word;
        }
        out += line + QLatin1Char('\n');
    }
    out += QStringLiteral("  --help\n      Show this text.\n\n")
           + QString::fromUtf8(Epilogue).arg(sendLogFile.isEmpty() ? QStringLiteral("Postello/Versandprotokoll.csv")
                                                                   : QDir::toNativeSeparators(sendLogFile));
    return out;
}

SendOptionsResult failure(const QString &reason)
{
    SendOptionsResult r;
    r.kind = SendOptionsResult::Kind::Error;
    r.text = reason;
    return r;
}

SendOptionsResult runWith(const SendOptions &o)
{
    SendOptionsResult r;
    r.kind = SendOptionsResult::Kind::Run;
    r.options = o;
    return r;
}

// A whole number within [low, high]; nullopt when the text is anything else.
std::optional<int> numberIn(const QString &text, int low, int high)
{
    const std::optional<int> n = ParseWholeNumber(text);
    if (!n || *n < low || *n > high)
        return std::nullopt;
    return n;
}

// The parsed command line, read by option name.
class ParsedLine
{
public:
    explicit ParsedLine(const QCommandLineParser &parser) : m_parser(parser) {}
    [[nodiscard]] bool isSet(const char *name) const { return m_parser.isSet(QString::fromLatin1(name)); }
    [[nodiscard]] QString value(const char *name) const { return m_parser.value(QString::fromLatin1(name)); }
    [[nodiscard]] QStringList values(const char *name) const { return m_parser.values(QString::fromLatin1(name)); }

private:
    const QCommandLineParser &m_parser;
};

// --sign-in and its own options; nothing else goes with it.
SendOptionsResult parseSignIn(const ParsedLine &line, const Texts &texts)
{
    const OptionTexts &says = texts.options;
    for (const OptionSpec &spec : Specs) {
        static const QStringList allowed = {QStringLiteral("sign-in"),   QStringLiteral("provider"),
                                            QStringLiteral("client-id"), QStringLiteral("client-secret"),
                                            QStringLiteral("user"),      QStringLiteral("browser"),
                                            QStringLiteral("config"),    QStringLiteral("english")};
        if (line.isSet(spec.name) && !allowed.contains(QString::fromLatin1(spec.name)))
            return failure(says.signInAlone.arg(QString::fromLatin1(spec.name)));
    }
    SendOptions o;
    o.signIn = true;
    if (line.isSet("provider")) {
        static const QStringList providers = {QStringLiteral("microsoft"), QStringLiteral("google"),
                                              QStringLiteral("custom")};
        const qsizetype index = providers.indexOf(line.value("provider").toLower());
        if (index < 0)
            return failure(says.providerValues);
        o.oauthProvider = static_cast<int>(index);
    }
    o.clientId = line.value("client-id");
    if (line.isSet("client-secret")) {
        o.clientSecret = line.value("client-secret");
        if (o.clientSecret.isEmpty())
            return failure(texts.clientSecretEmpty);
    }
    o.user = line.value("user");
    o.browser = line.isSet("browser");
    o.config = line.value("config");
    o.english = line.isSet("english");
    return runWith(o);
}

// The files and the subject of a mailing, from the options or else from the mailing file of
// --mailing (`base`); an empty text when they are given.
QString readMailing(const ParsedLine &line, const OptionTexts &says, SendOptions &o, const Mailing *base)
{
    for (const char *signInOnly : {"provider", "client-id", "client-secret", "user", "browser"}) {
        if (line.isSet(signInOnly))
            return says.signInOnly.arg(QString::fromLatin1(signInOnly));
    }
    for (const char *required : {"addresses", "text", "subject"}) {
        if (!base && !line.isSet(required))
            return says.required.arg(QString::fromLatin1(required));
    }
    o.addresses = line.isSet("addresses") || !base ? line.value("addresses") : base->addressFile;
    o.text = line.value("text");
    if (!line.isSet("text") && base)
        o.textLines = base->text;
    o.subject = line.isSet("subject") || !base ? line.value("subject") : base->subject;
    if (o.addresses.isEmpty() || (o.text.isEmpty() && o.textLines.isEmpty()))
        return says.needFiles;
    if (o.subject.isEmpty())
        return says.emptySubject;
    if (line.isSet("attach")) {
        const QStringList files = line.values("attach");
        for (const QString &file : files) {
            if (file.isEmpty())
                return says.attachNeedsFile;
        }
        o.attachment = files.constFirst();
        o.moreAttachments = files.mid(1);
    } else if (base) {
        o.attachment = base->attachment;
    }
    o.columns = line.values("column");
    o.sheet = line.value("sheet");
    return {};
}

// The value of a number option that is not given, from the mailing file (none when it holds
// no valid one).
std::optional<int> mailingNumber(const Mailing *base, const char *name, int low, int high)
{
    if (!base)
        return std::nullopt;
    const QString name_ = QString::fromLatin1(name);
    const QString text = name_ == QLatin1String("form")       ? QString::number(base->form)
                         : name_ == QLatin1String("priority") ? QString::number(base->priority)
                         : name_ == QLatin1String("first")    ? base->first
                         : name_ == QLatin1String("last")     ? base->last
                         : name_ == QLatin1String("pause")    ? base->pause
                                                              : QString();
    return numberIn(text, low, high);
}

// The numbers, switches and choices of a mailing; an empty text when each has a valid value.
QString readSendOptions(const ParsedLine &line, const OptionTexts &says, SendOptions &o, const Mailing *base)
{
    constexpr int Most = std::numeric_limits<int>::max();
    const struct
    {
        const char *name;
        int low, high;
        int expected; // index into says.expected
    } numbers[] = {{"form", 0, 3, 0},    {"priority", 0, 4, 1}, {"first", 1, Most, 2},
                   {"last", 1, Most, 2}, {"pause", 0, Most, 3}, {"preview", 1, Most, 2}};
    std::optional<int> read[std::size(numbers)];
    for (size_t i = 0; i < std::size(numbers); ++i) {
        if (!line.isSet(numbers[i].name)) {
            read[i] = mailingNumber(base, numbers[i].name, numbers[i].low, numbers[i].high);
            continue;
        }
        read[i] = numberIn(line.value(numbers[i].name), numbers[i].low, numbers[i].high);
        if (!read[i])
            return says.wantsValue.arg(QString::fromLatin1(numbers[i].name), says.expected[numbers[i].expected].str(),
                                       line.value(numbers[i].name));
    }
    o.form = read[0].value_or(0);
    o.priority = read[1].value_or(2);
    o.first = read[2];
    o.last = read[3];
    o.pause = read[4].value_or(0);
    o.preview = read[5];
    o.title = line.isSet("title") || (base && base->title);
    o.english = line.isSet("english");
    o.receipt = line.isSet("receipt") || (base && base->receipt);
    o.resume = line.isSet("resume");
    o.resend = line.isSet("resend");
    o.check = line.isSet("check");
    o.keepGoing = line.isSet("keep-going");
    if (line.isSet("mailer")) {
        const QString m = line.value("mailer");
        if (m == QLatin1String("smtp"))
            o.mailer = Mailer::Smtp;
        else if (m == QLatin1String("system"))
            o.mailer = Mailer::SystemMail;
        else
            return says.mailerValues.arg(m);
    }
    if (line.isSet("config")) {
        o.config = line.value("config");
        if (o.config.isEmpty())
            return says.configNeedsFile;
    }
    if (line.isSet("dry-run")) {
        o.dryRunDir = line.value("dry-run");
        if (o.dryRunDir.isEmpty())
            return says.dryRunNeedsFolder;
    }
    return {};
}

// The copies, the size limit and the test mail; an empty text when each has a valid value.
QString readMailExtras(const ParsedLine &line, const Texts &texts, SendOptions &o)
{
    const ComposeTexts &says = texts.compose;
    QString *into[] = {&o.cc, &o.bcc, &o.replyTo};
    const char *names[] = {"cc", "bcc", "reply-to"};
    for (int i = 0; i < 3; ++i) {
        if (!line.isSet(names[i]))
            continue;
        *into[i] = line.values(names[i]).join(QStringLiteral(", "));
        if (copyEntries(*into[i]).isEmpty())
            return says.copyOptionEmpty.arg(QString::fromLatin1(names[i]));
    }
    if (line.isSet("max-size")) {
        bool ok = false;
        const double mb = line.value("max-size").toDouble(&ok);
        if (!ok || mb < 0 || mb > 1e6)
            return says.sizeLimitValue.arg(line.value("max-size"));
        o.sizeLimit = qint64(mb * 1024 * 1024);
    }
    if (line.isSet("test-mail")) {
        const std::optional<int> row = numberIn(line.value("test-mail"), 1, std::numeric_limits<int>::max());
        if (!row)
            return texts.options.wantsValue.arg(QStringLiteral("test-mail"), texts.options.expected[2].str(),
                                                line.value("test-mail"));
        o.testMail = row;
        for (const char *other : {"dry-run", "check", "preview", "resume", "resend"}) {
            if (line.isSet(other))
                return says.testMailAlone.arg(QString::fromLatin1(other));
        }
    }
    return {};
}

// Options that are each valid but do not go together; an empty text when none clash.
QString checkCombinations(const SendOptions &o, const Texts &texts)
{
    const OptionTexts &says = texts.options;
    if (o.first && o.last && *o.last < *o.first)
        return texts.command.lastBeforeFirst.arg(*o.last).arg(*o.first);
    if (o.resume && o.resend)
        return says.resumeOrResend;
    // The dry run shows what the program's own client sends; the system's mail program
    // would really send.
    if (!o.dryRunDir.isEmpty() && o.mailer == Mailer::SystemMail)
        return says.dryRunNotSystem;
    if (o.check && !o.dryRunDir.isEmpty())
        return says.checkNotDryRun;
    if (o.check && o.preview)
        return says.checkNotPreview;
    if (o.preview && !o.dryRunDir.isEmpty())
        return says.previewNotDryRun;
    return {};
}

} // namespace

Language commandLineLanguage(const QStringList &arguments)
{
    return arguments.contains(QStringLiteral("--english")) ? Language::English : Language::German;
}

SendOptionsResult parseSendOptions(const QStringList &arguments, const QString &sendLogFile)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    for (const OptionSpec &spec : Specs) {
        QCommandLineOption option(QString::fromLatin1(spec.name), QString::fromUtf8(spec.description));
        if (spec.valueName)
            option.setValueName(QString::fromLatin1(spec.valueName));
        parser.addOption(option);
    }
    parser.addOption(QCommandLineOption({QStringLiteral("help"), QStringLiteral("h")}, QStringLiteral("Show help.")));

    // --unsubscribe takes an address or none, which the parser cannot tell: the value is
    // taken here, "--unsubscribe=URL" or a following argument that is no option.
    QStringList rest;
    std::optional<QString> unsubscribe;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--unsubscribe")) {
            const bool valueFollows = i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1Char('-'));
            unsubscribe = valueFollows ? arguments[++i] : QString();
        } else if (argument.startsWith(QLatin1String("--unsubscribe="))) {
            unsubscribe = argument.mid(int(std::strlen("--unsubscribe=")));
        } else {
            rest.append(argument);
        }
    }
    // QCommandLineParser expects the program name first.
    if (!parser.parse(QStringList{QStringLiteral("postello-send")} + rest))
        return failure(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        SendOptionsResult r;
        r.kind = SendOptionsResult::Kind::Help;
        r.text = helpText(sendLogFile);
        return r;
    }
    const Texts &texts = textsFor(commandLineLanguage(arguments));
    if (!parser.positionalArguments().isEmpty())
        return failure(texts.options.unexpectedArgument.arg(parser.positionalArguments().constFirst()));

    const ParsedLine line(parser);
    if (line.isSet("sign-in"))
        return parseSignIn(line, texts);
    SendOptions o;
    std::optional<Mailing> base;
    if (line.isSet("mailing")) {
        const Language language = commandLineLanguage(arguments);
        try {
            base = readMailingFile(QFileInfo(line.value("mailing")).absoluteFilePath(), language).mailing;
        } catch (const std::exception &e) {
            return failure(ErrorSentence(e, language));
        }
        o.mailing = line.value("mailing");
    }
    const Mailing *mailing = base ? &*base : nullptr;
    for (const QString &reason :
         {readMailing(line, texts.options, o, mailing), readSendOptions(line, texts.options, o, mailing),
          readMailExtras(line, texts, o)}) {
        if (!reason.isEmpty())
            return failure(reason);
    }
    if (unsubscribe && !line.isSet("sign-in")) {
        if (!unsubscribe->isEmpty()) {
            if (const QString problem = UnsubscribeUrlProblem(*unsubscribe, commandLineLanguage(arguments));
                !problem.isEmpty())
                return failure(problem);
        }
        o.unsubscribe = unsubscribe;
    }
    if (line.isSet("suppress")) {
        o.suppress = line.value("suppress");
        if (o.suppress.isEmpty())
            return failure(texts.rules.suppressNeedsFile);
    }
    for (auto [name, limit] : {std::pair{"per-minute", &o.perMinute}, std::pair{"per-day", &o.perDay}}) {
        if (!line.isSet(name))
            continue;
        *limit = numberIn(line.value(name), 0, std::numeric_limits<int>::max());
        if (!*limit)
            return failure(texts.rules.wantsCount.arg(QString::fromLatin1(name), line.value(name)));
    }
    if (const QString clash = checkCombinations(o, texts); !clash.isEmpty())
        return failure(clash);
    return runWith(o);
}

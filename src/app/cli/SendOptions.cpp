#include "app/cli/SendOptions.h"

#include "platform/text/WholeNumber.h"
#include "window/Texts.h"

#include <QCommandLineParser>
#include <QDir>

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
    {"text", "FILE", "Mail text (required), a plain text file; every recipient gets it below the salutation. "
                     "It may hold recipient fields (see below)."},
    {"subject", "TEXT", "Subject of every mail (required, not empty). It may hold recipient fields."},
    {"attach", "FILE", "One file attached to every mail. With recipient fields in the path (e.g. "
                       "Rechnungen/{{Name}}-{{Nr}}.pdf) every recipient gets a file of their own; the files of all "
                       "rows are checked before the first mail, and when one is missing nothing is sent."},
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
                        "out (no answer came). Without --resume or --resend such a run is refused with status 2."},
    {"resend", nullptr, "Send to every row of the range, also to the rows the send log shows sent before."},
    {"sign-in", nullptr, "Send nothing: sign in with OAuth 2.0 for the provider of the settings file and store the "
                         "sign-in there (protected like the password; the login type becomes OAuth 2.0). Prints an "
                         "address and a code to enter in a browser on any device, and waits for the approval."},
    {"provider", "microsoft|google|custom", "With --sign-in: the provider (Microsoft 365, Google, or the custom "
                                            "endpoints of the settings file). Default: the settings'."},
    {"client-id", "ID", "With --sign-in: the client ID of your own app registration with the provider."},
    {"user", "ADDRESS", "With --sign-in: the mail account to sign in with (the login user name)."},
    {"browser", nullptr, "With --sign-in: sign in with a browser on this machine instead (prints the address to "
                         "open; the provider returns to 127.0.0.1)."},
};

constexpr const char *Synopsis =
    "Usage: postello-send --addresses FILE --text FILE --subject TEXT [--attach FILE] [--form 0-3] [--title]\n"
    "                     [--english] [--priority 0-4] [--receipt] [--first N] [--last N] [--pause SECONDS]\n"
    "                     [--mailer smtp|system] [--config INI] [--dry-run DIR | --check | --preview ROW]\n"
    "                     [--resume | --resend]\n"
    "       postello-send --sign-in [--provider microsoft|google|custom] [--client-id ID] [--user ADDRESS]\n"
    "                     [--browser] [--config INI]\n";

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
    "       would fail for its address)\n"
    "  2    bad arguments, unreadable files, no recipient to send to, a sender address that is not one\n"
    "       valid address, an unknown or unclosed field, a missing personal attachment, an unwritable send\n"
    "       log, or rows sent before without --resume or --resend (nothing was sent)\n"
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

private:
    const QCommandLineParser &m_parser;
};

// --sign-in and its own options; nothing else goes with it.
SendOptionsResult parseSignIn(const ParsedLine &line, const OptionTexts &says)
{
    for (const OptionSpec &spec : Specs) {
        static const QStringList allowed = {QStringLiteral("sign-in"),   QStringLiteral("provider"),
                                            QStringLiteral("client-id"), QStringLiteral("user"),
                                            QStringLiteral("browser"),   QStringLiteral("config"),
                                            QStringLiteral("english")};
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
    o.user = line.value("user");
    o.browser = line.isSet("browser");
    o.config = line.value("config");
    o.english = line.isSet("english");
    return runWith(o);
}

// The files and the subject of a mailing; an empty text when they are given.
QString readMailing(const ParsedLine &line, const OptionTexts &says, SendOptions &o)
{
    for (const char *signInOnly : {"provider", "client-id", "user", "browser"}) {
        if (line.isSet(signInOnly))
            return says.signInOnly.arg(QString::fromLatin1(signInOnly));
    }
    for (const char *required : {"addresses", "text", "subject"}) {
        if (!line.isSet(required))
            return says.required.arg(QString::fromLatin1(required));
    }
    o.addresses = line.value("addresses");
    o.text = line.value("text");
    o.subject = line.value("subject");
    if (o.addresses.isEmpty() || o.text.isEmpty())
        return says.needFiles;
    if (o.subject.isEmpty())
        return says.emptySubject;
    if (line.isSet("attach")) {
        o.attachment = line.value("attach");
        if (o.attachment.isEmpty())
            return says.attachNeedsFile;
    }
    return {};
}

// The numbers, switches and choices of a mailing; an empty text when each has a valid value.
QString readSendOptions(const ParsedLine &line, const OptionTexts &says, SendOptions &o)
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
        if (!line.isSet(numbers[i].name))
            continue;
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
    o.title = line.isSet("title");
    o.english = line.isSet("english");
    o.receipt = line.isSet("receipt");
    o.resume = line.isSet("resume");
    o.resend = line.isSet("resend");
    o.check = line.isSet("check");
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

    // QCommandLineParser expects the program name first.
    if (!parser.parse(QStringList{QStringLiteral("postello-send")} + arguments))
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
        return parseSignIn(line, texts.options);
    SendOptions o;
    for (const QString &reason : {readMailing(line, texts.options, o), readSendOptions(line, texts.options, o)}) {
        if (!reason.isEmpty())
            return failure(reason);
    }
    if (const QString clash = checkCombinations(o, texts); !clash.isEmpty())
        return failure(clash);
    return runWith(o);
}

#include "app/cli/SendOptions.h"

#include "sending/compose/MailingFile.h"
#include "platform/text/WholeNumber.h"
#include "sending/compose/ListUnsubscribe.h"
#include "sending/compose/MailExtras.h"
#include "sending/compose/Salutation.h"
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
    Text HelpTexts::*description;
};

// One table for the parser and the help text, so the two cannot drift apart.
constexpr OptionSpec Specs[] = {
    {"addresses", "FILE", &HelpTexts::addresses},
    {"text", "FILE", &HelpTexts::text},
    {"subject", "TEXT", &HelpTexts::subject},
    {"attach", "FILE", &HelpTexts::attach},
    {"max-size", "MB", &HelpTexts::maxSize},
    {"cc", "ADDRESSES", &HelpTexts::cc},
    {"bcc", "ADDRESSES", &HelpTexts::bcc},
    {"reply-to", "ADDRESS", &HelpTexts::replyTo},
    {"test-mail", "ROW", &HelpTexts::testMail},
    {"form", "0-4", &HelpTexts::form},
    {"title", nullptr, &HelpTexts::title},
    {"english", nullptr, &HelpTexts::english},
    {"priority", "0-4", &HelpTexts::priority},
    {"receipt", nullptr, &HelpTexts::receipt},
    {"first", "N", &HelpTexts::first},
    {"last", "N", &HelpTexts::last},
    {"pause", "SECONDS", &HelpTexts::pause},
    {"mailer", "smtp|system", &HelpTexts::mailer},
    {"config", "INI", &HelpTexts::config},
    {"dry-run", "DIR", &HelpTexts::dryRun},
    {"check", nullptr, &HelpTexts::check},
    {"preview", "ROW", &HelpTexts::preview},
    {"resume", nullptr, &HelpTexts::resume},
    {"resend", nullptr, &HelpTexts::resend},
    {"mailing", "FILE", &HelpTexts::mailing},
    {"save-mailing", "FILE", &HelpTexts::saveMailing},
    {"sign-in", nullptr, &HelpTexts::signIn},
    {"provider", "microsoft|google|custom", &HelpTexts::provider},
    {"client-id", "ID", &HelpTexts::clientId},
    {"client-secret", "SECRET|-", &HelpTexts::clientSecret},
    {"user", "ADDRESS", &HelpTexts::user},
    {"browser", nullptr, &HelpTexts::browser},
    {"keep-going", nullptr, &HelpTexts::keepGoing},
    {"suppress", "FILE", &HelpTexts::suppress},
    {"per-minute", "N", &HelpTexts::perMinute},
    {"per-day", "N", &HelpTexts::perDay},
    {"max-refusals", "N", &HelpTexts::maxRefusals},
    {"unsubscribe", nullptr, &HelpTexts::unsubscribe},
    {"column", "MEANING=COLUMN", &HelpTexts::column},
    {"sheet", "NAME", &HelpTexts::sheet},
    {"keep-duplicates", nullptr, &HelpTexts::keepDuplicates},
    {"fetch-bounces", nullptr, &HelpTexts::fetchBounces},
    {"suppress-bounces", nullptr, &HelpTexts::suppressBounces},
    {"since", "YYYY-MM-DD", &HelpTexts::since},
    {"start", "TIME", &HelpTexts::start},
    {"hours", "HOURS", &HelpTexts::hours},
    {"continue", nullptr, &HelpTexts::goOn},
    {"relay", nullptr, &HelpTexts::relay},
    {"per-connection", "N", &HelpTexts::perConnection},
    {"schedule", nullptr, &HelpTexts::scheduleTimer},
    {"sent-copy", nullptr, &HelpTexts::sentCopy},
    {"no-sent-copy", nullptr, &HelpTexts::noSentCopy},
};

// The description under an option, wrapped at about 100 columns.
QString optionHelp(const QString &description)
{
    QString out;
    QString line = QStringLiteral("      ");
    for (const QString &word : description.split(QLatin1Char(' '))) {
        if (line.size() + word.size() > 100 && line.size() > 6) {
            out += line + QLatin1Char('\n');
            line = QStringLiteral("      ");
        }
        if (line.size() > 6)
            line += QLatin1Char(' ');
        line += word;
    }
    return out + line + QLatin1Char('\n');
}

QString helpText(const HelpTexts &says, const QString &sendLogFile)
{
    QString out = says.synopsis.str() + QLatin1Char('\n') + says.intro.str() + QLatin1Char('\n')
                  + says.optionsHeading.str() + QLatin1Char('\n');
    for (const OptionSpec &spec : Specs) {
        out += QStringLiteral("  --") + QString::fromLatin1(spec.name);
        if (spec.valueName)
            out += QLatin1Char(' ') + QString::fromLatin1(spec.valueName);
        out += QLatin1Char('\n') + optionHelp(says.*spec.description);
    }
    out += QStringLiteral("  --help\n") + optionHelp(says.help) + QLatin1Char('\n')
           + says.epilogue.arg(sendLogFile.isEmpty() ? QStringLiteral("Postello/Versandprotokoll.csv")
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
        o.attachment = base->attachments.value(0);
        o.moreAttachments = base->attachments.mid(1);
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
    } numbers[] = {{"form", 0, SalutationForm::Informal, 0},    {"priority", 0, 4, 1}, {"first", 1, Most, 2},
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
    if (line.isSet("sent-copy") && line.isSet("no-sent-copy"))
        return says.sentCopyOrNot;
    if (line.isSet("sent-copy") || line.isSet("no-sent-copy"))
        o.sentCopy = line.isSet("sent-copy");
    o.keepDuplicates = line.isSet("keep-duplicates");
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

// What the mailing file of --mailing holds beyond the window's first fields, where the command
// line does not say otherwise: copies, size limit, keep-going, unsubscribe, mailer, sheet and
// columns; the mailing itself (its id, formatted text, keys of newer programs) goes on whole.
void takeMailingRest(const ParsedLine &line, const Mailing &base, bool unsubscribeGiven, SendOptions &o)
{
    o.base = base;
    if (!line.isSet("cc"))
        o.cc = base.cc;
    if (!line.isSet("bcc"))
        o.bcc = base.bcc;
    if (!line.isSet("reply-to"))
        o.replyTo = base.replyTo;
    if (!line.isSet("max-size"))
        o.sizeLimit = base.sizeLimit;
    if (!line.isSet("keep-going"))
        o.keepGoing = base.keepGoing;
    if (!unsubscribeGiven)
        o.unsubscribe = base.unsubscribe;
    if (!line.isSet("mailer") && base.mailer)
        o.mailer = base.mailer;
    if (!line.isSet("sheet"))
        o.sheet = base.sheet;
    if (!line.isSet("column"))
        o.columns = base.columns;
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

// The suppression list and the sending limits; an empty text when each has a valid value.
QString readRules(const ParsedLine &line, const RuleTexts &says, SendOptions &o)
{
    if (line.isSet("suppress")) {
        o.suppress = line.value("suppress");
        if (o.suppress.isEmpty())
            return says.suppressNeedsFile;
    }
    for (auto [name, limit] : {std::pair{"per-minute", &o.perMinute}, std::pair{"per-day", &o.perDay},
                               std::pair{"max-refusals", &o.maxRefusals},
                               std::pair{"per-connection", &o.mailsPerConnection}}) {
        if (!line.isSet(name))
            continue;
        *limit = numberIn(line.value(name), 0, std::numeric_limits<int>::max());
        if (!*limit)
            return says.wantsCount.arg(QString::fromLatin1(name), line.value(name));
    }
    return {};
}

// The start, the sending hours and going on by itself: the options over the mailing's; the
// relay mode and the user timer. An empty text when each has a valid value.
QString readSchedule(const ParsedLine &line, const ScheduleTexts &says, SendOptions &o, const Mailing *base)
{
    if (base)
        o.schedule = base->schedule;
    if (line.isSet("start")) {
        o.schedule.start = parseStart(line.value("start"));
        if (!o.schedule.start.isValid())
            return says.badStart.arg(line.value("start"));
    }
    if (line.isSet("hours")) {
        o.schedule.hours = SendingHours::parse(line.value("hours"));
        if (!o.schedule.hours)
            return says.badHours.arg(line.value("hours"));
    }
    if (line.isSet("continue"))
        o.schedule.goOn = true;
    // A bound per connection (readRules) asks for the relay mode.
    o.relay = line.isSet("relay") || o.mailsPerConnection.has_value();
    o.userTimer = line.isSet("schedule");
    if (o.userTimer && !base)
        return says.timerNeedsMailing;
    return {};
}

// A parser that knows every option of the table, and --help.
void addOptions(QCommandLineParser &parser, const HelpTexts &says)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    for (const OptionSpec &spec : Specs) {
        QCommandLineOption option(QString::fromLatin1(spec.name), says.*spec.description);
        if (spec.valueName)
            option.setValueName(QString::fromLatin1(spec.valueName));
        parser.addOption(option);
    }
    parser.addOption(QCommandLineOption({QStringLiteral("help"), QStringLiteral("h")}, says.help));
}

// --unsubscribe takes an address or none, which the parser cannot tell: its value is taken
// out of `arguments` here, "--unsubscribe=URL" or a following argument that is no option
// (nullopt when it is not given, an empty text when it is given without an address).
std::optional<QString> takeUnsubscribe(QStringList &arguments)
{
    std::optional<QString> unsubscribe;
    QStringList rest;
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
    arguments = rest;
    return unsubscribe;
}

// --fetch-bounces and its own options; nothing else goes with it.
SendOptionsResult parseFetchBounces(const ParsedLine &line, const Texts &texts)
{
    static const QStringList allowed = {QStringLiteral("fetch-bounces"), QStringLiteral("suppress-bounces"),
                                        QStringLiteral("since"),         QStringLiteral("suppress"),
                                        QStringLiteral("config"),        QStringLiteral("english")};
    for (const OptionSpec &spec : Specs) {
        if (line.isSet(spec.name) && !allowed.contains(QString::fromLatin1(spec.name)))
            return failure(texts.bounces.fetchAlone.arg(QString::fromLatin1(spec.name)));
    }
    SendOptions o;
    o.fetchBounces = true;
    o.suppressBounces = line.isSet("suppress-bounces");
    o.english = line.isSet("english");
    o.config = line.value("config");
    o.suppress = line.value("suppress");
    if (line.isSet("since")) {
        o.since = QDate::fromString(line.value("since"), Qt::ISODate);
        if (!o.since.isValid())
            return failure(texts.bounces.sinceValue.arg(line.value("since")));
    }
    return runWith(o);
}

// A mailing to send, from a parsed command line that is not the sign-in.
SendOptionsResult readRun(const ParsedLine &line, Language language, const std::optional<QString> &unsubscribe)
{
    const Texts &texts = textsFor(language);
    SendOptions o;
    std::optional<Mailing> base;
    if (line.isSet("mailing")) {
        try {
            const QString file = QFileInfo(line.value("mailing")).absoluteFilePath();
            base = readMailingFile(file, language).mailing;
            confineToFolderOf(*base, file);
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
    if (base)
        takeMailingRest(line, *base, unsubscribe.has_value(), o);
    o.saveMailing = line.value("save-mailing");
    if (unsubscribe) {
        if (!unsubscribe->isEmpty()) {
            if (const QString problem = UnsubscribeUrlProblem(*unsubscribe, language); !problem.isEmpty())
                return failure(problem);
        }
        o.unsubscribe = unsubscribe;
    }
    if (const QString reason = readRules(line, texts.rules, o); !reason.isEmpty())
        return failure(reason);
    if (const QString reason = readSchedule(line, texts.schedule, o, mailing); !reason.isEmpty())
        return failure(reason);
    if (const QString clash = checkCombinations(o, texts); !clash.isEmpty())
        return failure(clash);
    return runWith(o);
}

} // namespace

Language commandLineLanguage(const QStringList &arguments)
{
    return arguments.contains(QStringLiteral("--english")) ? Language::English : Language::German;
}

SendOptionsResult parseSendOptions(const QStringList &arguments, const QString &sendLogFile)
{
    const Language language = commandLineLanguage(arguments);
    const Texts &texts = textsFor(language);
    QCommandLineParser parser;
    addOptions(parser, texts.help);
    QStringList rest = arguments;
    const std::optional<QString> unsubscribe = takeUnsubscribe(rest);
    // QCommandLineParser expects the program name first.
    if (!parser.parse(QStringList{QStringLiteral("postello-send")} + rest))
        return failure(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        SendOptionsResult r;
        r.kind = SendOptionsResult::Kind::Help;
        r.text = helpText(texts.help, sendLogFile);
        return r;
    }
    if (!parser.positionalArguments().isEmpty())
        return failure(texts.options.unexpectedArgument.arg(parser.positionalArguments().constFirst()));

    const ParsedLine line(parser);
    if (line.isSet("sign-in"))
        return parseSignIn(line, texts);
    if (line.isSet("fetch-bounces"))
        return parseFetchBounces(line, texts);
    return readRun(line, language, unsubscribe);
}

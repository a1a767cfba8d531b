// postello-send as a user runs it: the built executable beside Vornamen.csv, started as its
// own process, against a real aiosmtpd for the real runs.
#include "support/OAuthTestServer.h"
#include "support/OwnNetwork.h"
#include "support/PythonMailParser.h"
#include "support/QtPrinters.h"
#include "support/ScriptedSmtpServer.h"
#include "support/SmtpTestServer.h"
#include "support/TestApplication.h"
#include "support/SlowRead.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

const QString Program = QStringLiteral(POSTELLO_OUTPUT_DIR "/postello-send");
const QString Addresses = QStringLiteral(POSTELLO_TEST_DATA "/cli/adressen.csv");
const QString MailText = QStringLiteral(POSTELLO_TEST_DATA "/cli/mailtext.txt");
const QString Sender = QStringLiteral("einladung@example.org");

// The fixture's accepted rows, in grid order; info@example.com is refused as a role mailbox.
const QStringList RowAddresses = {QStringLiteral("hans.meier@example.de"), QStringLiteral("sabine.schulz@example.de"),
                                  QStringLiteral("j.mueller@example.de"), QStringLiteral("k.otieno@example.org")};

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

Outcome finish(QProcess &process)
{
    EXPECT_TRUE(process.waitForFinished(120000));
    Outcome o;
    o.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    o.out = QString::fromUtf8(process.readAllStandardOutput());
    o.err += QString::fromUtf8(process.readAllStandardError());
    return o;
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The header lines that differ between two compositions of the same mail.
QByteArray withoutDateAndId(QByteArray mail)
{
    static const QRegularExpression varying(QStringLiteral("^(Date|Message-Id): [^\r\n]*\r\n"),
                                            QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    return QString::fromLatin1(mail).remove(varying).toLatin1();
}

// A mail as Python's email package reads it, less what differs between two compositions of
// the same mail: Date, Message-ID, the MIME boundaries and the pictures' content ids.
QString comparableMail(const QByteArray &raw)
{
    QJsonObject parsed = PythonMailParser::parseBytes(raw);
    QJsonArray headers;
    for (const QJsonValue &header : parsed["headers"].toArray()) {
        const QString name = header.toArray().at(0).toString().toLower();
        if (name != "date" && name != "message-id")
            headers.append(header);
    }
    parsed["headers"] = headers;
    static const QRegularExpression varying(QStringLiteral("boundary=\\\\?\"[^\"\\\\]*|cid:[^\"\\\\ ]*|<[^<>@ ]*@postello>"));
    return QString::fromUtf8(QJsonDocument(parsed).toJson()).replace(varying, QStringLiteral("~"));
}

class PostelloSendTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ensureCoreApplication(); }

    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(Program)) << Program.toStdString();
        ASSERT_TRUE(dir.isValid());
        writeConfig();
    }

    // The settings the window would have saved: the program's own client, the local server
    // on port 25 (the plain session), no login.
    void writeConfig()
    {
        QFile f(configPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Smtp0]\r\nServerName=127.0.0.1\r\nServerPort=25\r\nServerUser=\r\n"
                               "Absender=%1\r\nMeinName=Einladungsteam\r\nSSL=1\r\n")
                    .arg(Sender)
                    .toUtf8());
    }

    // The user's data folder lies in the test's folder, so the send log of one test is no
    // other test's (nor the user's).
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        return env;
    }
    QString logPath() const { return dir.filePath(QStringLiteral("data/Postello/Versandprotokoll.csv")); }

    void start(QProcess &process, const QStringList &arguments) const
    {
        process.setProcessEnvironment(environment());
        process.start(Program, arguments);
        EXPECT_TRUE(process.waitForStarted(10000));
    }

    Outcome runSend(const QStringList &arguments) const
    {
        QProcess process;
        start(process, arguments);
        return finish(process);
    }

    QString configPath() const { return dir.filePath(QStringLiteral("Postello.ini")); }
    QString outDir() const { return dir.filePath(QStringLiteral("eml")); }

    QStringList baseArguments() const
    {
        return {QStringLiteral("--addresses"), Addresses, QStringLiteral("--text"), MailText,
                QStringLiteral("--subject"), QStringLiteral("Sommerfest in Köln"), QStringLiteral("--config"),
                configPath()};
    }

    QStringList dryRun(QStringList extra) const
    {
        return baseArguments() + QStringList{QStringLiteral("--dry-run"), outDir()} + extra;
    }

    QString emlPath(int row) const { return QDir(outDir()).filePath(QStringLiteral("%1.eml").arg(row, 5, 10, QLatin1Char('0'))); }

    QTemporaryDir dir;
};

// --- Dry runs: one table row per form of address and language ---

struct SalutationCase
{
    const char *name;
    QStringList options;
    QStringList firstLines; // the first text line of each row's mail
};

void PrintTo(const SalutationCase &c, std::ostream *out) { *out << c.name; }

class DryRunSalutations : public PostelloSendTest, public testing::WithParamInterface<SalutationCase>
{};

TEST_P(DryRunSalutations, EveryRowGetsItsMailWithItsSalutation)
{
    const SalutationCase &c = GetParam();
    const Outcome o = runSend(dryRun(c.options));
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();

    const QStringList files = QDir(outDir()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{"00001.eml", "00002.eml", "00003.eml", "00004.eml"}));
    for (int row = 1; row <= 4; ++row) {
        SCOPED_TRACE(row);
        const QJsonObject mail = PythonMailParser::parseFile(emlPath(row));
        EXPECT_TRUE(mail.value("defects").toArray().isEmpty());
        EXPECT_TRUE(mail.value("all_lines_crlf").toBool());
        // The recipient's and the sender's names stand before the addresses.
        EXPECT_TRUE(PythonMailParser::header(mail, "To").endsWith(QStringLiteral(" <%1>").arg(RowAddresses[row - 1])))
            << PythonMailParser::header(mail, "To").toStdString();
        EXPECT_EQ(PythonMailParser::header(mail, "From"), QStringLiteral("Einladungsteam <%1>").arg(Sender));
        EXPECT_EQ(PythonMailParser::header(mail, "Subject"), QStringLiteral("Sommerfest in Köln"));
        const QStringList lines = mail.value("text").toString().split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0], c.firstLines[row - 1]);
        EXPECT_TRUE(mail.value("text").toString().contains(QStringLiteral("Viele Grüße aus Köln")));
    }
    // Progress in the run's language: the refused address as the error window lists it, one
    // line per mail.
    const bool english = c.options.contains(QStringLiteral("--english"));
    EXPECT_TRUE(o.err.contains((english ? QStringLiteral("Addresses without first name or sending error:\n")
                                        : QStringLiteral("Adressen ohne Vornamen oder mit Sendefehler:\n"))
                               + QStringLiteral("  info@example.com – %1\n")
                                     .arg(english ? QStringLiteral("no first name found")
                                                  : QStringLiteral("kein Vorname erkennbar"))))
        << o.err.toStdString();
    for (int row = 1; row <= 4; ++row)
        EXPECT_TRUE(o.err.contains((english ? QStringLiteral("%1/4 %2 ok\n") : QStringLiteral("%1/4 %2 versandt\n"))
                                       .arg(row)
                                       .arg(RowAddresses[row - 1])));
}

const QString Invitation = QStringLiteral("wir laden Sie herzlich zu unserem Sommerfest ein.");

INSTANTIATE_TEST_SUITE_P(
    Forms, DryRunSalutations,
    testing::Values(
        SalutationCase{"none", {}, {Invitation, Invitation, Invitation, Invitation}},
        SalutationCase{"formalWithTitle",
                       {"--form", "1", "--title"},
                       {"Sehr geehrter Herr Dr. Meier,", "Sehr geehrte Frau Schulz,", "Sehr geehrter Herr Müller,",
                        "Sehr geehrte(r) Frau/Herr Otieno,"}},
        SalutationCase{"formalWithoutTitle", {"--form", "1"}, {"Sehr geehrter Herr Meier,", "Sehr geehrte Frau Schulz,",
                                                               "Sehr geehrter Herr Müller,", "Sehr geehrte(r) Frau/Herr Otieno,"}},
        SalutationCase{"firstName", {"--form", "2"}, {"Hallo Hans,", "Hallo Sabine,", "Hallo Jürgen,", "Hallo Kimani,"}},
        SalutationCase{"englishFormal",
                       {"--form", "1", "--english", "--title"},
                       {"Dear Mr. Meier,", "Dear Mrs. Schulz,", "Dear Mr. Müller,", "Dear Mrs./Mr. Otieno,"}},
        SalutationCase{"englishFullName",
                       {"--form", "3", "--english"},
                       {"Dear Hans Meier,", "Dear Sabine Schulz,", "Dear Jürgen Müller,", "Dear Kimani Otieno,"}},
        SalutationCase{"informal",
                       {"--form", "4"},
                       {"Lieber Hans,", "Liebe Sabine,", "Lieber Jürgen,", "Hallo Kimani Otieno,"}},
        SalutationCase{"englishInformal",
                       {"--form", "4", "--english"},
                       {"Dear Hans,", "Dear Sabine,", "Dear Jürgen,", "Hello Kimani Otieno,"}}),
    [](const testing::TestParamInfo<SalutationCase> &info) { return info.param.name; });

// A mailing saved in the window stands for the list, subject, text and options; an option
// given besides it wins over the mailing's value.
TEST_F(PostelloSendTest, AMailingFileStandsForItsOptionsAndGivenOnesWin)
{
    const QString mailing = dir.filePath(QStringLiteral("Sommerfest.mailing"));
    {
        QFile f(mailing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("Postello-Mailing: 1\nAdressen: %1\nBetreff: Aus dem Versand\nAnhang: \nAnrede: 2\n"
                               "Titel: nein\nPrioritaet: 0\nEmpfangsbestaetigung: nein\nErster: 2\nLetzter: 4\n"
                               "Pause: 0\n\nZeile eins\n\nZeile drei\n")
                    .arg(Addresses)
                    .toUtf8());
    }
    const QStringList base = {"--mailing", mailing, "--config", configPath(), "--dry-run", outDir()};
    const Outcome o = runSend(base + QStringList{"--last", "3"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(QDir(outDir()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name),
              (QStringList{"00002.eml", "00003.eml"}));
    const QJsonObject mail = PythonMailParser::parseFile(emlPath(2));
    EXPECT_EQ(PythonMailParser::header(mail, "Subject"), QStringLiteral("Aus dem Versand"));
    EXPECT_EQ(PythonMailParser::header(mail, "X-Priority").left(1), QStringLiteral("1"));
    EXPECT_EQ(mail.value("text").toString().remove(QLatin1Char('\r')),
              QStringLiteral("Hallo Sabine,\nZeile eins\n\nZeile drei\n"));

    QDir(outDir()).removeRecursively();
    const Outcome given = runSend(base + QStringList{"--subject", "Neu", "--text", MailText, "--form", "0"});
    ASSERT_EQ(given.exitCode, 0) << given.err.toStdString();
    const QJsonObject second = PythonMailParser::parseFile(emlPath(4));
    EXPECT_EQ(PythonMailParser::header(second, "Subject"), QStringLiteral("Neu"));
    EXPECT_TRUE(second.value("text").toString().startsWith(Invitation));

    const Outcome notAMailing = runSend({"--mailing", Addresses, "--config", configPath()});
    EXPECT_EQ(notAMailing.exitCode, 2);
    EXPECT_TRUE(notAMailing.err.contains(QStringLiteral("keine Versand-Datei"))) << notAMailing.err.toStdString();
}

// The sample list the README shows: every mail parses and greets its recipient.
TEST_F(PostelloSendTest, DryRunOfTheSampleList)
{
    const QString sample = QStringLiteral(POSTELLO_SOURCE_DIR "/data/Beispiel-Adressen.csv");
    const QStringList arguments = {"--addresses", sample, "--text", MailText, "--subject", "Sommerfest",
                                   "--form", "1", "--title", "--config", configPath(), "--dry-run", outDir()};
    const Outcome o = runSend(arguments);
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QStringLiteral("13 Empfänger importiert, 2 abgelehnt.\n"
                                              "Adressen ohne Vornamen oder mit Sendefehler:\n"
                                              "  k.zimmermann@example.de – kein Vorname erkennbar\n"
                                              "  info@example.com – kein Vorname erkennbar\n")))
        << o.err.toStdString();

    const std::pair<const char *, const char *> expected[] = {
        {"hans.meier@example.de", "Sehr geehrter Herr Dr. Meier,"},
        {"sabine.schulz@example.de", "Sehr geehrte Frau Schulz,"},
        {"j.mueller@example.de", "Sehr geehrter Herr Müller,"},
        {"claudia.weber@example.org", "Sehr geehrte Frau Prof. Dr. Weber,"},
        {"ludwig@example.com", "Sehr geehrter Herr van Beethoven,"},
        {"hs@example.net", "Sehr geehrte Frau Schröder,"},                  // Heike
        {"thomas.becker@example.de", "Sehr geehrter Herr Becker,"},
        {"petra_wagner@example.com", "Sehr geehrte Frau Wagner,"},
        {"andrea.klein@example.de", "Sehr geehrte Frau Klein,"},
        {"kim.neumann@example.org", "Sehr geehrte(r) Frau/Herr Neumann,"}, // Kim: either
        {"uwe.vonberg@example.de", "Sehr geehrter Herr von Berg,"},
        {"maria.hoffmann@example.it", "Sehr geehrte Frau Hoffmann,"},
        {"michael.oneill@example.co.uk", "Sehr geehrter Herr O'Neill,"},
    };
    EXPECT_EQ(QDir(outDir()).entryList({QStringLiteral("*.eml")}, QDir::Files).size(), int(std::size(expected)));
    for (int row = 1; row <= int(std::size(expected)); ++row) {
        SCOPED_TRACE(row);
        const QJsonObject mail = PythonMailParser::parseFile(emlPath(row));
        EXPECT_TRUE(mail.value("defects").toArray().isEmpty());
        EXPECT_TRUE(PythonMailParser::header(mail, "To").endsWith(QStringLiteral(" <%1>").arg(expected[row - 1].first)))
            << PythonMailParser::header(mail, "To").toStdString();
        EXPECT_EQ(mail.value("text").toString().section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(expected[row - 1].second));
    }
}

TEST_F(PostelloSendTest, DryRunCarriesAttachmentPriorityReceiptAndRange)
{
    const QString attachment = dir.filePath(QStringLiteral("Anfahrt plan.txt"));
    {
        QFile f(attachment);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Bus 12 bis Rathaus\r\n");
    }
    const Outcome o = runSend(dryRun({"--attach", attachment, "--priority", "0", "--receipt", "--first", "2", "--last", "3"}));
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();

    EXPECT_EQ(QDir(outDir()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name),
              (QStringList{"00002.eml", "00003.eml"}));
    EXPECT_TRUE(o.err.contains(QStringLiteral("1/2 sabine.schulz@example.de versandt\n2/2 j.mueller@example.de versandt\n")))
        << o.err.toStdString();
    const QJsonObject mail = PythonMailParser::parseFile(emlPath(2));
    EXPECT_EQ(PythonMailParser::header(mail, "X-Priority").left(1), QStringLiteral("1"));
    EXPECT_EQ(PythonMailParser::header(mail, "Disposition-Notification-To"), Sender);
    const QJsonArray attachments = mail.value("attachments").toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments[0].toObject().value("filename").toString(), QStringLiteral("Anfahrt plan.txt"));
    EXPECT_EQ(QByteArray::fromBase64(attachments[0].toObject().value("data_b64").toString().toLatin1()),
              QByteArray("Bus 12 bis Rathaus\r\n"));

    // A dry run sends nothing, so it leaves nothing in the send log.
    EXPECT_FALSE(QFile::exists(logPath()));

    // Without --receipt no receipt is asked for, though the window's box starts checked.
    const Outcome plain = runSend(dryRun({"--first", "1", "--last", "1"}));
    ASSERT_EQ(plain.exitCode, 0);
    EXPECT_EQ(PythonMailParser::headerCount(PythonMailParser::parseFile(emlPath(1)), "Disposition-Notification-To"), 0);
}

// --- Recipient fields: one table row per form of address and language ---

struct FieldCase
{
    const char *name;
    QStringList options;
    QStringList salutations; // the salutation line of each row, empty for none
};

void PrintTo(const FieldCase &c, std::ostream *out) { *out << c.name; }

class DryRunFields : public PostelloSendTest, public testing::WithParamInterface<FieldCase>
{
protected:
    QString writeText(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("felder.txt"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

// First and last names, e-mail address and row of the fixture's rows.
const QStringList FirstNames = {"Hans", "Sabine", "Jürgen", "Kimani"};
const QStringList LastNames = {"Meier", "Schulz", "Müller", "Otieno"};

TEST_P(DryRunFields, FillEveryFieldOfSubjectAndText)
{
    const FieldCase &c = GetParam();
    const QString text = writeText("{{Anrede}}|{{ titel }}|{{DisplayName}}\r\n"
                                   "Liebe(r) {{Vorname}} {{NAME}}, Ihre Nummer: {{Nr}} ({{E-Mail}})\r\n");
    const QStringList arguments = {"--addresses", Addresses, "--text", text, "--subject",
                                   "Sommerfest für {{FirstName}} {{LastName}}", "--config", configPath(),
                                   "--dry-run", outDir()};
    const Outcome o = runSend(arguments + c.options);
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();

    const QStringList titles = {"Dr.", "", "", ""};
    // The import keeps the display name without its note in brackets.
    const QStringList displayNames = {"Hans Meier", "Sabine Schulz", "", ""};
    for (int row = 1; row <= 4; ++row) {
        SCOPED_TRACE(row);
        const QJsonObject mail = PythonMailParser::parseFile(emlPath(row));
        EXPECT_TRUE(mail.value("defects").toArray().isEmpty());
        // The umlaut of a field goes through the subject's header encoding.
        EXPECT_EQ(PythonMailParser::header(mail, "Subject"),
                  QStringLiteral("Sommerfest für %1 %2").arg(FirstNames[row - 1], LastNames[row - 1]));
        QStringList expected;
        const QString salutation = c.salutations[row - 1];
        if (!salutation.isEmpty())
            expected.append(salutation);
        expected.append(salutation + QLatin1Char('|') + titles[row - 1] + QLatin1Char('|') + displayNames[row - 1]);
        expected.append(QStringLiteral("Liebe(r) %1 %2, Ihre Nummer: %3 (%4)")
                            .arg(FirstNames[row - 1], LastNames[row - 1], QString::number(row), RowAddresses[row - 1]));
        expected.append(QString());
        EXPECT_EQ(mail.value("text").toString().split(QLatin1Char('\n')), expected);
    }
}

// A list with headings: its further columns are fields of the subject, the text and the
// attachment path; --column picks the address column, and what each column gives is printed.
TEST_F(DryRunFields, FurtherColumnsOfAListWithHeadingsAreFields)
{
    const QString list = dir.filePath(QStringLiteral("liste.csv"));
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Vorname;Nachname;Kontakt;Firma;Mitgliedsnummer\n"
            "Hans;Meier;hm@example.de;Meier & Co;0815\n"
            "Sabine;Schulz;ss@example.de;Schulz AG;4711\n");
    f.close();
    QDir(dir.path()).mkdir(QStringLiteral("R"));
    for (const char *name : {"R/0815.pdf", "R/4711.pdf"}) {
        QFile pdf(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n");
    }
    const QString text = writeText("Ihre Firma {{firma}} hat die Nummer {{ Mitgliedsnummer }}.\r\n");
    const QStringList arguments = {"--addresses", list, "--text", text, "--subject", "Für {{Firma}}",
                                   "--attach", dir.filePath(QStringLiteral("R/{{Mitgliedsnummer}}.pdf")),
                                   "--config", configPath(), "--dry-run", outDir(), "--column", "E-Mail=Kontakt"};
    const Outcome o = runSend(arguments);
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QStringLiteral("Spalte 3 „Kontakt“: E-Mail-Adresse\n"
                                              "Spalte 4 „Firma“: Feld {{Firma}}\n")))
        << o.err.toStdString();
    const QStringList firms = {"Meier & Co", "Schulz AG"};
    const QStringList numbers = {"0815", "4711"};
    for (int row = 1; row <= 2; ++row) {
        const QJsonObject mail = PythonMailParser::parseFile(emlPath(row));
        EXPECT_EQ(PythonMailParser::header(mail, "Subject"), QStringLiteral("Für ") + firms[row - 1]);
        EXPECT_TRUE(mail.value("text").toString().contains(
            QStringLiteral("Ihre Firma %1 hat die Nummer %2.").arg(firms[row - 1], numbers[row - 1])));
        const QJsonArray attachments = mail.value("attachments").toArray();
        ASSERT_EQ(attachments.size(), 1);
        EXPECT_EQ(attachments[0].toObject().value("filename").toString(), numbers[row - 1] + QStringLiteral(".pdf"));
    }

    // Without an address column the run stops before anything is read, with status 2.
    const Outcome none = runSend({"--addresses", list, "--text", text, "--subject", "x", "--config", configPath(),
                                  "--dry-run", outDir(), "--column", "Feld=Kontakt"});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(none.err.contains(QStringLiteral("ist keine Spalte für die E-Mail-Adresse zu finden (Überschriften: "
                                                 "Vorname, Nachname, Kontakt, Firma, Mitgliedsnummer)")))
        << none.err.toStdString();
}

// A copy column gives one address a row: a cell with two fails its row (the run stops there,
// or goes on past it with --keep-going), and --check names it beside the rows' own addresses.
TEST_F(DryRunFields, ACopyCellWithTwoAddressesFailsItsRow)
{
    const QString list = dir.filePath(QStringLiteral("liste.csv"));
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Vorname;Nachname;E-Mail;Kopie\n"
            "Hans;Meier;hm@example.de;\"b@example.net, evil@example.org\"\n"
            "Sabine;Schulz;ss@example.de;kopie@example.org\n");
    f.close();
    const QStringList arguments = {"--addresses", list, "--text", MailText, "--subject", "Einladung", "--bcc",
                                   "{{Kopie}}", "--config", configPath()};
    const QString said = QStringLiteral("Zeile 1, Bcc: „b@example.net, evil@example.org“ ist nicht genau eine gültige "
                                        "Mailadresse.");

    const Outcome stopped = runSend(arguments + QStringList{"--dry-run", outDir()});
    EXPECT_EQ(stopped.exitCode, 1) << stopped.err.toStdString();
    EXPECT_TRUE(QDir(outDir()).entryList({QStringLiteral("*.eml")}, QDir::Files).isEmpty());
    EXPECT_TRUE(stopped.err.contains(said)) << stopped.err.toStdString();

    const Outcome past = runSend(arguments + QStringList{"--dry-run", outDir(), "--keep-going"});
    EXPECT_EQ(past.exitCode, 1) << past.err.toStdString();
    EXPECT_EQ(QDir(outDir()).entryList({QStringLiteral("*.eml")}, QDir::Files), QStringList{"00002.eml"});
    EXPECT_FALSE(readBytes(emlPath(2)).contains("evil@"));

    const Outcome check = runSend(arguments + QStringList{"--check"});
    EXPECT_EQ(check.exitCode, 1) << check.err.toStdString();
    EXPECT_TRUE(check.err.contains(said)) << check.err.toStdString();
    EXPECT_TRUE(check.err.contains(QStringLiteral("1 von 2 Zeilen des Bereichs würden an ihrer Adresse scheitern.")))
        << check.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    FormsAndLanguages, DryRunFields,
    testing::Values(
        FieldCase{"germanNone", {}, {"", "", "", ""}},
        FieldCase{"germanFormal",
                  {"--form", "1", "--title"},
                  {"Sehr geehrter Herr Dr. Meier,", "Sehr geehrte Frau Schulz,", "Sehr geehrter Herr Müller,",
                   "Sehr geehrte(r) Frau/Herr Otieno,"}},
        FieldCase{"germanFirstName", {"--form", "2"}, {"Hallo Hans,", "Hallo Sabine,", "Hallo Jürgen,", "Hallo Kimani,"}},
        FieldCase{"germanFullName",
                  {"--form", "3"},
                  {"Hallo Hans Meier,", "Hallo Sabine Schulz,", "Hallo Jürgen Müller,", "Hallo Kimani Otieno,"}},
        FieldCase{"englishNone", {"--english"}, {"", "", "", ""}},
        FieldCase{"englishFormal",
                  {"--form", "1", "--english"},
                  {"Dear Mr. Meier,", "Dear Mrs. Schulz,", "Dear Mr. Müller,", "Dear Mrs./Mr. Otieno,"}},
        FieldCase{"englishFirstName",
                  {"--form", "2", "--english"},
                  {"Hello Hans,", "Hello Sabine,", "Hello Jürgen,", "Hello Kimani,"}},
        FieldCase{"englishFullName",
                  {"--form", "3", "--english"},
                  {"Dear Hans Meier,", "Dear Sabine Schulz,", "Dear Jürgen Müller,", "Dear Kimani Otieno,"}}),
    [](const testing::TestParamInfo<FieldCase> &info) { return info.param.name; });

struct FieldFaultCase
{
    const char *name;
    QStringList options;
    const char *message;
};

void PrintTo(const FieldFaultCase &c, std::ostream *out) { *out << c.name; }

class FieldFaults : public PostelloSendTest, public testing::WithParamInterface<FieldFaultCase>
{};

TEST_P(FieldFaults, StopBeforeTheFirstMailWithStatus2)
{
    const FieldFaultCase &c = GetParam();
    const QString text = dir.filePath(QStringLiteral("text.txt"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Hallo,\r\nIhre {{Kundennummer}} und {{Nr}}\r\n");
    f.close();
    const Outcome o = runSend(QStringList{"--addresses", Addresses, "--text", text, "--config", configPath(),
                                          "--dry-run", outDir()} + c.options);
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.message))) << o.err.toStdString();
    EXPECT_TRUE(QDir(outDir()).entryList({QStringLiteral("*.eml")}, QDir::Files).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldFaults,
    testing::Values(FieldFaultCase{"unknownGerman", {"--subject", "Fest"},
                                   "Unbekanntes Feld „{{Kundennummer}}“ im Mailtext, Zeile 2, Spalte 6."},
                    FieldFaultCase{"unknownEnglish", {"--subject", "Fest", "--english"},
                                   "Unknown field \"{{Kundennummer}}\" in the mail text, line 2, column 6."},
                    FieldFaultCase{"unclosedInTheSubject", {"--subject", "Fest für {{Vorname"},
                                   "Nicht geschlossenes Feld „{{Vorname“ im Betreff, Zeile 1, Spalte 10: es fehlt „}}“. "
                                   "Nichts wurde versandt."}),
    [](const testing::TestParamInfo<FieldFaultCase> &info) { return info.param.name; });

// --- Dry runs: conditions, fallbacks and formats, checked with Python's email package ---

// A test that writes its own mail text.
class WithOwnText : public PostelloSendTest
{
protected:
    QString writeText(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("text.txt"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

// The text part as lines, whatever line ends the parser hands back, without the last empty ones.
QStringList textLinesOf(const QJsonObject &mail)
{
    QString text = mail.value("text").toString();
    text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

struct ConditionCase
{
    const char *name;
    const char *subject;
    const char *text;
    QStringList options;
    QStringList subjects;            // of each row
    std::vector<QStringList> lines;  // of each row's text
};

void PrintTo(const ConditionCase &c, std::ostream *out) { *out << c.name; }

class DryRunConditions : public WithOwnText, public testing::WithParamInterface<ConditionCase>
{};

// The fixture's rows: Hans Meier (a man with a title), Sabine Schulz (a woman), Jürgen Müller
// (a man), Kimani Otieno (undecided).
TEST_P(DryRunConditions, EveryRowGetsTheTextThatFitsIt)
{
    const ConditionCase &c = GetParam();
    const QString text = writeText(c.text);
    const Outcome o = runSend(QStringList{"--addresses", Addresses, "--text", text, "--subject", QString::fromUtf8(c.subject),
                                          "--config", configPath(), "--dry-run", outDir()} + c.options);
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    for (int row = 1; row <= 4; ++row) {
        SCOPED_TRACE(row);
        const QJsonObject mail = PythonMailParser::parseFile(emlPath(row));
        EXPECT_EQ(PythonMailParser::header(mail, "Subject"), c.subjects[row - 1]);
        EXPECT_EQ(textLinesOf(mail), c.lines[size_t(row - 1)]);
        EXPECT_TRUE(mail.value("defects").toArray().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    BothLanguages, DryRunConditions,
    testing::Values(
        ConditionCase{"german",
                      "{{#wenn unbestimmt}}Einladung{{#sonst}}Einladung für {{Vorname}}{{/wenn}}",
                      "{{#wenn Frau}}Liebe{{#sonst wenn Herr}}Lieber{{#sonst}}Hallo{{/wenn}} {{Vorname|Mitglied}},\r\n"
                      "{{#wenn Titel}}\r\n"
                      "{{#wenn Herr}}Herr {{Titel}}{{#sonst}}{{Titel}}{{/wenn}} {{Name}}\r\n"
                      "{{/wenn}}\r\n"
                      "Ende\r\n",
                      {},
                      {"Einladung für Hans", "Einladung für Sabine", "Einladung für Jürgen", "Einladung"},
                      {{"Lieber Hans,", "Herr Dr. Meier", "Ende"},
                       {"Liebe Sabine,", "Ende"},
                       {"Lieber Jürgen,", "Ende"},
                       {"Hallo Kimani,", "Ende"}}},
        ConditionCase{"english",
                      "{{#if undecided}}Invitation{{#else}}Invitation for {{FirstName}}{{/if}}",
                      "{{#if Mrs}}Dear Ms{{#else if Mr}}Dear Mr{{#else}}Dear{{/if}} {{LastName}},\r\n"
                      "{{#if not Title}}\r\n"
                      "(no title)\r\n"
                      "{{/if}}\r\n"
                      "End\r\n",
                      {"--english"},
                      {"Invitation for Hans", "Invitation for Sabine", "Invitation for Jürgen", "Invitation"},
                      {{"Dear Mr Meier,", "End"},
                       {"Dear Ms Schulz,", "(no title)", "End"},
                       {"Dear Mr Müller,", "(no title)", "End"},
                       {"Dear Otieno,", "(no title)", "End"}}}),
    [](const testing::TestParamInfo<ConditionCase> &info) { return info.param.name; });

struct CellCase
{
    const char *name;
    const char *workbook;
    QStringList options;
    QStringList lines; // the text of each row
};

void PrintTo(const CellCase &c, std::ostream *out) { *out << c.name; }

class DryRunCells : public WithOwnText, public testing::WithParamInterface<CellCase>
{};

// The dates and numbers of real workbook cells (written by openpyxl and by LibreOffice Calc)
// in the interface's language; a format on a cell that is no date stops the run first.
TEST_P(DryRunCells, DatesAndNumbersOfTheWorkbookInTheInterfacesLanguage)
{
    const CellCase &c = GetParam();
    const QString workbook = QStringLiteral(POSTELLO_TEST_DATA "/sheets/") + QString::fromUtf8(c.workbook);
    const QString text = writeText("{{Vorname}}: {{#wenn Firma}}{{Firma}}{{#sonst}}privat{{/wenn}}, "
                                   "{{Eintritt:Datum lang|?}} ({{Eintritt:Monat|-}} {{Eintritt:Jahr|-}}, "
                                   "{{Eintritt:Datum|-}}), {{Beitrag:Betrag}} / {{Beitrag:Zahl 2}} / {{Mitgliedsnummer:Zahl}}\r\n");
    const Outcome o = runSend(QStringList{"--addresses", workbook, "--text", text, "--subject", "Beitrag", "--config",
                                          configPath(), "--dry-run", outDir()} + c.options);
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(textLinesOf(PythonMailParser::parseFile(emlPath(row))), QStringList{c.lines[row - 1]});
    }

    QDir(outDir()).removeRecursively();
    const QString wrong = writeText("Hallo {{Vorname}},\r\nIhr Eintritt: {{Firma:Datum}}\r\n");
    const Outcome refused = runSend(QStringList{"--addresses", workbook, "--text", wrong, "--subject", "Beitrag",
                                                "--config", configPath(), "--dry-run", outDir()} + c.options);
    EXPECT_EQ(refused.exitCode, 2);
    const bool english = c.options.contains(QStringLiteral("--english"));
    EXPECT_TRUE(refused.err.contains(
        english ? QStringLiteral("The field \"{{Firma:Datum}}\" in the mail text, line 2, column 15, needs a date or a "
                                 "number, but recipient 1 has \"Weber & Söhne\" there.")
                : QStringLiteral("Das Feld „{{Firma:Datum}}“ im Mailtext, Zeile 2, Spalte 15, verlangt ein Datum oder "
                                 "eine Zahl, aber Empfänger 1 hat dort „Weber & Söhne“.")))
        << refused.err.toStdString();
    EXPECT_TRUE(QDir(outDir()).entryList({QStringLiteral("*.eml")}, QDir::Files).isEmpty());
}

const QStringList GermanCells = {
    QStringLiteral("Jürgen: Weber & Söhne, 1. März 2019 (März 2019, 01.03.2019), 12,50\u00a0€ / 12,50 / 1.042"),
    QStringLiteral("Hans: privat, 30. November 2021 (November 2021, 30.11.2021), 30,00\u00a0€ / 30,00 / 7"),
    QStringLiteral("Erika: Muster; GmbH, ? (- -, -), 0,10\u00a0€ / 0,10 / 123.456.789.012")};
const QStringList EnglishCells = {
    QStringLiteral("Jürgen: Weber & Söhne, 1 March 2019 (March 2019, 01/03/2019), €12.50 / 12.50 / 1,042"),
    QStringLiteral("Hans: privat, 30 November 2021 (November 2021, 30/11/2021), €30.00 / 30.00 / 7"),
    QStringLiteral("Erika: Muster; GmbH, ? (- -, -), €0.10 / 0.10 / 123,456,789,012")};

INSTANTIATE_TEST_SUITE_P(
    Workbooks, DryRunCells,
    testing::Values(CellCase{"xlsxGerman", "members.xlsx", {}, GermanCells},
                    CellCase{"xlsxEnglish", "members.xlsx", {"--english"}, EnglishCells},
                    CellCase{"calcXlsxGerman", "members-calc.xlsx", {}, GermanCells},
                    CellCase{"odsGerman", "members.ods", {}, GermanCells},
                    CellCase{"odsEnglish", "members.ods", {"--english"}, EnglishCells}),
    [](const testing::TestParamInfo<CellCase> &info) { return info.param.name; });

TEST_F(PostelloSendTest, PersonalAttachmentsGoToTheirRowsAndAMissingOneSendsNothing)
{
    for (int row = 1; row <= 4; ++row) {
        QFile f(dir.filePath(QStringLiteral("Rechnungen/%1-%2.txt").arg(LastNames[row - 1]).arg(row)));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Rechnungen"))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("Rechnung für %1").arg(LastNames[row - 1]).toUtf8());
    }
    const QString personal = dir.filePath(QStringLiteral("Rechnungen/{{Name}}-{{Nr}}.txt"));
    const Outcome o = runSend(dryRun({"--attach", personal}));
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    for (int row = 1; row <= 4; ++row) {
        SCOPED_TRACE(row);
        const QJsonArray attachments = PythonMailParser::parseFile(emlPath(row)).value("attachments").toArray();
        ASSERT_EQ(attachments.size(), 1);
        EXPECT_EQ(attachments[0].toObject().value("filename").toString(),
                  QStringLiteral("%1-%2.txt").arg(LastNames[row - 1]).arg(row));
        EXPECT_EQ(QByteArray::fromBase64(attachments[0].toObject().value("data_b64").toString().toLatin1()),
                  QStringLiteral("Rechnung für %1").arg(LastNames[row - 1]).toUtf8());
    }

    // Without the files of rows 2 and 4 nothing goes out, and both rows are listed.
    ASSERT_TRUE(QDir(outDir()).removeRecursively());
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("Rechnungen/Schulz-2.txt"))));
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("Rechnungen/Otieno-4.txt"))));
    const Outcome missing = runSend(dryRun({"--attach", personal, "--english"}));
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(QDir(outDir()).entryList({QStringLiteral("*.eml")}, QDir::Files).isEmpty());
    const QString folder = dir.filePath(QStringLiteral("Rechnungen"));
    EXPECT_TRUE(missing.err.contains(QStringLiteral("  Row 2, attachment missing: %1/Schulz-2.txt\n"
                                                    "  Row 4, attachment missing: %1/Otieno-4.txt\n")
                                         .arg(folder)))
        << missing.err.toStdString();
    EXPECT_TRUE(missing.err.contains(QStringLiteral("The personal attachment of 2 row(s) is missing")))
        << missing.err.toStdString();
    EXPECT_FALSE(missing.err.contains(QStringLiteral(" ok\n")));
}

TEST_F(PostelloSendTest, PreviewPrintsTheMailTheDryRunWrites)
{
    const QStringList options = {"--subject", "Sommerfest für {{Vorname}} {{Name}}", "--form", "1", "--title"};
    ASSERT_EQ(runSend(dryRun(options)).exitCode, 0);
    for (int row : {1, 3}) {
        SCOPED_TRACE(row);
        const Outcome o = runSend(baseArguments() + options + QStringList{"--preview", QString::number(row)});
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("nichts wurde versandt")));
        EXPECT_EQ(withoutDateAndId(o.out.toUtf8()), withoutDateAndId(readBytes(emlPath(row))));
    }
    // A row whose personal attachment is missing has no mail to show.
    const Outcome missing =
        runSend(baseArguments() + QStringList{"--attach", dir.filePath("R/{{Name}}.pdf"), "--preview", "2"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Der Anhang \"%1\" kann nicht geöffnet werden").arg(dir.filePath("R/Schulz.pdf"))))
        << missing.err.toStdString();
    EXPECT_TRUE(missing.out.isEmpty());

    const Outcome beyond = runSend(baseArguments() + QStringList{"--preview", "5"});
    EXPECT_EQ(beyond.exitCode, 2);
    EXPECT_TRUE(beyond.err.contains(QStringLiteral("--preview 5 liegt hinter dem letzten importierten Empfänger (Zeile 4).")))
        << beyond.err.toStdString();
    EXPECT_TRUE(beyond.out.isEmpty());
}


// --- Formatted mail, several attachments and copies from the command line ---

TEST_F(PostelloSendTest, AFormattedMarkdownMailingWithAttachmentsAndCopies)
{
    const auto write = [this](const char *name, const QByteArray &bytes) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    write("logo.png", QByteArray("\x89PNG\r\n\x1a\nlogo", 12));
    const QString text = write("einladung.md", "# Sommerfest\n\nLiebe(r) **{{Vorname}}**,\n\n- Grillen\n- Musik\n\n"
                                               "![Logo](logo.png)\n");
    const QStringList files = {write("Programm.pdf", "%PDF-1"), write("Anfahrt.txt", "Karte")};
    QStringList arguments = baseArguments();
    arguments[3] = text;
    const Outcome o = runSend(arguments + QStringList{"--dry-run", outDir(), "--first", "1", "--last", "1", "--attach",
                                                      files[0], "--attach", files[1], "--cc", "vorstand@example.org",
                                                      "--bcc", "archiv@example.org", "--reply-to", "kasse@example.org"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();

    const QJsonObject mail = PythonMailParser::parseFile(emlPath(1));
    EXPECT_EQ(mail["structure"].toString(),
              "multipart/mixed(multipart/alternative(text/plain,multipart/related(text/html,image/png)),"
              "application/pdf,text/plain)");
    EXPECT_EQ(mail["text"].toString(), "Sommerfest\n==========\n\nLiebe(r) Hans,\n\n- Grillen\n- Musik\n\n[Logo]\n");
    EXPECT_TRUE(mail["html"].toString().contains("<h1>Sommerfest</h1>\n<p>Liebe(r) <b>Hans</b>,</p>"));
    EXPECT_EQ(PythonMailParser::header(mail, "Cc"), "vorstand@example.org");
    EXPECT_EQ(PythonMailParser::header(mail, "Reply-To"), "kasse@example.org");
    EXPECT_EQ(PythonMailParser::headerCount(mail, "Bcc"), 0);
    EXPECT_FALSE(readBytes(emlPath(1)).contains("archiv@example.org"));
    EXPECT_EQ(mail["attachments"].toArray().size(), 2);
}

// A mailing with everything set, written by --save-mailing and run by --mailing, sends the
// mails the options sent; its preview of every row is the mail the dry run writes.
TEST_F(PostelloSendTest, ASavedMailingRunsWholeAndItsPreviewIsTheMailOfEveryRow)
{
    const auto write = [this](const QString &name, const QByteArray &bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    write(QStringLiteral("logo.png"), QByteArray("\x89PNG\r\n\x1a\nlogo", 12));
    const QString text = write(QStringLiteral("einladung.md"), "Liebe(r) **{{Vorname}}**,\n\n![Logo](logo.png)\n");
    const QString programme = write(QStringLiteral("Programm.pdf"), "%PDF-1");
    for (int row = 1; row <= 4; ++row)
        write(QStringLiteral("Karte-%1.txt").arg(row), "Karte " + QByteArray::number(row));
    QStringList options = baseArguments();
    options[3] = text;
    options += {"--attach", programme, "--attach", dir.filePath(QStringLiteral("Karte-{{Nr}}.txt")), "--cc",
                "vorstand@example.org", "--bcc", "archiv@example.org", "--reply-to", "kasse@example.org",
                "--keep-going", "--unsubscribe", "--priority", "1", "--form", "1", "--title"};
    const QString dirA = dir.filePath(QStringLiteral("a"));
    const QString dirB = dir.filePath(QStringLiteral("b"));
    const auto eml = [](const QString &folder, int row) {
        return readBytes(QDir(folder).filePath(QStringLiteral("%1.eml").arg(row, 5, 10, QLatin1Char('0'))));
    };
    ASSERT_EQ(runSend(options + QStringList{"--dry-run", dirA}).exitCode, 0);

    const QString file = dir.filePath(QStringLiteral("Versand.postello"));
    const Outcome saved = runSend(options + QStringList{"--save-mailing", file});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    ASSERT_TRUE(QFile::exists(file));
    const Outcome again = runSend({"--mailing", file, "--config", configPath(), "--dry-run", dirB});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();

    for (int row = 1; row <= 4; ++row) {
        SCOPED_TRACE(row);
        const QString mail = comparableMail(eml(dirB, row));
        EXPECT_EQ(mail, comparableMail(eml(dirA, row)));
        const QJsonObject parsed = PythonMailParser::parseBytes(eml(dirB, row));
        EXPECT_EQ(PythonMailParser::header(parsed, "Cc"), "vorstand@example.org");
        EXPECT_EQ(PythonMailParser::header(parsed, "Reply-To"), "kasse@example.org");
        EXPECT_FALSE(PythonMailParser::header(parsed, "List-Unsubscribe").isEmpty());
        const QJsonArray files = parsed["attachments"].toArray();
        ASSERT_EQ(files.size(), 2);
        EXPECT_EQ(QByteArray::fromBase64(files[1].toObject()["data_b64"].toString().toLatin1()),
                  "Karte " + QByteArray::number(row));
        EXPECT_TRUE(parsed["structure"].toString().contains("image/png"));

        const Outcome preview = runSend({"--mailing", file, "--config", configPath(), "--preview", QString::number(row)});
        ASSERT_EQ(preview.exitCode, 0) << preview.err.toStdString();
        EXPECT_EQ(comparableMail(preview.out.toUtf8()), mail);
    }
}

// The start, the sending hours and going on by itself go into the mailing file and come back
// from it; an option given with --mailing replaces the file's value and keeps the others.
TEST_F(PostelloSendTest, TheScheduleGoesWithTheMailingFile)
{
    const QString file = dir.filePath(QStringLiteral("geplant.postello"));
    const Outcome saved = runSend(baseArguments() + QStringList{"--start", "2026-03-06 20:00", "--hours", "Mo-Fr 8-18",
                                                                "--continue", "--save-mailing", file});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    const QByteArray bytes = readBytes(file);
    for (const char *line : {"\nBeginn: 2026-03-06 20:00\n", "\nVersandzeiten: Mon-Fri 08:00-18:00\n", "\nFortsetzen: ja\n"})
        EXPECT_TRUE(bytes.contains(line)) << line << bytes.toStdString();

    const QString again = dir.filePath(QStringLiteral("wieder.postello"));
    const Outcome resaved = runSend({"--mailing", file, "--config", configPath(), "--hours", "9-17", "--save-mailing", again});
    ASSERT_EQ(resaved.exitCode, 0) << resaved.err.toStdString();
    const QByteArray rewritten = readBytes(again);
    for (const char *line : {"\nBeginn: 2026-03-06 20:00\n", "\nVersandzeiten: Mon-Sun 09:00-17:00\n", "\nFortsetzen: ja\n"})
        EXPECT_TRUE(rewritten.contains(line)) << line << rewritten.toStdString();
}

// A mailing file that this program cannot open is refused with its name and the line, and
// nothing is sent.
TEST_F(PostelloSendTest, AMailingFileOfANewerFormatOrCutShortIsRefusedByName)
{
    const QString good = dir.filePath(QStringLiteral("gut.postello"));
    ASSERT_EQ(runSend(baseArguments() + QStringList{"--save-mailing", good}).exitCode, 0);
    const QByteArray bytes = readBytes(good);
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString says;
    } cases[] = {
        {"newer", QByteArray(bytes).replace("Postello-Mailing: 2", "Postello-Mailing: 7"), "neueren Postello-Version"},
        {"truncated", bytes.left(bytes.indexOf("Pause:")), "ist unvollständig"},
        {"form out of range", QByteArray(bytes).replace("Anrede: 0", "Anrede: 9"), "„9“ ist kein gültiger Wert für „Anrede“"},
        {"foreign", "Herr;Hans;Meier;hans@example.de\n", "ist keine Versand-Datei von Postello"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        const Outcome o = runSend({"--mailing", path, "--config", configPath(), "--dry-run", outDir()});
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_TRUE(o.err.contains(c.says)) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QDir::toNativeSeparators(path))) << o.err.toStdString();
        EXPECT_FALSE(QDir(outDir()).exists());
    }
}

TEST_F(PostelloSendTest, ATestMailGoesToTheSenderAloneAndIsNotLogged)
{
    POSTELLO_SKIP_WITHOUT_OWN_NETWORK();
    SmtpTestServer server({.port = 25});
    const Outcome o = runSend(baseArguments() + QStringList{"--test-mail", "2", "--cc", "vorstand@example.org"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QStringLiteral("Die Testmail mit der Mail von Zeile 2 ging an einladung@example.org.")))
        << o.err.toStdString();
    const QList<ReceivedMail> mails = server.messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].rcptTos, QStringList{Sender});
    const QJsonObject mail = PythonMailParser::parseFile(mails[0].path);
    EXPECT_EQ(PythonMailParser::header(mail, "Subject"), "[Test] Sommerfest in Köln");
    EXPECT_FALSE(QFile::exists(logPath()));
}

// --- Real runs against aiosmtpd on port 25 ---

TEST_F(PostelloSendTest, RealRunSendsTheRangeAsTheDryRunComposedIt)
{
    POSTELLO_SKIP_WITHOUT_OWN_NETWORK();
    const QStringList options = {"--form", "1", "--title", "--first", "2", "--last", "3"};
    ASSERT_EQ(runSend(dryRun(options)).exitCode, 0);

    SmtpTestServer server({.port = 25});
    const Outcome o = runSend(baseArguments() + options);
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QStringLiteral("2 von 2 Mails versandt.")));

    const QList<ReceivedMail> mails = server.messages();
    ASSERT_EQ(mails.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mails[i].mailFrom, Sender);
        EXPECT_EQ(mails[i].rcptTos, QStringList{RowAddresses[1 + i]});
        // Byte for byte what the dry run wrote, apart from the date and the message ID.
        EXPECT_EQ(withoutDateAndId(mails[i].raw), withoutDateAndId(readBytes(emlPath(2 + i))));
    }
}

// --relay sends the range over connections of --per-connection mails each, byte for byte the
// mails of the normal mode; the setting Relay=1 does the same without the option.
TEST_F(PostelloSendTest, RelayModeCarriesSeveralMailsOnOneConnection)
{
    POSTELLO_SKIP_WITHOUT_OWN_NETWORK();
    const QStringList options = {"--first", "1", "--last", "3"};
    ASSERT_EQ(runSend(dryRun(options)).exitCode, 0);
    {
        SmtpTestServer server({.port = 25, .pipelining = true});
        const Outcome o = runSend(baseArguments() + options + QStringList{"--relay", "--per-connection", "2"});
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("3 von 3 Mails versandt."))) << o.err.toStdString();
        EXPECT_EQ(server.connections(), 2);
        const QList<ReceivedMail> mails = server.messages();
        ASSERT_EQ(mails.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(mails[i].rcptTos, QStringList{RowAddresses[i]});
            EXPECT_EQ(withoutDateAndId(mails[i].raw), withoutDateAndId(readBytes(emlPath(1 + i))));
        }
    }
    QFile config(configPath());
    ASSERT_TRUE(config.open(QIODevice::Append));
    config.write("Relay=1\r\n");
    config.close();
    SmtpTestServer server({.port = 25});
    const Outcome o = runSend(baseArguments() + options + QStringList{"--resend"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(server.messages().size(), 3);
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(PostelloSendTest, AFailedMailInTheMiddleEndsWithStatus1AndTheResumeRow)
{
    POSTELLO_SKIP_WITHOUT_OWN_NETWORK();
    SmtpTestServer server({.port = 25, .reject = {RowAddresses[1]}});
    const Outcome o = runSend(baseArguments() + QStringList{"--last", "3"});
    EXPECT_EQ(o.exitCode, 1) << o.err.toStdString();

    ASSERT_EQ(server.messages().size(), 1);
    EXPECT_EQ(server.messages()[0].rcptTos, QStringList{RowAddresses[0]});
    EXPECT_TRUE(o.err.contains(QStringLiteral("1/3 hans.meier@example.de versandt\n2/3 sabine.schulz@example.de fehlgeschlagen\n")))
        << o.err.toStdString();
    // The failed recipient as the error window lists it, then where to go on.
    EXPECT_TRUE(o.err.contains(QStringLiteral("  Sabine Schulz sabine.schulz@example.de\n"))) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QStringLiteral("Weiter mit --first 2."))) << o.err.toStdString();
    // The reason, as the window's program writes it: one line on standard output.
    EXPECT_EQ(o.out.count(QLatin1Char('\n')), 1);
    EXPECT_TRUE(o.out.contains(QStringLiteral("Mailbox unavailable"))) << o.out.toStdString();
}

// SIGTERM while the list is still being read (a large file on a slow disk, minutes of reading):
// the program ends at once with the stop's status and says that nothing was sent.
TEST_F(PostelloSendTest, SigtermWhileTheListIsReadEndsAtOnce)
{
    const QString list = dir.filePath(QStringLiteral("lang.csv"));
    {
        QFile f(list);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int row = 1; row <= 12000; ++row)
            f.write(QStringLiteral("Herr;Hans;Meier;;hans.meier%1@example.de\n").arg(row).toUtf8());
    }
    QProcess process;
    process.setProcessEnvironment(slowRead(environment(), list));
    process.start(Program, {"--addresses", list, "--text", MailText, "--subject", "Sommerfest", "--config",
                            configPath(), "--dry-run", outDir()});
    ASSERT_TRUE(process.waitForStarted(10000));
    QElapsedTimer clock;
    clock.start();
    while (!hasOpen(process.processId(), list) && clock.elapsed() < 20000)
        QThread::msleep(20);
    ASSERT_TRUE(hasOpen(process.processId(), list)) << "the list was not opened";
    ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), SIGTERM), 0);
    const bool ended = process.waitForFinished(20000);
    if (!ended)
        process.kill();
    ASSERT_TRUE(ended) << "still reading after SIGTERM";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("nichts wurde versandt")));
    EXPECT_TRUE(QDir(outDir()).entryList(QDir::Files).isEmpty());
}

// A file without any address: the error window's design text is no refused row.
TEST_F(PostelloSendTest, AListWithoutAddressesListsNoDesignTextAsARefusedRow)
{
    const QString list = dir.filePath(QStringLiteral("ohne.csv"));
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("kein Empfänger in dieser Zeile\n");
    f.close();
    const Outcome o = runSend({"--addresses", list, "--text", MailText, "--subject", "Sommerfest", "--config",
                               configPath(), "--dry-run", outDir()});
    EXPECT_EQ(o.exitCode, 2) << o.err.toStdString();
    EXPECT_FALSE(o.err.contains(QStringLiteral("Memo1"))) << o.err.toStdString();
}

TEST_F(PostelloSendTest, CtrlCStopsBetweenTwoMailsWithStatus130)
{
    POSTELLO_SKIP_WITHOUT_OWN_NETWORK();
    SmtpTestServer server({.port = 25});
    QProcess process;
    start(process, baseArguments() + QStringList{"--last", "3"});

    // Interrupt as soon as the first mail went through; the run is then in its waits.
    QString err;
    QElapsedTimer clock;
    clock.start();
    while (!err.contains(QStringLiteral("1/3 ")) && clock.elapsed() < 60000) {
        process.waitForReadyRead(100);
        err += QString::fromUtf8(process.readAllStandardError());
    }
    ASSERT_TRUE(err.contains(QStringLiteral("1/3 hans.meier@example.de versandt"))) << err.toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), SIGINT), 0);

    Outcome o = finish(process);
    o.err.prepend(err);
    EXPECT_EQ(o.exitCode, 130) << o.err.toStdString();
    EXPECT_EQ(server.messages().size(), 1);
    EXPECT_TRUE(o.err.contains(QStringLiteral("Weiter mit --first 2."))) << o.err.toStdString();
}

// Lets the test's own server answer while `done` does not hold; false after `limitMs`.
bool pumpUntil(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

// A server that takes the login and never answers it: SIGTERM breaks the session off at
// once, and the program ends with the status of a stopped run and where to resume.
TEST_F(PostelloSendTest, SigtermDuringAHangingLoginEndsAtOnceWithStatus130)
{
    QFile f(configPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("[Smtp0]\r\nServerName=127.0.0.1\r\nServerPort=25\r\nServerUser=anna\r\n"
                           "ServerPassword=geheim\r\nAbsender=%1\r\nSSL=1\r\n")
                .arg(Sender)
                .toUtf8());
    f.close();
    ScriptedSmtpServer server(25);
    server.setExtensions({"AUTH LOGIN"});
    server.script("AUTH", {ScriptedSmtpServer::Silence});

    QProcess process;
    start(process, baseArguments() + QStringList{"--last", "2"});
    ASSERT_TRUE(pumpUntil([&] { return !server.commands().isEmpty() && server.commands().last().startsWith("AUTH"); },
                          60000))
        << process.readAllStandardError().toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), SIGTERM), 0);
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    // The session's own time limit for a reply is 5 minutes.
    ASSERT_TRUE(pumpUntil([&] { return process.state() == QProcess::NotRunning; }, 20000));
    EXPECT_LT(sinceSignal.elapsed(), 20000);

    Outcome o;
    o.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    o.err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(o.exitCode, 130) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QStringLiteral("0 von 2 Mails"))) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QStringLiteral("Weiter mit --first 1."))) << o.err.toStdString();
}

// --- Addresses that cannot work: checked before anything is sent ---

TEST_F(PostelloSendTest, RowsWithoutOneAddressFailInARunAndAreListedByCheck)
{
    POSTELLO_SKIP_WITHOUT_OWN_NETWORK();
    const QString list = dir.filePath(QStringLiteral("liste.csv"));
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(";Hans;Meier;;hans.meier@example.de\r\n"
            ";Sabine;Schulz;;\r\n"
            ";J\xc3\xbcrgen;M\xc3\xbcller;;\"j.mueller@example.de, other@example.com\"\r\n");
    f.close();
    QStringList arguments = baseArguments();
    arguments[1] = list;

    const Outcome dry = runSend(arguments + QStringList{"--dry-run", outDir()});
    EXPECT_EQ(dry.exitCode, 1) << dry.err.toStdString();
    EXPECT_EQ(QDir(outDir()).entryList({QStringLiteral("*.eml")}, QDir::Files), QStringList{"00001.eml"});
    EXPECT_EQ(dry.out, QStringLiteral("ERecipientError: Zeile 2 hat keine E-Mail-Adresse; an sie kann nichts gesendet werden.\n"));
    EXPECT_TRUE(dry.err.contains(QStringLiteral("Weiter mit --first 2."))) << dry.err.toStdString();

    SmtpTestServer server({.port = 25});
    const Outcome check = runSend(arguments + QStringList{"--check"});
    EXPECT_EQ(check.exitCode, 1) << check.err.toStdString();
    EXPECT_TRUE(check.err.contains(QStringLiteral("Zeile 2 hat keine E-Mail-Adresse"))) << check.err.toStdString();
    EXPECT_TRUE(check.err.contains(QStringLiteral("Das E-Mail-Feld von Zeile 3 enthält mehrere Adressen")))
        << check.err.toStdString();
    EXPECT_TRUE(check.err.contains(QStringLiteral("2 von 3 Zeilen des Bereichs würden an ihrer Adresse scheitern.")));
    EXPECT_TRUE(server.messages().isEmpty());

    const Outcome fine = runSend(arguments + QStringList{"--check", "--last", "1"});
    EXPECT_EQ(fine.exitCode, 0) << fine.err.toStdString();
    EXPECT_TRUE(server.messages().isEmpty());
}

// The same person twice (same address, same name) gets one mail; --keep-duplicates sends the
// row as it stands. People who share an address under different names get one each.
TEST_F(PostelloSendTest, ADuplicateRowIsLeftOutUnlessKept)
{
    const QString list = dir.filePath(QStringLiteral("liste.csv"));
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(";Hans;Weber;;weber@example.de\r\n"
            ";Maria;Weber;;weber@example.de\r\n"
            ";Hans;Weber;;Weber@Example.de\r\n");
    f.close();
    QStringList arguments = baseArguments();
    arguments[1] = list;

    const Outcome left = runSend(arguments + QStringList{"--dry-run", outDir()});
    EXPECT_EQ(left.exitCode, 0) << left.err.toStdString();
    EXPECT_EQ(QDir(outDir()).entryList({QStringLiteral("*.eml")}, QDir::Files), QStringList({"00001.eml", "00002.eml"}));
    EXPECT_TRUE(left.err.contains(QStringLiteral("Doppelt, weggelassen: Hans Weber <Weber@Example.de> (wie Zeile 1)")))
        << left.err.toStdString();

    QDir(outDir()).removeRecursively();
    const Outcome kept = runSend(arguments + QStringList{"--dry-run", outDir(), "--keep-duplicates"});
    EXPECT_EQ(kept.exitCode, 0) << kept.err.toStdString();
    EXPECT_EQ(QDir(outDir()).entryList({QStringLiteral("*.eml")}, QDir::Files).size(), 3);
    EXPECT_TRUE(kept.err.contains(QStringLiteral("Zeile 3 wiederholt Zeile 1"))) << kept.err.toStdString();
}

TEST_F(PostelloSendTest, ASenderNeverSetUpStopsBeforeTheFirstMail)
{
    QFile f(configPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Smtp0]\r\nServerName=127.0.0.1\r\nServerPort=25\r\nSSL=1\r\n");
    f.close();
    for (const QStringList &mode : {QStringList{"--dry-run", outDir()}, QStringList{"--check"}}) {
        SCOPED_TRACE(mode.join(' ').toStdString());
        const Outcome o = runSend(baseArguments() + mode);
        EXPECT_EQ(o.exitCode, 2) << o.err.toStdString();
        // The sender's stored default is the field's hint, not an address: no sender is set.
        EXPECT_TRUE(o.err.contains(QStringLiteral("Es ist keine Absender-Adresse eingetragen.")))
            << o.err.toStdString();
        EXPECT_TRUE(QDir(outDir()).entryList({QStringLiteral("*.eml")}, QDir::Files).isEmpty());
    }
}

TEST_F(PostelloSendTest, TheSystemMailProgramsFailureGivesItsReasonOnStandardOutput)
{
    // Debian's msmtp as sendmail, without any configuration to send with, refuses every mail.
    if (!QFileInfo(QStringLiteral("/usr/sbin/sendmail")).isExecutable() || QFile::exists(QStringLiteral("/etc/msmtprc")))
        GTEST_SKIP() << "needs msmtp as sendmail without a system-wide configuration";
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    process.setProcessEnvironment(env);
    process.start(Program, baseArguments() + QStringList{"--mailer", "system", "--last", "1"});
    ASSERT_TRUE(process.waitForStarted(10000));
    const Outcome o = finish(process);
    EXPECT_EQ(o.exitCode, 1) << o.err.toStdString();
    EXPECT_EQ(o.out, QStringLiteral("Exception: Unbekannter Fehler.\n"));
}

// Killed at the most doubtful moment: row 3's mail was taken, its reply is held back, and
// the log shows its attempt without an outcome. The same command is then refused until
// --resume, which leaves out rows 1 and 2 (sent) and 3 (may have gone out) and sends row 4.
TEST_F(PostelloSendTest, KilledInTheMiddleThenResumedEveryRecipientHasOneMail)
{
    POSTELLO_SKIP_WITHOUT_OWN_NETWORK();
    SmtpTestServer server({.port = 25, .takeAndHold = {RowAddresses[2]}});
    QProcess process;
    start(process, baseArguments());
    QElapsedTimer clock;
    clock.start();
    while (server.messages().size() < 3 && clock.elapsed() < 60000)
        process.waitForFinished(100);
    ASSERT_EQ(server.messages().size(), 3) << process.readAllStandardError().toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), SIGKILL), 0);
    process.waitForFinished(10000);

    const Outcome refused = runSend(baseArguments());
    EXPECT_EQ(refused.exitCode, 2) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--resume lässt sie aus, --resend sendet ihnen noch einmal"))) << refused.err.toStdString();
    EXPECT_EQ(server.messages().size(), 3);

    const Outcome resumed = runSend(baseArguments() + QStringList{"--resume"});
    EXPECT_EQ(resumed.exitCode, 0) << resumed.err.toStdString();
    QStringList recipients;
    for (const ReceivedMail &mail : server.messages())
        recipients += mail.rcptTos;
    EXPECT_EQ(recipients, RowAddresses);
    for (const char *line : {"schon an 2 Empfänger dieses Bereichs",
                             "Bei 1 weiteren ist offen, ob die Mail hinausging (Zeilen 3)", "[Überspringen]",
                             "1/4 hans.meier@example.de ausgelassen\n", "3/4 j.mueller@example.de ausgelassen\n",
                             "4/4 k.otieno@example.org versandt\n", "1 von 4 Mails versandt, 3 als schon versandt ausgelassen."})
        EXPECT_TRUE(resumed.err.contains(QString::fromUtf8(line))) << line << "\n" << resumed.err.toStdString();

    // --resend sends again what the log knows.
    const Outcome resent = runSend(baseArguments() + QStringList{"--resend", "--last", "1"});
    EXPECT_EQ(resent.exitCode, 0) << resent.err.toStdString();
    EXPECT_EQ(server.messages().size(), 5);
}

// Two runs of one mailing on one send log at once: the second, started while the first is
// between its mails, is refused with status 4 and a message naming the lock, and sends
// nothing; the first sends every row once. A third run after the first has ended takes the
// lock again (and, with --resume, leaves out every row as sent).
TEST_F(PostelloSendTest, ASecondRunOnTheSameSendLogSendsNothingAndEndsWithStatus4)
{
    POSTELLO_SKIP_WITHOUT_OWN_NETWORK();
    SmtpTestServer server({.port = 25});
    const QStringList arguments = baseArguments() + QStringList{"--pause", "3"};
    QProcess first;
    start(first, arguments);
    QString firstErr;
    QElapsedTimer clock;
    clock.start();
    while (!firstErr.contains(QStringLiteral("1/4 ")) && clock.elapsed() < 60000) {
        first.waitForReadyRead(100);
        firstErr += QString::fromUtf8(first.readAllStandardError());
    }
    ASSERT_TRUE(firstErr.contains(QStringLiteral("1/4 hans.meier@example.de versandt"))) << firstErr.toStdString();

    for (const QStringList &extra : {QStringList{}, QStringList{"--resend"}}) {
        const Outcome second = runSend(arguments + extra);
        EXPECT_EQ(second.exitCode, 4) << second.err.toStdString();
        EXPECT_TRUE(second.err.contains(QStringLiteral("Ein anderer Versand benutzt gerade das Versandprotokoll ")
                                        + QDir::toNativeSeparators(logPath())))
            << second.err.toStdString();
        EXPECT_TRUE(second.err.contains(QDir::toNativeSeparators(logPath() + QStringLiteral(".lock"))));
        EXPECT_TRUE(second.err.contains(QStringLiteral("PID %1").arg(first.processId()))) << second.err.toStdString();
        EXPECT_FALSE(second.err.contains(QStringLiteral("versandt\n"))) << second.err.toStdString();
    }
    ASSERT_TRUE(first.state() == QProcess::Running) << "the first run ended before the second was tried";

    Outcome o = finish(first);
    o.err.prepend(firstErr);
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    QStringList recipients;
    for (const ReceivedMail &mail : server.messages())
        recipients += mail.rcptTos;
    EXPECT_EQ(recipients, RowAddresses);
    EXPECT_FALSE(QFile::exists(logPath() + QStringLiteral(".lock")));

    const Outcome third = runSend(arguments + QStringList{"--resume"});
    EXPECT_EQ(third.exitCode, 0) << third.err.toStdString();
    EXPECT_TRUE(third.err.contains(QStringLiteral("0 von 4 Mails versandt, 4 als schon versandt ausgelassen.")))
        << third.err.toStdString();
    EXPECT_EQ(server.messages().size(), RowAddresses.size());
}

// --- Bad arguments and unreadable files: status 2 and a message that names the fault ---

struct BadCase
{
    const char *name;
    QStringList arguments; // appended to a complete dry-run command line
    const char *message;
};

void PrintTo(const BadCase &c, std::ostream *out) { *out << c.name; }

class BadArguments : public PostelloSendTest, public testing::WithParamInterface<BadCase>
{};

TEST_P(BadArguments, GiveStatus2AndAClearMessage)
{
    const BadCase &c = GetParam();
    QStringList arguments = dryRun(c.arguments);
    const Outcome o = runSend(arguments);
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.message))) << o.err.toStdString();
    EXPECT_FALSE(QDir(outDir()).exists() && !QDir(outDir()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadArguments,
    testing::Values(BadCase{"unknownOption", {"--colour"}, "Unknown option 'colour'."},
                    BadCase{"missingValue", {"--form"}, "Missing value after '--form'."},
                    BadCase{"formOutOfRange", {"--form", "5"}, "--form verlangt eine ganze Zahl von 0 bis 4, nicht „5“."},
                    BadCase{"formOutOfRangeInEnglish", {"--form", "5", "--english"}, "--form wants a whole number from 0 to 4, not '5'."},
                    BadCase{"priorityNotANumber", {"--priority", "hoch"}, "--priority verlangt eine ganze Zahl von 0 bis 4"},
                    BadCase{"negativePause", {"--pause", "-1"}, "--pause verlangt eine ganze Zahl von Sekunden"},
                    BadCase{"unknownMailer", {"--mailer", "outlook"}, "--mailer verlangt smtp oder system, nicht „outlook“."},
                    BadCase{"dryRunWithSystemMailer", {"--mailer", "system"}, "es geht nicht zusammen mit --mailer system"},
                    BadCase{"checkWithDryRun", {"--check"}, "--check sendet und schreibt nichts; es geht nicht zusammen"},
                    BadCase{"strayArgument", {"extra.csv"}, "Unerwartetes Argument „extra.csv“"},
                    BadCase{"clientSecretWithoutSignIn", {"--client-secret", "-"}, "--client-secret gehört nur zu --sign-in."},
                    BadCase{"lastBeforeFirst", {"--first", "3", "--last", "2"}, "--last 2 liegt vor --first 3."},
                    BadCase{"lastBeyondTheList", {"--last", "5"}, "--last 5 liegt hinter dem letzten importierten Empfänger (Zeile 4)."},
                    BadCase{"missingAttachment", {"--attach", "/nonexistent/plan.pdf"}, "Der Anhang „/nonexistent/plan.pdf“ kann nicht gelesen werden."},
                    BadCase{"missingConfig", {"--config", "/nonexistent/Postello.ini"}, "Die Einstellungsdatei „/nonexistent/Postello.ini“ kann nicht gelesen werden."},
                    BadCase{"previewWithDryRun", {"--preview", "1"}, "es geht nicht zusammen mit --dry-run"},
                    BadCase{"previewNotARow", {"--preview", "0"}, "--preview verlangt eine Zeilennummer ab 1, nicht „0“."},
                    BadCase{"resumeAndResend", {"--resume", "--resend"}, "--resume und --resend schließen einander aus."},
                    BadCase{"missingSecondAttachment", {"--attach", MailText, "--attach", "/nonexistent/karte.pdf"},
                            "Der Anhang „/nonexistent/karte.pdf“ kann nicht gelesen werden."},
                    BadCase{"emptyCc", {"--cc", " , "}, "--cc braucht mindestens eine Adresse."},
                    BadCase{"badSizeLimit", {"--max-size", "viel"}, "--max-size braucht eine Größe in MB"},
                    BadCase{"testMailWithDryRun", {"--test-mail", "1"}, "--test-mail sendet nur die Testmail und geht nicht mit --dry-run."},
                    BadCase{"ccNoAddress", {"--cc", "Vorstand"}, "Cc: „Vorstand“ ist nicht genau eine gültige Mailadresse."},
                    BadCase{"tooLarge", {"--attach", MailText, "--max-size", "0.001"}, "mehr als die Grenze von 0,0 MB (mailtext.txt)"},
                    BadCase{"startNoTime", {"--start", "morgen"}, "--start verlangt eine Zeit wie „2026-03-06 20:00“, nicht „morgen“."},
                    BadCase{"hoursBackwards", {"--hours", "Mo-Fr 18-8"}, "--hours verlangt Versandzeiten wie „Mo-Fr 8-18“"},
                    BadCase{"timerWithoutMailing", {"--schedule"}, "--schedule braucht die Versand-Datei (--mailing FILE)"}),
    [](const testing::TestParamInfo<BadCase> &info) { return info.param.name; });

TEST_F(PostelloSendTest, RequiredOptionsAndUnreadableInputs)
{
    const Outcome noSubject = runSend({"--addresses", Addresses, "--text", MailText});
    EXPECT_EQ(noSubject.exitCode, 2);
    EXPECT_TRUE(noSubject.err.contains(QStringLiteral("--subject fehlt."))) << noSubject.err.toStdString();

    const Outcome noFile = runSend({"--addresses", dir.filePath("fehlt.csv"), "--text", MailText, "--subject", "S"});
    EXPECT_EQ(noFile.exitCode, 2);
    EXPECT_TRUE(noFile.err.contains(QStringLiteral("Die Adressdatei"))) << noFile.err.toStdString();

    // A list without one usable recipient leaves nothing to send.
    const QString refusedOnly = dir.filePath(QStringLiteral("rollen.csv"));
    QFile f(refusedOnly);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(";;;;info@example.com\r\n;;;;;\r\n");
    f.close();
    const Outcome none = runSend({"--addresses", refusedOnly, "--text", MailText, "--subject", "S", "--dry-run", outDir()});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(none.err.contains(QStringLiteral("steht kein Empfänger, an den gesendet werden könnte"))) << none.err.toStdString();
}

// Files named on the command line that cannot be read stop the run before anything is sent,
// with status 2 and the file's name: a missing --suppress list (which would suppress
// nothing), and named pipes, folders and oversized lines, which are never read.
struct NamedFileCase
{
    const char *name;
    const char *option;
    std::function<void(const QString &path)> make; // nothing: the file is missing
    const char *message;                           // %1 the path
};

void PrintTo(const NamedFileCase &c, std::ostream *out) { *out << c.name; }

class UnreadableNamedFile : public PostelloSendTest, public testing::WithParamInterface<NamedFileCase>
{};

TEST_P(UnreadableNamedFile, StopsWithStatus2AndTheFilesName)
{
    const NamedFileCase &c = GetParam();
    const QString path = dir.filePath(QStringLiteral("benannt.txt"));
    if (c.make)
        c.make(path);
    QStringList arguments = dryRun({});
    const qsizetype at = arguments.indexOf(QString::fromLatin1(c.option));
    if (at >= 0)
        arguments[at + 1] = path;
    else
        arguments << QString::fromLatin1(c.option) << path;
    const Outcome o = runSend(arguments);
    EXPECT_EQ(o.exitCode, 2) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.message).arg(path))) << o.err.toStdString();
    EXPECT_FALSE(QDir(outDir()).exists() && !QDir(outDir()).isEmpty());
}

void makeFifo(const QString &path)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("mkfifo"), {path}), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableNamedFile,
    testing::Values(
        NamedFileCase{"missingSuppressionList", "--suppress", nullptr, "--suppress: Die Datei %1 gibt es nicht."},
        NamedFileCase{"suppressionListAPipe", "--suppress", makeFifo,
                      "--suppress: %1 ist keine gewöhnliche Datei (sondern ein Ordner, eine benannte Pipe oder ein "
                      "Gerät) und wird nicht gelesen."},
        NamedFileCase{"suppressionListWithAHugeLine", "--suppress",
                      [](const QString &path) {
                          QFile f(path);
                          ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                          f.write(QByteArray(5000, 'x') + "\n");
                        },
                      "--suppress: Die Sperrliste %1 wird nicht gelesen: Zeile 1 ist länger als 1000 Bytes"},
        NamedFileCase{"mailTextAPipe", "--text", makeFifo, "Die Mailtext-Datei „%1“ ist keine gewöhnliche Datei"},
        NamedFileCase{"addressFileAFolder", "--addresses", [](const QString &path) { QDir().mkpath(path); },
                      "Die Adressdatei „%1“ ist keine gewöhnliche Datei"},
        NamedFileCase{"attachmentAPipe", "--attach", makeFifo, "Der Anhang „%1“ ist keine gewöhnliche Datei"}),
    [](const testing::TestParamInfo<NamedFileCase> &info) { return info.param.name; });

TEST_F(PostelloSendTest, HelpExplainsEveryOption)
{
    const Outcome o = runSend({"--help"});
    EXPECT_EQ(o.exitCode, 0);
    for (const char *option : {"--addresses FILE", "--text FILE", "--subject TEXT", "--attach FILE", "--form 0-4",
                               "--title", "--english", "--priority 0-4", "--receipt", "--first N", "--last N",
                               "--pause SECONDS", "--mailer smtp|system", "--config INI", "--dry-run DIR", "--check",
                               "--preview ROW", "{{Vorname}}", "{{FirstName}}", "--resume", "--resend", "130",
                               "--cc ADDRESSES", "--bcc ADDRESSES", "--reply-to ADDRESS", "--max-size MB",
                               "--test-mail ROW", "*.md", "--keep-duplicates"})
        EXPECT_TRUE(o.out.contains(QString::fromLatin1(option))) << option;
    // Where the send log lies, for this user.
    EXPECT_TRUE(o.out.contains(QStringLiteral("\n  ") + logPath() + QLatin1Char('\n'))) << o.out.toStdString();
}

// --- Sending within the providers' rules ---

// --keep-going goes on past a refused recipient; --suppress leaves a listed row out; both
// are named, and the refused row makes the status 1.
TEST_F(PostelloSendTest, KeepGoingPastARefusedRecipientAndASuppressedRow)
{
    POSTELLO_SKIP_WITHOUT_OWN_NETWORK();
    const QString list = dir.filePath(QStringLiteral("sperrliste.txt"));
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("# Abmeldungen\nK.Otieno@example.org\n");
    f.close();
    SmtpTestServer server({.port = 25, .reject = {RowAddresses[1]}});
    const Outcome o = runSend(baseArguments() + QStringList{"--keep-going", "--suppress", list});
    EXPECT_EQ(o.exitCode, 1) << o.err.toStdString();

    QStringList received;
    for (const ReceivedMail &mail : server.messages())
        received += mail.rcptTos;
    EXPECT_EQ(received, (QStringList{RowAddresses[0], RowAddresses[2]}));
    for (const char *line : {"Auf der Sperrliste, wird nicht beliefert: Zeile 4 k.otieno@example.org\n",
                             "2/4 sabine.schulz@example.de fehlgeschlagen\n", "3/4 j.mueller@example.de versandt\n",
                             "4/4 k.otieno@example.org gesperrt (Sperrliste)\n", "1 Empfänger abgelehnt (Zeilen 2).\n"})
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(line))) << line << "\n" << o.err.toStdString();
}

// A server that refuses every recipient: --keep-going stops after --max-refusals refusals in a
// row, says the server may be refusing everything with its last reply as it came, and names
// the row to go on from.
TEST_F(PostelloSendTest, KeepGoingStopsWhenTheServerRefusesEveryRecipient)
{
    POSTELLO_SKIP_WITHOUT_OWN_NETWORK();
    SmtpTestServer server({.port = 25, .reject = RowAddresses});
    const Outcome o = runSend(baseArguments() + QStringList{"--keep-going", "--max-refusals", "2"});
    EXPECT_EQ(o.exitCode, 1) << o.err.toStdString();
    EXPECT_TRUE(server.messages().isEmpty());
    EXPECT_TRUE(o.err.contains(QStringLiteral("Der Server hat 2 Empfänger nacheinander abgelehnt und lehnt vielleicht "
                                              "jeden ab; angehalten. 0 von 4 Mails versandt. Weiter mit --first 3. Die "
                                              "letzte Antwort des Servers: 550 5.1.1 Mailbox unavailable\n")))
        << o.err.toStdString();
    EXPECT_FALSE(o.err.contains(QStringLiteral("3/4 "))) << o.err.toStdString();

    const Outcome wrong = runSend(baseArguments() + QStringList{"--keep-going", "--max-refusals", "-1"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("--max-refusals verlangt eine ganze Zahl, 0 oder mehr, nicht „-1“.")))
        << wrong.err.toStdString();
}

// The daily limit stops with status 3 and the row to go on from; a second run the same day
// counts the first one's mails from the send log and sends nothing more.
TEST_F(PostelloSendTest, TheDailyLimitStopsWithStatus3AndCountsEarlierRunsOfTheDay)
{
    POSTELLO_SKIP_WITHOUT_OWN_NETWORK();
    SmtpTestServer server({.port = 25});
    const Outcome first = runSend(baseArguments() + QStringList{"--per-day", "2"});
    EXPECT_EQ(first.exitCode, 3) << first.err.toStdString();
    EXPECT_EQ(server.messages().size(), 2);
    EXPECT_TRUE(first.err.contains(QStringLiteral("Tageslimit von 2 Empfängern erreicht; 2 von 4 Mails versandt")))
        << first.err.toStdString();
    EXPECT_TRUE(first.err.contains(QStringLiteral("(ab Zeile 3)."))) << first.err.toStdString();

    const Outcome again = runSend(baseArguments() + QStringList{"--per-day", "2", "--resume"});
    EXPECT_EQ(again.exitCode, 3) << again.err.toStdString();
    EXPECT_EQ(server.messages().size(), 2);

    const Outcome wrong = runSend(baseArguments() + QStringList{"--per-day", "viele"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("--per-day verlangt eine ganze Zahl, 0 oder mehr, nicht „viele“.")));
}

// --unsubscribe: a mailto: to the sender; with an https address, the address filled in for
// each row (values percent-encoded) before the mailto:, and the one-click header.
TEST_F(PostelloSendTest, UnsubscribeHeaders)
{
    ASSERT_EQ(runSend(dryRun({"--unsubscribe"})).exitCode, 0);
    QJsonObject mail = PythonMailParser::parseFile(emlPath(1));
    EXPECT_EQ(PythonMailParser::header(mail, "List-Unsubscribe"),
              QStringLiteral("<mailto:einladung@example.org?subject=unsubscribe>"));
    EXPECT_TRUE(PythonMailParser::header(mail, "List-Unsubscribe-Post").isEmpty());

    const Outcome o = runSend(dryRun({"--unsubscribe", "https://example.org/ab?m={{E-Mail}}&n={{Name}}"}));
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    mail = PythonMailParser::parseFile(emlPath(3));
    EXPECT_TRUE(mail.value("defects").toArray().isEmpty());
    EXPECT_EQ(PythonMailParser::header(mail, "List-Unsubscribe"),
              QStringLiteral("<https://example.org/ab?m=j.mueller%40example.de&n=M%C3%BCller>, "
                             "<mailto:einladung@example.org?subject=unsubscribe>"));
    EXPECT_EQ(PythonMailParser::header(mail, "List-Unsubscribe-Post"), QStringLiteral("List-Unsubscribe=One-Click"));

    for (const char *url : {"http://example.org/ab?m={{E-Mail}}", "https://example.org/ab", "https://example.org/{{Wer}}"}) {
        const Outcome refused = runSend(dryRun({"--unsubscribe", url}));
        EXPECT_EQ(refused.exitCode, 2) << url;
        EXPECT_TRUE(refused.err.contains(QStringLiteral("Abmelde-Adresse"))) << refused.err.toStdString();
    }
}

TEST_F(PostelloSendTest, HelpNamesTheProvidersRules)
{
    const Outcome o = runSend({"--help"});
    for (const char *option : {"--keep-going", "--suppress FILE", "--per-minute N", "--per-day N", "--max-refusals N",
                               "\n  3 ",
                               "--unsubscribe [URL]"})
        EXPECT_TRUE(o.out.contains(QString::fromLatin1(option))) << option;
}

} // namespace

TEST_F(PostelloSendTest, SignInWithADeviceCodeStoresTheSignInProtectedAndPrintsNoToken)
{
    OAuthTestServer provider;
    const OAuthConfig c = provider.config();
    {
        QFile f(configPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Smtp0]\r\nServerName=smtp.example.test\r\nServerPort=587\r\n"
                               "ServerUser=anna@example.test\r\nAbsender=%1\r\nSSL=1\r\nOAuthProvider=2\r\n"
                               "OAuthClientId=%2\r\nOAuthAuthorizationUrl=%3\r\nOAuthTokenUrl=%4\r\n"
                               "OAuthDeviceUrl=%5\r\nOAuthScopes=%6\r\n")
                    .arg(Sender, c.clientId, c.authorizationUrl, c.tokenUrl, c.deviceUrl, c.scopes)
                    .toUtf8());
    }
    QProcess process;
    start(process, {QStringLiteral("--sign-in"), QStringLiteral("--english"), QStringLiteral("--config"), configPath()});
    // The program prints the address and the code to enter on another device, then waits.
    QString printed;
    static const QRegularExpression codeLine(QStringLiteral("open (\\S+) in a browser on any device and enter the code (\\S+)"));
    QRegularExpressionMatch found;
    QElapsedTimer clock;
    clock.start();
    while (!(found = codeLine.match(printed)).hasMatch() && clock.elapsed() < 20000) {
        process.waitForReadyRead(200);
        printed += QString::fromUtf8(process.readAllStandardOutput());
    }
    ASSERT_TRUE(found.hasMatch()) << printed.toStdString();
    EXPECT_TRUE(found.captured(1).startsWith(provider.url(QString())));
    provider.approveDevice(found.captured(2));

    Outcome o = finish(process);
    o.out.prepend(printed);
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(u"Signed in as anna@example.test"_qs) || o.out.contains(u"Signed in as anna@example.test"_qs));
    const QByteArray ini = readBytes(configPath());
    EXPECT_TRUE(ini.contains("SMTPAuthenticationType=2")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("OAuthRefreshToken=aes256gcm:")) << ini.toStdString();
    // Neither token reaches the file in the clear, nor the terminal.
    for (const char *token : {"rt-", "at-"}) {
        EXPECT_FALSE(ini.contains(QByteArray("=") + token)) << token;
        EXPECT_FALSE(o.out.contains(QLatin1String(token)) || o.err.contains(QLatin1String(token))) << token;
    }
}

TEST_F(PostelloSendTest, SignInByBrowserWithAClientSecretFromStandardInputStoresBothProtected)
{
    // A provider without a device sign-in that wants the client secret, as Google.
    const QString secret = QStringLiteral("GOCSPX-secret-of-the-desktop-app");
    OAuthTestServer provider(OAuthTestServer::Options{.clientSecret = secret, .google = true});
    const OAuthConfig c = provider.config();
    {
        QFile f(configPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Smtp0]\r\nServerName=smtp.example.test\r\nServerPort=465\r\n"
                               "ServerUser=anna@example.test\r\nAbsender=%1\r\nSSL=1\r\nOAuthProvider=2\r\n"
                               "OAuthClientId=%2\r\nOAuthAuthorizationUrl=%3\r\nOAuthTokenUrl=%4\r\nOAuthScopes=%5\r\n")
                    .arg(Sender, c.clientId, c.authorizationUrl, c.tokenUrl, c.scopes)
                    .toUtf8());
    }
    QProcess process;
    start(process, {QStringLiteral("--sign-in"), QStringLiteral("--client-secret"), QStringLiteral("-"),
                    QStringLiteral("--config"), configPath()});
    process.write(secret.toUtf8() + '\n');
    process.closeWriteChannel();
    // The program prints the address to open on this machine; the stand-in browser follows it
    // to the program's loopback listener.
    QString printed;
    static const QRegularExpression addressLine(QStringLiteral("^(http://127\\.0\\.0\\.1:\\d+/authorize\\S+)$"),
                                                QRegularExpression::MultilineOption);
    QRegularExpressionMatch found;
    QElapsedTimer clock;
    clock.start();
    while (!(found = addressLine.match(printed)).hasMatch() && clock.elapsed() < 20000) {
        process.waitForReadyRead(200);
        printed += QString::fromUtf8(process.readAllStandardOutput());
    }
    ASSERT_TRUE(found.hasMatch()) << printed.toStdString();
    EXPECT_FALSE(found.captured(1).contains(u"client_secret"_qs));
    BrowserStandIn browser;
    browser.open(QUrl(found.captured(1)));
    while ((process.state() != QProcess::NotRunning || browser.statusOfRedirect() == 0) && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        process.waitForFinished(50);
    }
    ASSERT_EQ(process.state(), QProcess::NotRunning);
    Outcome o;
    o.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    o.out = printed + QString::fromUtf8(process.readAllStandardOutput());
    o.err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(o.exitCode, 0) << o.out.toStdString() << o.err.toStdString();
    EXPECT_EQ(browser.statusOfRedirect(), 200);
    const QByteArray ini = readBytes(configPath());
    EXPECT_TRUE(ini.contains("OAuthClientSecret=aes256gcm:")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("OAuthRefreshToken=aes256gcm:")) << ini.toStdString();
    // Neither the secret nor a token reaches the file or the terminal in the clear.
    for (const QString &hidden : {secret, QStringLiteral("rt-"), QStringLiteral("at-")}) {
        EXPECT_FALSE(ini.contains("=" + hidden.toUtf8())) << hidden.toStdString();
        EXPECT_FALSE(o.out.contains(hidden) || o.err.contains(hidden)) << hidden.toStdString();
    }
}

namespace {

// A shared newsletter text that names the user's other files as pictures stops the run before
// its first mail, each file listed with the reason; nothing of them is written.
TEST_F(PostelloSendTest, PicturesOutsideTheTextsFolderStopTheRun)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("newsletter"))));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("privat"))));
    {
        QFile key(dir.filePath(QStringLiteral("privat/id_test")));
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        key.write("-----BEGIN OPENSSH PRIVATE KEY-----\n");
    }
    const QString text = dir.filePath(QStringLiteral("newsletter/einladung.html"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<p>Hallo {{Vorname}}</p><img src=\"../privat/id_test\"><img src=\"file:///etc/passwd\">"
                "<img src=\"/proc/self/environ\">");
    }
    const Outcome o = runSend({"--addresses", Addresses, "--text", text, "--subject", "Einladung", "--config", configPath(),
                               "--dry-run", outDir()});
    EXPECT_EQ(o.exitCode, 2) << o.err.toStdString();
    const QString outside =
        QStringLiteral("  Bild %1 im formatierten Text: liegt nicht im Ordner des Textes (oder darunter) und wurde "
                       "nicht im Editor gewählt\n");
    for (const QString &path : {dir.filePath(QStringLiteral("privat/id_test")), QStringLiteral("/etc/passwd"),
                                QStringLiteral("/proc/self/environ")})
        EXPECT_TRUE(o.err.contains(outside.arg(QDir::toNativeSeparators(path)))) << o.err.toStdString();
    EXPECT_TRUE(QDir(outDir()).entryList({QStringLiteral("*.eml")}, QDir::Files).isEmpty());
}

// A mailing file from elsewhere cannot widen where its pictures come from: a text folder or
// "picked" pictures outside the mailing file's own folder count for nothing.
TEST_F(PostelloSendTest, AMailingFileCannotNameAPictureFolderOutsideItsOwn)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("geteilt"))));
    {
        QFile picture(dir.filePath(QStringLiteral("ausweis.png")));
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        picture.write(QByteArray("\x89PNG\r\n\x1a\nprivat", 14));
    }
    const QString file = dir.filePath(QStringLiteral("geteilt/newsletter.postello"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("Postello-Mailing: 2\nAdressen: " + Addresses + "\nBetreff: Neues\nFormat: html\nTextordner: /\n"
                 "Bild: " + dir.filePath(QStringLiteral("ausweis.png")) + "\nTextzeilen: 1\n\n<p>Hallo</p><img src=\""
                 + dir.filePath(QStringLiteral("ausweis.png")) + "\">\n")
                    .toUtf8());
    }
    const Outcome o = runSend({"--mailing", file, "--config", configPath(), "--dry-run", outDir()});
    EXPECT_EQ(o.exitCode, 2) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QStringLiteral("liegt nicht im Ordner des Textes"))) << o.err.toStdString();
    EXPECT_TRUE(QDir(outDir()).entryList({QStringLiteral("*.eml")}, QDir::Files).isEmpty());
}

} // namespace

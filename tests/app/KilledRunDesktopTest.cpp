// The program killed in the middle of a run, on a real X display with a window manager
// (tests/support/on-desktop.sh): started again, the mailing it kept is accepted and the run
// resumed as a person does it, with xdotool. Every recipient, Cc and Bcc then has exactly
// one complete mail. The program runs as a process of its own, from a folder of its own
// (its settings beside it), with its configuration and data folders in the test's folder.
#include "support/GuiTestApp.h"
#include "support/OwnNetwork.h"
#include "support/ProgramOnDesktop.h"
#include "support/PythonMailParser.h"
#include "support/SmtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>


namespace {

constexpr int Patience = ProgramOnDesktop::Patience;

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(KilledRun, ResumedInTheWindowEveryRecipientCcAndBccHasOneCompleteMail)
{
    POSTELLO_SKIP_WITHOUT_OWN_NETWORK(); // the plain session goes to port 25
    guiTestApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString home = dir.path();
    const QString folder = home + QStringLiteral("/bin");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(QStringLiteral(POSTELLO_OUTPUT_DIR "/postello"), folder + QStringLiteral("/postello")));
    ASSERT_TRUE(QFile::setPermissions(folder + QStringLiteral("/postello"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(QFile::copy(QStringLiteral(POSTELLO_SOURCE_DIR "/data/Vornamen.csv"), folder + QStringLiteral("/Vornamen.csv")));
    write(folder + QStringLiteral("/Postello.ini"), "[Smtp0]\r\nServerName=127.0.0.1\r\nServerPort=25\r\nServerUser=\r\n"
                                                    "Absender=verein@example.org\r\nMeinName=Der Verein\r\nSSL=1\r\n");

    QStringList addresses;
    QByteArray list;
    const char *const names[][3] = {{"Herr", "Klaus", "Weber"}, {"Frau", "Anna", "Berger"}, {"Frau", "Zoe", "Zander"},
                                    {"Herr", "Bernd", "Adler"}, {"Frau", "Eva", "Ernst"},   {"Herr", "Ole", "Olsen"}};
    for (const auto &n : names) {
        addresses << QStringLiteral("%1.%2@example.org").arg(QString::fromUtf8(n[1]).toLower(), QString::fromUtf8(n[2]).toLower());
        list += QByteArray(n[0]) + ';' + n[1] + ';' + n[2] + ";;" + addresses.last().toUtf8() + "\r\n";
    }
    write(home + QStringLiteral("/liste.csv"), list);
    write(home + QStringLiteral("/logo.png"), QByteArray("\x89PNG\r\n\x1a\nlogo", 12));
    write(home + QStringLiteral("/Programm.pdf"), "%PDF-1 Programm");
    for (int row = 1; row <= 6; ++row)
        write(home + QStringLiteral("/Karte-%1.txt").arg(row), "Karte " + QByteArray::number(row));
    const QString text = QStringLiteral("Liebe(r) **{{Vorname}}**,");
    // The mailing the window kept, as a program that was not closed left it.
    write(home + QStringLiteral("/config/Postello/Aktuell.mailing"),
          ("Postello-Mailing: 2\nKennung: erinnerung-1\nAdressen: " + home + "/liste.csv\nBetreff: Erinnerung Nr. {{Nr}}\n"
           "Anhang: " + home + "/Programm.pdf\nAnhang: " + home + "/Karte-{{Nr}}.txt\nAnrede: 0\nTitel: nein\n"
           "Prioritaet: 2\nEmpfangsbestaetigung: nein\nErster: 1\nLetzter: 6\nPause: 3\nKopie: vorstand@example.org\n"
           "Blindkopie: archiv@example.org\nAntwort-an: kasse@example.org\nGroessengrenze: 20971520\n"
           "Weitermachen: ja\nFormat: markdown\nTextordner: " + home + "\nZustand: Entwurf\nTextzeilen: 3\n\n" + text +
           "\n\n![Logo](logo.png)\n")
              .toUtf8());

    SmtpTestServer server({.port = 25});
    {
        ProgramOnDesktop program(folder + QStringLiteral("/postello"), home);
        ASSERT_TRUE(program.start());
        ASSERT_TRUE(program.answerWithReturn()) << "the kept mailing was not offered";
        ASSERT_TRUE(QTest::qWaitFor([&] { return program.windows().size() == 1; }, Patience));
        ASSERT_TRUE(program.click(Control::SendBut));
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.messages().size() >= 2; }, 60000)) << "the run did not start";
        // Between two mails, in the pause of three seconds: a mail whose hand-over was under
        // way may or may not have gone out, and a resume rightly leaves such a row out.
        program.kill();
    }
    const qsizetype beforeKill = server.messages().size();
    ASSERT_LT(beforeKill, 6);
    std::cout << beforeKill << " mails before the kill\n";
    {
        ProgramOnDesktop program(folder + QStringLiteral("/postello"), home);
        ASSERT_TRUE(program.start());
        ASSERT_TRUE(program.answerWithReturn()) << "the unfinished run was not offered";
        ASSERT_TRUE(QTest::qWaitFor([&] { return program.windows().size() == 1; }, Patience));
        ASSERT_TRUE(program.click(Control::SendBut));
        ASSERT_TRUE(program.answerWithReturn()) << "no question about the rows sent before";
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.messages().size() >= 6; }, 60000))
            << server.messages().size() << " mails";
        QTest::qWait(1500); // nothing more comes
    }

    QMap<QString, int> mails;
    for (const ReceivedMail &mail : server.messages()) {
        for (const QString &to : mail.rcptTos)
            ++mails[to];
        const QJsonObject parsed = PythonMailParser::parseBytes(mail.raw);
        EXPECT_EQ(parsed["attachments"].toArray().size(), 2) << mail.path.toStdString();
        EXPECT_TRUE(parsed["structure"].toString().contains("image/png")) << mail.path.toStdString();
        EXPECT_TRUE(parsed["html"].toString().contains("<b>")) << "the formatting came back";
        EXPECT_EQ(PythonMailParser::header(parsed, "Reply-To"), "kasse@example.org");
    }
    QMap<QString, int> expected;
    for (const QString &address : addresses)
        expected[address] = 1;
    expected[QStringLiteral("vorstand@example.org")] = 6;
    expected[QStringLiteral("archiv@example.org")] = 6;
    EXPECT_EQ(mails, expected);
}

} // namespace

/*
 * Pins down how IniFile reads settings and rewrites them, comparing exact file bytes as well as
 * the values read back. The fixture offers one path in a temporary folder: write() puts raw bytes
 * there, an IniFile built afterwards reads or changes them, and contents() fetches the bytes that
 * result. A test that starts from a given file must write it before building the IniFile that
 * should see it. A second IniFile on the same path shows that a value came from disk and not from
 * the first object's memory. Two parameterized suites, for damaged files and for integers, reuse
 * the fixture.
 */
#include "window/ErrorSentence.h"
#include "platform/system/PostelloError.h"
#include "platform/text/IniFile.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The raw file texts below spell this name out as [Smtp0], so both must change together.
const QString Section = QStringLiteral("Smtp0");

class IniFileTest : public testing::Test
{
protected:
    // Only names the file and creates nothing, so a test that skips write() starts without one.
    QString path() const { return m_dir.filePath(QStringLiteral("Postello.ini")); }

    // The bytes go in without text mode, so CR, NUL and invalid UTF-8 arrive unchanged.
    // ASSERT_TRUE needs a void function and leaves only this one, not the calling test.
    void write(const QByteArray &contents)
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
    }

    // A file that cannot be opened gives the same empty array as an empty file, so a test for
    // absence has to ask QFile::exists.
    QByteArray contents() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // GoogleTest builds a new fixture for each test, so no test sees another's file; the folder
    // goes with the fixture.
    QTemporaryDir m_dir;
};

TEST_F(IniFileTest, MissingFileGivesDefaultsAndTheFirstWriteCreatesIt)
{
    IniFile ini(path());
    EXPECT_FALSE(ini.hasKey(Section, QStringLiteral("ServerName")));
    EXPECT_EQ(ini.readString(Section, QStringLiteral("ServerName"), QStringLiteral("fallback")), u"fallback"_qs);
    EXPECT_EQ(ini.readInteger(Section, QStringLiteral("SSL"), 7), 7);
    // Has to be asked before the first write: building the object and reading defaults must leave
    // no file behind.
    EXPECT_FALSE(QFile::exists(path()));

    ini.writeString(Section, QStringLiteral("ServerName"), QStringLiteral("mail.example.org"));
    ini.writeInteger(Section, QStringLiteral("SSL"), 1);
    // The section line is made once, by the first write; the second key joins it.
    EXPECT_EQ(contents(), "[Smtp0]\nServerName=mail.example.org\nSSL=1\n");
    EXPECT_EQ(IniFile(path()).readInteger(Section, QStringLiteral("ssl"), 0), 1); // names ignore case
}

TEST_F(IniFileTest, KeepsOtherSectionsKeysOrderAndComments)
{
    write("; written by hand\n"
          "\n"
          "[Other]\n"
          "; keep me\n"
          "Zeta=1\n"
          "Alpha=2\n"
          "[Smtp0]\n"
          "ServerPort=25\n"
          "; the login\n"
          "ServerUser=jane\n"
          "; end of file\n");
    IniFile ini(path());
    // An existing key is changed where it stands. The new key goes after the section's last entry,
    // ServerUser, and before the comment that ends the file.
    ini.writeString(Section, QStringLiteral("ServerPort"), QStringLiteral("587"));
    ini.writeString(Section, QStringLiteral("Absender"), QStringLiteral("jane@example.org"));

    const QByteArray text = contents();
    // The rewrite sets its own spacing: one blank line before a comment that is followed by
    // entries, two before a section that has something above it, none before the closing comment.
    EXPECT_EQ(text, "; written by hand\n"
                    "\n"
                    "\n"
                    "[Other]\n"
                    "\n"
                    "; keep me\n"
                    "Zeta=1\n"
                    "Alpha=2\n"
                    "\n"
                    "\n"
                    "[Smtp0]\n"
                    "ServerPort=587\n"
                    "\n"
                    "; the login\n"
                    "ServerUser=jane\n"
                    "Absender=jane@example.org\n"
                    "; end of file\n");
    // The layout settles: reading and writing the same again changes nothing.
    IniFile(path()).writeString(Section, QStringLiteral("ServerPort"), QStringLiteral("587"));
    // A fresh object starts from the spaced text, so blank lines that grew with each save would
    // show here.
    EXPECT_EQ(contents(), text);
}

TEST_F(IniFileTest, ReadsWindows1252AndKeepsThatEncoding)
{
    // A lone FC byte is not valid UTF-8, which makes this an ANSI file.
    write("[Smtp0]\r\nMeinName=J\xFCrgen M\xFCller\r\nServerName=smtp.example.org\r\n");
    IniFile ini(path());
    EXPECT_EQ(ini.encoding(), TextEncoding::Ansi);
    EXPECT_EQ(ini.readString(Section, QStringLiteral("MeinName"), {}), u"Jürgen Müller"_qs);

    ini.writeString(Section, QStringLiteral("ReplyTo"), QStringLiteral("Grüße"));
    // The line came in with CRLF; the LF right after the name shows that the rewrite ends lines
    // with LF alone.
    EXPECT_TRUE(contents().contains("MeinName=J\xFCrgen M\xFCller\n"));
    // The literal is split because a hex escape takes every hex digit that follows, and would
    // swallow the e.
    EXPECT_TRUE(contents().contains("ReplyTo=Gr\xFC\xDF" "e\n"));
}

TEST_F(IniFileTest, Windows1252FileBecomesUtf8RatherThanLoseACharacter)
{
    write("[Smtp0]\nMeinName=J\xFCrgen\n");
    IniFile ini(path());
    // Windows-1252 has no Ł, so the whole file has to change its encoding. The old name must be
    // converted along with it, from the single byte FC to C3 BC.
    ini.writeString(Section, QStringLiteral("ReplyTo"), QStringLiteral("Łukasz"));
    IniFile again(path());
    EXPECT_EQ(again.encoding(), TextEncoding::Utf8);
    EXPECT_EQ(again.readString(Section, QStringLiteral("MeinName"), {}), u"Jürgen"_qs);
    EXPECT_EQ(again.readString(Section, QStringLiteral("ReplyTo"), {}), u"Łukasz"_qs);
}

TEST_F(IniFileTest, ReadsUtf8AndKeepsItsMark)
{
    write("\xEF\xBB\xBF[Smtp0]\nMeinName=J\xC3\xBCrgen\n");
    IniFile ini(path());
    // Finding the key also shows that the mark was not taken as part of the section line.
    EXPECT_EQ(ini.readString(Section, QStringLiteral("MeinName"), {}), u"Jürgen"_qs);
    ini.writeString(Section, QStringLiteral("SSL"), QStringLiteral("0"));
    EXPECT_TRUE(contents().startsWith("\xEF\xBB\xBF[Smtp0]\nMeinName=J\xC3\xBCrgen\n"));
}

TEST_F(IniFileTest, ValuesKeepOuterSpacesAndCannotStartALine)
{
    IniFile ini(path());
    ini.writeString(Section, QStringLiteral("ServerUser"), QStringLiteral(" jane "));
    // Written raw, the breaks would make SSL=1 an entry of its own and [Other] a new section.
    ini.writeString(Section, QStringLiteral("ServerName"), QStringLiteral("evil\r\nSSL=1\n[Other]"));
    IniFile again(path());
    EXPECT_EQ(again.readString(Section, QStringLiteral("ServerUser"), {}), u" jane "_qs);
    EXPECT_FALSE(again.hasKey(Section, QStringLiteral("SSL")));
    // Only the beginning is fixed; what takes the place of the line breaks is left open.
    EXPECT_TRUE(again.readString(Section, QStringLiteral("ServerName"), {}).startsWith(u"evil"));
}

// Files that lost settings: what follows a NUL byte or a lone CR must still be read, and
// a write must leave a file that reads back to every entry plus the new one.
struct DamagedFileCase
{
    // Becomes the end of the test's name, so it may hold only letters and digits.
    const char *name;
    QByteArray contents;
    QList<std::pair<QString, QString>> entries; // "section/key" and its value, before and after
};

// GoogleTest finds this through the argument's namespace and prints the name instead of the
// struct's raw bytes.
void PrintTo(const DamagedFileCase &c, std::ostream *out) { *out << c.name; }

// The literal's bytes, NUL bytes included.
template<std::size_t N> QByteArray bytes(const char (&text)[N])
{
    // N counts the closing NUL, which is left off. The length must be passed, as QByteArray would
    // otherwise stop at the first NUL inside the text.
    return QByteArray(text, N - 1);
}

// IniFileTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DamagedFileTest : public IniFileTest, public testing::WithParamInterface<DamagedFileCase>
{};

TEST_P(DamagedFileTest, IsReadWholeAndWrittenSoThatItLoadsBack)
{
    // Splits at the first slash: "Other/K" is key K in Other, and "/K" is K in the section with
    // the empty name, before any section line. The default "<missing>" tells a lost key from an
    // empty value.
    const auto expectEntries = [](const IniFile &ini, const QList<std::pair<QString, QString>> &entries) {
        for (const auto &[name, value] : entries) {
            const QString section = name.section(u'/', 0, 0);
            const QString key = name.section(u'/', 1);
            EXPECT_EQ(ini.readString(section, key, QStringLiteral("<missing>")), value) << name.toStdString();
        }
    };
    write(GetParam().contents);
    IniFile ini(path());
    expectEntries(ini, GetParam().entries);

    // This write forces the damaged text to be saved again; the entries must then survive a second
    // load.
    ini.writeString(Section, QStringLiteral("Absender"), QStringLiteral("jane@example.org"));
    const IniFile again(path());
    expectEntries(again, GetParam().entries);
    EXPECT_EQ(again.readString(Section, QStringLiteral("Absender"), {}), u"jane@example.org"_qs);
}

// Some results are easy to misjudge. A NUL inside a value vanishes, so s, NUL, t reads as st. A
// value in two pairs of quotes loses the outer pair only, so the rewrite must put a pair back. A
// section line without its closing bracket opens no section: after " [Other", K=v still belongs to
// Smtp0.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    testing::Values(
        DamagedFileCase{"NulInAComment", bytes("; c\0mment\n[Smtp0]\nServerName=s\n[Other]\nK=v\n"),
                        {{"Smtp0/ServerName", "s"}, {"Other/K", "v"}}},
        DamagedFileCase{"NulInAFileOfComments", bytes("; a\0b\n; c\n"), {}},
        DamagedFileCase{"NulInAValue", bytes("[Smtp0]\nServerName=s\0t\n[Other]\nK=v\n"),
                        {{"Smtp0/ServerName", "st"}, {"Other/K", "v"}}},
        DamagedFileCase{"CrBeforeASection", "; a\r[Other]\nK=v\n", {{"Other/K", "v"}}},
        DamagedFileCase{"CrInACommentBeforeTheEnd", "[Smtp0]\nServerName=s\n; a\r[Other]\nK=v\n",
                        {{"Smtp0/ServerName", "s"}, {"Other/K", "v"}}},
        DamagedFileCase{"CrOnlyLineEnds", "[Smtp0]\rServerName=s\r[Other]\rK=v\r",
                        {{"Smtp0/ServerName", "s"}, {"Other/K", "v"}}},
        DamagedFileCase{"CrAndBracketInAFileOfComments", "; a\r[", {}},
        DamagedFileCase{"ValueThatStaysQuotedAfterReading", "[Other]\nK=\"\"v\"\"\n", {{"Other/K", "\"v\""}}},
        DamagedFileCase{"SecondMarkBeforeAnUnclosedSectionLine",
                        "\xEF\xBB\xBF\xEF\xBB\xBF[Sm\nK=v\n[Smtp0]\nServerName=s\n",
                        {{"/K", "v"}, {"Smtp0/ServerName", "s"}}},
        DamagedFileCase{"FormFeedBeforeASemicolonIsAnEntryNotAComment", "[Smtp0]\nServerName=s\n\f;c=v\n",
                        {{"Smtp0/ServerName", "s"}, {"Smtp0/\f;c", "v"}}},
        DamagedFileCase{"KeyThatBeginsWithTheMarkBytesAndIsWrittenFirst", "\xEF\xBB\xBF\n\xEF\xBB\xBFk=v\n",
                        {{"/\xEF\xBB\xBFk", "v"}}},
        DamagedFileCase{"UnclosedSectionLine", "[Smtp0]\nServerName=s\n [Other\nK=v\n[Other]\nK=w\n",
                        {{"Smtp0/ServerName", "s"}, {"Smtp0/K", "v"}, {"Other/K", "w"}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(IniFileTest, ValuesThatLookQuotedOrHoldANulReadBackAsWritten)
{
    // Reading takes off one outer pair of quotes, so values with quotes or outer spaces of their
    // own need protection when written. U+FEFF is the character whose UTF-8 bytes form the file
    // mark.
    const QStringList values = {"\"quoted\"", "\"\"", "\" both \"", "\"", "a\"b\"", u"\uFEFFmark"_qs, " \"x\" "};
    IniFile ini(path());
    for (const QString &value : values) {
        ini.writeString(Section, QStringLiteral("ServerUser"), value);
        EXPECT_EQ(ini.readString(Section, QStringLiteral("ServerUser"), {}), value) << value.toStdString();
        // The line above asks the object that wrote; this one loads the file anew, so memory and
        // disk must agree.
        EXPECT_EQ(IniFile(path()).readString(Section, QStringLiteral("ServerUser"), {}), value) << value.toStdString();
    }
    // QStringLiteral takes its length from the literal, so the NUL really reaches writeString; it
    // reads back as a space.
    ini.writeString(Section, QStringLiteral("ServerName"), QStringLiteral("smtp\0.example.org"));
    const IniFile again(path());
    EXPECT_EQ(again.readString(Section, QStringLiteral("ServerName"), {}), u"smtp .example.org"_qs);
    EXPECT_EQ(again.readString(Section, QStringLiteral("ServerUser"), {}), values.last());
}

TEST_F(IniFileTest, SeveralKeysGoIntoTheFileTogetherOrNotAtAll)
{
    const QByteArray before = "[Smtp0]\nServerName=old.example.org\nServerPassword=old\n";
    write(before);
    IniFile ini(path());
    const QList<std::pair<QString, QString>> values = {{"ServerName", "new.example.org"},
                                                       {"ServerPassword", QString(4096, u'p')}};
    {
        // The 4096 characters of the password cannot fit while the limit lives. The new server
        // name alone would, so writing key by key could leave it beside the old password. The
        // block ends the limit before the second attempt.
        const FileSizeLimit limit(1024);
        EXPECT_THROW(ini.writeStrings(Section, values), PostelloError);
    }
    EXPECT_EQ(contents(), before);
    // The object must not hold the new name either, or a later write would save it.
    EXPECT_EQ(ini.readString(Section, QStringLiteral("ServerName"), {}), u"old.example.org"_qs);

    ini.writeStrings(Section, values);
    const IniFile again(path());
    EXPECT_EQ(again.readString(Section, QStringLiteral("ServerName"), {}), u"new.example.org"_qs);
    EXPECT_EQ(again.readString(Section, QStringLiteral("ServerPassword"), {}), QString(4096, u'p'));
}

struct IntegerCase
{
    const char *name;
    QByteArray text;
    // -99 is the default handed to readInteger and so stands for text refused as a number; no case
    // may use it as a real value.
    int expected;
};

class ReadIntegerTest : public IniFileTest, public testing::WithParamInterface<IntegerCase>
{
};

TEST_P(ReadIntegerTest, ReadsWholeNumbersOnly)
{
    write("[Smtp0]\nSSL=" + GetParam().text + "\n");
    EXPECT_EQ(IniFile(path()).readInteger(Section, QStringLiteral("SSL"), -99), GetParam().expected);
}

// The bounds are those of a 32-bit int: -2147483648 still reads, while 2147483648, one above the
// highest, gives the default. A fraction is refused, not cut to 1.
INSTANTIATE_TEST_SUITE_P(Texts, ReadIntegerTest,
                         testing::Values(IntegerCase{"Plain", "12", 12},
                                         IntegerCase{"Negative", "-3", -3},
                                         IntegerCase{"Plus", "+4", 4},
                                         IntegerCase{"Spaces", "  7  ", 7},
                                         IntegerCase{"Lowest", "-2147483648", INT_MIN},
                                         IntegerCase{"TooBig", "2147483648", -99},
                                         IntegerCase{"Letters", "abc", -99},
                                         IntegerCase{"Decimal", "1.5", -99},
                                         IntegerCase{"Empty", "", -99},
                                         IntegerCase{"SignOnly", "-", -99}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(IniFileTest, WriteIntoAFolderThatCannotExistFails)
{
    // The "folder" is a regular file: no one, root included, can create a file in it.
    write("not a folder");
    const QString iniPath = path() + QStringLiteral("/Postello.ini");
    // Building the object on an impossible path raises nothing; the error comes with the write.
    IniFile ini(iniPath);
    try {
        ini.writeString(Section, QStringLiteral("ServerName"), QStringLiteral("x"));
        FAIL() << "no error raised";
    } catch (const PostelloError &error) {
        EXPECT_EQ(error.kind(), ErrorKind::IniWrite);
        EXPECT_EQ(ErrorSentence(error, Language::English),
                  QStringLiteral("In %1 kann nicht geschrieben werden").arg(QDir::toNativeSeparators(iniPath)));
    }
    // The refused value must not stay in memory as though it had been saved.
    EXPECT_FALSE(ini.hasKey(Section, QStringLiteral("ServerName")));
}

TEST_F(IniFileTest, FailedWriteLeavesFileAndObjectAsTheyWere)
{
    const QByteArray before = "[Smtp0]\nServerName=old.example.org\n";
    write(before);
    IniFile ini(path());
    {
        const FileSizeLimit limit(1024);
        EXPECT_THROW(ini.writeString(Section, QStringLiteral("ServerName"), QString(4096, u'x')), PostelloError);
    }
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(ini.readString(Section, QStringLiteral("ServerName"), {}), u"old.example.org"_qs);
    ini.writeString(Section, QStringLiteral("SSL"), QStringLiteral("1"));
    // The object stays usable after the failure, and the old server name in this text shows that
    // the refused one was not kept for the next save.
    EXPECT_EQ(contents(), before + "SSL=1\n");
}

TEST_F(IniFileTest, UnreadableFileIsNeverReplaced)
{
    // A folder where the file should be cannot be read, so it must not be overwritten.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("Postello.ini")));
    IniFile ini(path());
    // A missing file may be created by a write; one that exists but cannot be read must be told
    // apart from it, or its settings would be lost.
    EXPECT_FALSE(ini.isReadable());
    EXPECT_THROW(ini.writeString(Section, QStringLiteral("SSL"), QStringLiteral("1")), PostelloError);
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

} // namespace

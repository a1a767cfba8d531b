/*
 * Checks how LineReader splits a file into lines, chooses one encoding for all of it and reports
 * failures. The fixture's write() creates the input and returns its path, and a LineReader is
 * built on that path. Splitting is checked on raw bytes, drained by readAll(), while the encoding
 * cases read a decoded QString. The last two tests expect the constructor itself to raise the
 * error, before a line is asked for.
 */
#include "window/ErrorSentence.h"
#include "platform/system/PostelloError.h"
#include "platform/text/LineReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Not derived from testing::Test, so that the suites can join it to either Test or TestWithParam
// without having two Test bases.
class LineReaderFixture
{
protected:
    // Uses EXPECT_TRUE because ASSERT_TRUE cannot stand in a function that returns a value. The
    // file name is fixed, so a second call in the same test replaces the first file.
    QString write(const QByteArray &contents)
    {
        const QString path = m_dir.filePath(QStringLiteral("file.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        return path;
    }

    // Leaves the caller's reader at its end, so atEnd() can be checked afterwards.
    static QList<QByteArray> readAll(LineReader &reader)
    {
        QList<QByteArray> lines;
        QByteArray line;
        while (reader.readLine(line))
            lines.append(line);
        return lines;
    }

    QTemporaryDir m_dir;
};

struct LineCase
{
    const char *name;
    QByteArray contents;
    bool ctrlZEndsFile;
    QList<QByteArray> lines;
};

class LineEndTest : public LineReaderFixture, public testing::TestWithParam<LineCase>
{
};

TEST_P(LineEndTest, SplitsLines)
{
    LineReader reader(write(GetParam().contents), {.ctrlZEndsFile = GetParam().ctrlZEndsFile});
    EXPECT_EQ(readAll(reader), GetParam().lines);
    EXPECT_TRUE(reader.atEnd());
}

// Only LF ends a line, and a CR is dropped wherever it stands: "a\rb\nc\r" gives ab and c. A final
// line end adds no empty line. Ctrl-Z, when it counts, still leaves the text before it as a last
// line: b is read, c and d are not. The NUL case passes its length, as the array would otherwise
// end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, LineEndTest,
    testing::Values(LineCase{"Empty", "", false, {}},
                    LineCase{"LfEnds", "a\nb\n", false, {"a", "b"}},
                    LineCase{"CrLfEnds", "a\r\nb\r\n", false, {"a", "b"}},
                    LineCase{"LastLineWithoutEnd", "a\nb", false, {"a", "b"}},
                    LineCase{"EmptyLines", "\n\r\n\n", false, {"", "", ""}},
                    LineCase{"LoneCrDropped", "a\rb\nc\r", false, {"ab", "c"}},
                    LineCase{"CrOnlyFileIsOneLine", "x\ry\rz\r", false, {"xyz"}},
                    LineCase{"NulKept", QByteArray("a\0b\n", 4), false, {QByteArray("a\0b", 3)}},
                    LineCase{"CtrlZEndsFile", "a\nb\x1A" "c\nd\n", true, {"a", "b"}},
                    LineCase{"CtrlZIgnoredWithoutOption", "a\x1A" "b\n", false, {"a\x1A" "b"}},
                    LineCase{"BomRemoved", "\xEF\xBB\xBFx\ny", false, {"x", "y"}},
                    LineCase{"OnlyBom", "\xEF\xBB\xBF", false, {}}),
    [](const auto &info) { return std::string(info.param.name); });

struct EncodingCase
{
    const char *name;
    QByteArray contents;
    bool ctrlZEndsFile;
    TextEncoding encoding;
    QString firstLine;
};

class EncodingRuleTest : public LineReaderFixture, public testing::TestWithParam<EncodingCase>
{
};

TEST_P(EncodingRuleTest, DecidesForTheWholeFile)
{
    LineReader reader(write(GetParam().contents), {.ctrlZEndsFile = GetParam().ctrlZEndsFile});
    // Asked before any line is read, so the choice cannot depend on how far reading has come.
    EXPECT_EQ(reader.encoding(), GetParam().encoding);
    QString line;
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_EQ(line, GetParam().firstLine);
}

// The byte FF never occurs in valid UTF-8, so the Ctrl-Z case would turn out ANSI if the bytes
// after the mark were examined.
INSTANTIATE_TEST_SUITE_P(
    Files, EncodingRuleTest,
    testing::Values(
        EncodingCase{"BomMeansUtf8", "\xEF\xBB\xBFJ\xC3\xBCrgen\n", false, TextEncoding::Utf8, u"Jürgen"_qs},
        EncodingCase{"ValidUtf8WithoutBom", "J\xC3\xBCrgen;M\xC3\xBCller\n", false, TextEncoding::Utf8,
                     u"Jürgen;Müller"_qs},
        EncodingCase{"AnsiUmlauts", "J\xFCrgen;Stra\xDF" "e\n", false, TextEncoding::Ansi, u"Jürgen;Straße"_qs},
        // One bad byte late in the file makes the whole file ANSI, the first line too.
        EncodingCase{"LateAnsiByteDecidesAll", "J\xC3\xBCrgen\nM\xFCller\n", false, TextEncoding::Ansi,
                     u"JÃ¼rgen"_qs},
        EncodingCase{"BytesAfterCtrlZDoNotCount", "J\xC3\xBCrgen\n\x1A\xFF\xFF", true, TextEncoding::Utf8,
                     u"Jürgen"_qs}),
    [](const auto &info) { return std::string(info.param.name); });

class LineReaderTest : public LineReaderFixture, public testing::Test
{
};

TEST_F(LineReaderTest, ReportsTheMark)
{
    EXPECT_TRUE(LineReader(write("\xEF\xBB\xBF" "a")).hasBom());
    // The same three bytes count as a mark only at the very start of the file.
    EXPECT_FALSE(LineReader(write("a\xEF\xBB\xBF")).hasBom());
}

TEST_F(LineReaderTest, ReadsHugeLinesAndManyLines)
{
    // One line of 10 MiB without a break, to go far beyond what a single read is likely to bring
    // in.
    QByteArray contents(10 * 1024 * 1024, 'x');
    contents += "\r\n";
    for (int i = 0; i < 100000; ++i)
        contents += "Jane;Doe;jane@example.org\r\n";
    LineReader reader(write(contents));
    const QList<QByteArray> lines = readAll(reader);
    // The huge line plus the 100000 short ones; its CRLF must not count towards the size checked
    // next.
    ASSERT_EQ(lines.size(), 100001);
    EXPECT_EQ(lines.front().size(), 10 * 1024 * 1024);
    EXPECT_EQ(lines.back(), "Jane;Doe;jane@example.org");
}

TEST_F(LineReaderTest, MissingFileRaisesFileOpenWithTheNativePath)
{
    const QString path = m_dir.filePath(QStringLiteral("missing.csv"));
    try {
        LineReader reader(path);
        // Reached only if the constructor raised nothing; without it the test would pass silently.
        FAIL() << "no error raised";
    } catch (const PostelloError &error) {
        EXPECT_EQ(error.kind(), ErrorKind::FileOpen);
        EXPECT_TRUE(ErrorSentence(error, Language::English).contains(QDir::toNativeSeparators(path))) << error.what();
    }
}

TEST_F(LineReaderTest, ReadFailureRaisesInOut)
{
    // Opening a process's memory file works, reading at offset 0 fails with EIO.
    if (!QFile::exists(QStringLiteral("/proc/self/mem")))
        GTEST_SKIP() << "no /proc here";
    try {
        // No readLine() follows: the constructor must already read from the file and report the
        // failure, as a kind other than FileOpen because opening worked.
        LineReader reader(QStringLiteral("/proc/self/mem"));
        FAIL() << "no error raised";
    } catch (const PostelloError &error) {
        EXPECT_EQ(error.kind(), ErrorKind::InOut) << error.what();
    }
}

} // namespace

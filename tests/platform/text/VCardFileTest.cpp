// The vCard reader, on files of two real writers and on hand-written edge cases.
//
// Fixtures in tests/data/recipients:
// - vcard-vobject.vcf: python3-vobject 0.9.6.1 (Debian), vCard 3.0, written by
//   `/usr/bin/python3 vcard-vobject.py` in that folder.
// - vcard-abook.vcf: abook 0.6.1 (Debian), 2.1-style parameters without VERSION, written by
//   `abook --convert --informat abook --infile vcard-abook.abook --outformat vcard --outfile vcard-abook.vcf`.
#include "platform/text/VCardFile.h"

#include "platform/system/PostelloError.h"
#include "window/ErrorSentence.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// All fields of a card, so that a failure shows them side by side.
QStringList fieldsOf(const VCard &card)
{
    return {QString::number(card.line), card.prefix,   card.givenName,    card.additionalNames,
            card.familyName,            card.suffix,   card.formattedName, card.jobTitle,
            card.organisation,          card.email};
}

VCard card(int line, QString prefix, QString given, QString additional, QString family, QString suffix,
           QString formatted, QString title, QString organisation, QString email)
{
    return VCard{line, prefix, given, additional, family, suffix, formatted, title, organisation, email};
}

QString fixture(const char *name)
{
    return QStringLiteral(POSTELLO_TEST_DATA "/recipients/") + QString::fromUtf8(name);
}

TEST(VCardFile, ReadsWhatVobjectWrote)
{
    const std::vector<VCard> cards = ReadVCards(fixture("vcard-vobject.vcf"));
    ASSERT_EQ(cards.size(), 2u);
    // The second address is TYPE=pref; the title is folded inside "Österreich"; PHOTO is a long line.
    EXPECT_EQ(fieldsOf(cards[0]),
              fieldsOf(card(1, u"Dr."_qs, u"Jürgen"_qs, u"Hans"_qs, u"Müller-Lüdenscheidt"_qs, u"MdB"_qs,
                            u"Dr. Jürgen Hans Müller-Lüdenscheidt MdB"_qs,
                            u"Leiter des Einkaufs für die Filialen in Süddeutschland, Österreich und der Schweiz, "
                            u"Stellvertreter"_qs,
                            u"Bäckerei Größe GmbH, Einkauf; Süd"_qs, u"juergen@groesse.example"_qs)));
    EXPECT_EQ(fieldsOf(cards[1]), fieldsOf(card(14, {}, u"Anaïs"_qs, {}, u"Zoë"_qs, {}, u"Anaïs Zoë"_qs, {}, {},
                                                u"anais@example.fr"_qs)));
}

TEST(VCardFile, ReadsWhatAbookWrote)
{
    const std::vector<VCard> cards = ReadVCards(fixture("vcard-abook.vcf"));
    ASSERT_EQ(cards.size(), 2u);
    // abook marks its first address with a bare PREF and puts all but the last name into the given name.
    EXPECT_EQ(fieldsOf(cards[0]), fieldsOf(card(1, {}, u"Björn"_qs, {}, u"Weiß"_qs, {}, u"Björn Weiß"_qs, {}, {},
                                                u"bjoern@weiss.example"_qs)));
    EXPECT_EQ(fieldsOf(cards[1]), fieldsOf(card(12, {}, u"Dr. Renée"_qs, {}, u"Ørsted"_qs, {}, u"Dr. Renée Ørsted"_qs,
                                                {}, {}, u"renee@oersted.example"_qs)));
}

class VCardFileFixture
{
protected:
    QString write(const QByteArray &contents)
    {
        const QString path = m_dir.filePath(QStringLiteral("contacts.vcf"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        return path;
    }

    QTemporaryDir m_dir;
};

struct CardCase
{
    const char *name;
    QByteArray contents;
    VCard expected;
};

class VCardFormsTest : public VCardFileFixture, public testing::TestWithParam<CardCase>
{
};

TEST_P(VCardFormsTest, ReadsTheOneCard)
{
    const std::vector<VCard> cards = ReadVCards(write(GetParam().contents));
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(fieldsOf(cards.front()), fieldsOf(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Files, VCardFormsTest,
    testing::Values(
        CardCase{"Version4LowestPrefWinsAcrossGroupsAndCase",
                 "BEGIN:VCARD\r\nVERSION:4.0\r\nitem1.EMAIL;TYPE=work;PREF=2:zwei@example.org\r\n"
                 "email;type=\"home,voice\":ohne@example.org\r\nItem2.Email;Pref=1:eins@example.org\r\n"
                 "FN:Eva\r\nend:vcard\r\n",
                 card(1, {}, {}, {}, {}, {}, u"Eva"_qs, {}, {}, u"eins@example.org"_qs)},
        CardCase{"FirstAddressWithoutPreference",
                 "BEGIN:VCARD\nEMAIL:erste@example.org\nEMAIL;TYPE=INTERNET:zweite@example.org\nEND:VCARD\n",
                 card(1, {}, {}, {}, {}, {}, {}, {}, {}, u"erste@example.org"_qs)},
        // Folds with a space and a tab, LF ends, empty lines and text around the card, a quoted
        // parameter that holds ':' and ';'.
        CardCase{"FoldsEscapesAndListsLfEnds",
                 "\n\nnot a card\nBEGIN:VCARD\nVERSION:3.0\nN:O'Neill\\; Smith;Anne,Marie;;Dr.,Prof.;\nFN:Dr. Anne \n"
                 "\tMarie O'Neill\nTITLE;X-NOTE=\"a:b;c\":Leiterin\\, Vertrieb\\\\Nord\\nSüd\n"
                 "ORG:Schmidt\\, Meyer & Co.;;Vertrieb\n  Nord\nEND:VCARD\n\n",
                 card(4, u"Dr. Prof."_qs, u"Anne Marie"_qs, {}, u"O'Neill; Smith"_qs, {}, u"Dr. Anne Marie O'Neill"_qs,
                      u"Leiterin, Vertrieb\\Nord\nSüd"_qs, u"Schmidt, Meyer & Co., Vertrieb Nord"_qs, {})},
        // A folded base64 photo whose lines hold ':' and look like properties is passed over.
        CardCase{"BomAndFoldedPhoto",
                 "\xEF\xBB\xBF" "BEGIN:VCARD\r\nPHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ\r\n BEGIN:VCARD\r\n END:VCARD\r\n"
                 " ab:cd\r\nFN:J\xC3\xBCrgen\r\nEND:VCARD\r\n",
                 card(1, {}, {}, {}, {}, {}, u"Jürgen"_qs, {}, {}, {})},
        CardCase{"AnsiFile", "BEGIN:VCARD\r\nN:M\xFCller;J\xFCrgen\r\nORG:Stra\xDF" "enbau\r\nEND:VCARD\r\n",
                 card(1, {}, u"Jürgen"_qs, {}, u"Müller"_qs, {}, {}, {}, u"Straßenbau"_qs, {})},
        // vCard 2.1: quoted-printable with a soft line break, in UTF-8 and in ISO-8859-1; a
        // quoted-printable NOTE with soft breaks passed over.
        CardCase{"Version21QuotedPrintable",
                 "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=\r\n"
                 "=C3=BCrgen\r\nFN;CHARSET=ISO-8859-1;QUOTED-PRINTABLE:J=FCrgen M=FCller\r\n"
                 "NOTE;ENCODING=QUOTED-PRINTABLE:eins=0D=0A=\r\nzwei=\r\ndrei\r\nEMAIL;PREF;INTERNET:j@example.de\r\n"
                 "END:VCARD\r\n",
                 card(1, {}, u"Jürgen"_qs, {}, u"Müller"_qs, {}, u"Jürgen Müller"_qs, {}, {}, u"j@example.de"_qs)}),
    [](const auto &info) { return std::string(info.param.name); });

struct BrokenCase
{
    const char *name;
    QByteArray contents;
    PostelloError::Sentence sentence;
    int line; // 0: the sentence names no line
};

class BrokenVCardTest : public VCardFileFixture, public testing::TestWithParam<BrokenCase>
{
};

TEST_P(BrokenVCardTest, RaisesNamingTheFileAndLine)
{
    const QString path = write(GetParam().contents);
    try {
        (void)ReadVCards(path);
        FAIL() << "no error raised";
    } catch (const PostelloError &error) {
        EXPECT_EQ(error.kind(), ErrorKind::InOut) << error.what();
        EXPECT_EQ(error.sentence(), GetParam().sentence) << error.what();
        const QString sentence = ErrorSentence(error, Language::English);
        EXPECT_TRUE(sentence.contains(QDir::toNativeSeparators(path))) << sentence.toStdString();
        if (GetParam().line > 0) {
            EXPECT_TRUE(sentence.contains(QStringLiteral("line %1").arg(GetParam().line))) << sentence.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenVCardTest,
    testing::Values(
        BrokenCase{"EmptyFile", "", &ErrorTexts::vcardNoCard, 0},
        BrokenCase{"NoCardAtAll", "\xEF\xBB\xBF\r\nName;Email\r\nEva;eva@example.org\r\n", &ErrorTexts::vcardNoCard, 0},
        BrokenCase{"LastCardWithoutEnd", "BEGIN:VCARD\nFN:A\nEND:VCARD\n\nBEGIN:VCARD\nFN:B\n", &ErrorTexts::vcardNoEnd, 5},
        BrokenCase{"BeginInsideCard", "BEGIN:VCARD\r\nFN:A\r\nBEGIN:VCARD\r\nFN:B\r\nEND:VCARD\r\n",
                   &ErrorTexts::vcardBeginInCard, 3},
        // The line counts physical lines, folds included.
        BrokenCase{"LineWithoutColon", "BEGIN:VCARD\nNOTE:eins\n zwei\nFN Eva\nEND:VCARD\n", &ErrorTexts::vcardNoColon, 4},
        BrokenCase{"ParameterWithoutValue", "BEGIN:VCARD\nEMAIL;TYPE=pref\nEND:VCARD\n", &ErrorTexts::vcardNoColon, 2},
        BrokenCase{"EndWithoutBegin", "BEGIN:VCARD\nEND:VCARD\nEND:VCARD\n", &ErrorTexts::vcardEndWithoutBegin, 3}),
    [](const auto &info) { return std::string(info.param.name); });

class VCardFileTest : public VCardFileFixture, public testing::Test
{
};

TEST_F(VCardFileTest, RefusesAFileOver64Megabytes)
{
    const QString path = write({});
    QFile file(path);
    ASSERT_TRUE(file.resize(64 * 1024 * 1024 + 1)); // sparse: costs no disk space
    try {
        (void)ReadVCards(path);
        FAIL() << "no error raised";
    } catch (const PostelloError &error) {
        EXPECT_EQ(error.kind(), ErrorKind::InOut);
        EXPECT_EQ(error.sentence(), &ErrorTexts::vcardTooLarge);
        EXPECT_TRUE(ErrorSentence(error, Language::German).contains(QDir::toNativeSeparators(path)));
    }
}

TEST_F(VCardFileTest, MissingFileRaisesFileOpen)
{
    const QString path = m_dir.filePath(QStringLiteral("missing.vcf"));
    try {
        (void)ReadVCards(path);
        FAIL() << "no error raised";
    } catch (const PostelloError &error) {
        EXPECT_EQ(error.kind(), ErrorKind::FileOpen);
        EXPECT_EQ(error.sentence(), &ErrorTexts::fileCannotOpen);
        EXPECT_TRUE(ErrorSentence(error, Language::English).contains(QDir::toNativeSeparators(path)));
    }
}

TEST_F(VCardFileTest, ReadFailureRaisesInOut)
{
    // Opening a process's memory file works, reading at offset 0 fails with EIO.
    if (!QFile::exists(QStringLiteral("/proc/self/mem")))
        GTEST_SKIP() << "no /proc here";
    try {
        (void)ReadVCards(QStringLiteral("/proc/self/mem"));
        FAIL() << "no error raised";
    } catch (const PostelloError &error) {
        EXPECT_EQ(error.kind(), ErrorKind::InOut) << error.what();
        EXPECT_EQ(error.sentence(), &ErrorTexts::fileCannotRead) << error.what();
    }
}

} // namespace

namespace {

// UTF-16 as Windows' and macOS' address books save it, with either byte order and without a
// mark: read as the same card, and known as a vCard file by its first bytes.
TEST(VCardFile, ReadsUtf16)
{
    for (const char *name : {"vcard-utf16le-bom.vcf", "vcard-utf16be-bom.vcf", "vcard-utf16le-no-bom.vcf"}) {
        SCOPED_TRACE(name);
        const QString path = QStringLiteral(POSTELLO_TEST_DATA "/hostile/") + QString::fromUtf8(name);
        const std::vector<VCard> cards = ReadVCards(path);
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_EQ(fieldsOf(cards[0]), fieldsOf(card(1, "Herr", "Jürgen", "", "Größe", "", "Jürgen Größe", "", "",
                                                    "juergen@example.de")));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(StartsAsVCard(file.read(256)));
    }
    EXPECT_TRUE(StartsAsVCard("\xEF\xBB\xBF\r\nbegin:vcard\r\n"));
    EXPECT_FALSE(StartsAsVCard("Vorname;Nachname;E-Mail\r\n"));
    EXPECT_FALSE(Utf16EncodingOf("Vorname;Nachname").has_value());
}

} // namespace

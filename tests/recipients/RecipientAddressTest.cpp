#include "window/ErrorSentence.h"
#include "platform/system/PostelloError.h"
#include "recipients/RecipientAddress.h"

#include <gtest/gtest.h>

namespace {

struct AddressCase
{
    const char *name;
    const char16_t *text;
    AddressKind kind;
};

void PrintTo(const AddressCase &c, std::ostream *out) { *out << c.name; }

class ClassifyAddressTest : public testing::TestWithParam<AddressCase>
{};

TEST_P(ClassifyAddressTest, TellsOneAddressFromNoneAndSeveral)
{
    EXPECT_EQ(ClassifyAddress(QString::fromUtf16(GetParam().text)), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ClassifyAddressTest,
    testing::Values(AddressCase{"Plain", u"hans.meier@example.de", AddressKind::Single},
                    AddressCase{"BlanksAround", u"  j.mueller@example.de ", AddressKind::Single},
                    AddressCase{"Umlauts", u"jürgen@müller.de", AddressKind::Single},
                    AddressCase{"Localhost", u"postmaster@localhost", AddressKind::Single},
                    AddressCase{"Empty", u"", AddressKind::Empty},
                    AddressCase{"Blanks", u"  \t ", AddressKind::Empty},
                    AddressCase{"CommaList", u"hans@example.de, other@example.com", AddressKind::Several},
                    AddressCase{"SemicolonList", u"hans@example.de;other@example.com", AddressKind::Several},
                    AddressCase{"BlankList", u"hans@example.de other@example.com", AddressKind::Several},
                    AddressCase{"NoAt", u"Hans Meier", AddressKind::Invalid},
                    AddressCase{"TwoAts", u"hans@meier@example.de", AddressKind::Invalid},
                    AddressCase{"NoLocalPart", u"@example.de", AddressKind::Invalid},
                    AddressCase{"NoDomain", u"hans@", AddressKind::Invalid},
                    AddressCase{"EmptyLabel", u"hans@example..de", AddressKind::Invalid},
                    AddressCase{"DisplayName", u"Hans Meier <hans@example.de>", AddressKind::Invalid},
                    AddressCase{"LineBreak", u"hans@example.de\r\nRCPT TO:<x@example.org>", AddressKind::Several},
                    AddressCase{"ControlCharacter", u"hans\u0001@example.de", AddressKind::Invalid},
                    AddressCase{"Placeholder", u"Ihre E-Mail-Adresse", AddressKind::Invalid}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RecipientAddressTest, AFieldThatIsNoSingleAddressFailsNamingRowAndField)
{
    EXPECT_TRUE(RecipientAddressProblem(QStringLiteral("anna@example.org"), 2, Language::German).isEmpty());
    EXPECT_NO_THROW(CheckRecipientAddress(QStringLiteral("anna@example.org"), 2));
    try {
        CheckRecipientAddress(QStringLiteral("hans@example.de, other@example.com"), 4);
        FAIL() << "no error raised";
    } catch (const PostelloError &error) {
        EXPECT_EQ(error.kind(), ErrorKind::Recipient);
        EXPECT_TRUE(ErrorSentence(error, Language::English).contains(QStringLiteral("e-mail field of row 4")))
            << ErrorSentence(error, Language::English).toStdString();
        EXPECT_TRUE(ErrorSentence(error, Language::English).contains(QStringLiteral("several addresses")))
            << ErrorSentence(error, Language::English).toStdString();
        EXPECT_EQ(error.detail(), QStringLiteral("hans@example.de, other@example.com"));
    }
    EXPECT_EQ(RecipientAddressProblem(QString(), 7, Language::English), QStringLiteral("Row 7 has no e-mail address; nothing can be sent to it."));
    EXPECT_EQ(RecipientAddressProblem(QString(), 7, Language::German),
              QStringLiteral("Zeile 7 hat keine E-Mail-Adresse; an sie kann nichts gesendet werden."));
}

} // namespace

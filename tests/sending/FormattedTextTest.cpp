// The formatted mail text: Markdown and HTML read into one form, written as clean HTML and
// as readable plain text.
#include "sending/compose/FormattedText.h"
#include "recipients/Recipient.h"
#include "sending/compose/MailDraft.h"
#include "sending/compose/MailMerge.h"

#include <QDir>
#include <QFileInfo>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QString joined(const QStringList &lines)
{
    return lines.join(u'\n');
}

QString cid(const QString &path)
{
    return QStringLiteral("cid:") + QFileInfo(path).fileName();
}

struct ReadCase
{
    const char *name;
    FormattedSource::Kind kind;
    const char *source;
    const char *plain; // FormattedPlainLines with the salutation "Hallo Anna,"
    const char *html;  // the body of FormattedHtml without salutation
};

void PrintTo(const ReadCase &c, std::ostream *out) { *out << c.name; }

class ReadTest : public testing::TestWithParam<ReadCase>
{};

TEST_P(ReadTest, GivesReadablePlainTextAndCleanHtml)
{
    const ReadCase &c = GetParam();
    const FormattedText text = ReadFormatted({c.kind, QString::fromUtf8(c.source), QStringLiteral("/mail")});
    EXPECT_EQ(joined(FormattedPlainLines(text, QStringLiteral("Hallo Anna,"))), QString::fromUtf8(c.plain));
    const QString html = FormattedHtml(text, {}, cid);
    const qsizetype from = html.indexOf(QStringLiteral(";\">\n")) + 4;
    const qsizetype to = html.indexOf(QStringLiteral("</body>"));
    EXPECT_EQ(html.mid(from, to - from), QString::fromUtf8(c.html));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadTest,
    testing::Values(
        ReadCase{"MarkdownWithEveryLook", FormattedSource::Kind::Markdown,
                 "# Sommerfest\n\nWir feiern **am Samstag** mit *Musik*.\n\n- Grillen\n- Spiele\n  1. Fußball\n  2. Boule\n\n"
                 "[Anmeldung](https://example.org/anmelden) bis Freitag.\n\n![Unser Logo](bilder/logo.png)\n",
                 "Hallo Anna,\n\nSommerfest\n==========\n\nWir feiern am Samstag mit Musik.\n\n- Grillen\n- Spiele\n"
                 "  1. Fußball\n  2. Boule\n\nAnmeldung (https://example.org/anmelden) bis Freitag.\n\n[Unser Logo]",
                 "<h1>Sommerfest</h1>\n<p>Wir feiern <b>am Samstag</b> mit <i>Musik</i>.</p>\n<ul>\n<li>Grillen</li>\n"
                 "<li>Spiele<ol>\n<li>Fußball</li>\n<li>Boule</li></ol>\n</li></ul>\n"
                 "<p><a href=\"https://example.org/anmelden\">Anmeldung</a> bis Freitag.</p>\n"
                 "<p><img src=\"cid:logo.png\" alt=\"Unser Logo\" style=\"max-width:100%\"></p>\n"},
        ReadCase{"HtmlAsEditorsWriteIt", FormattedSource::Kind::Html,
                 "<html><head><style>p{color:red}</style><script>alert(1)</script></head><body>\n"
                 "<p>Liebe &amp; gute <span style=\"font-weight:700\">Freunde</span>,<br>bitte <u>antworten</u>.</p>"
                 "<!-- ein Kommentar --><ol start=\"3\"><li><p>drei</p></li><li>vier</li></ol>"
                 "<p><img src=\"https://tracker.example/pixel.gif\" alt=\"Zähler\"><img src=\"logo.png\"></p>"
                 "<p><a href=\"javascript:alert(1)\">klick</a> 1 &lt; 2</p></body></html>",
                 "Hallo Anna,\n\nLiebe & gute Freunde,\nbitte antworten.\n\n3. drei\n4. vier\n\nZähler[logo.png]\n\n"
                 "klick 1 < 2",
                 "<p>Liebe &amp; gute <b>Freunde</b>,<br>bitte <u>antworten</u>.</p>\n<ol start=\"3\">\n<li>drei</li>\n"
                 "<li>vier</li></ol>\n<p>Zähler<img src=\"cid:logo.png\" alt=\"logo.png\" style=\"max-width:100%\"></p>\n"
                 "<p>klick 1 &lt; 2</p>\n"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FormattedTextTest, AValueIsTextNeverMarkupAndTheSalutationStandsFirst)
{
    const FormattedText text = ReadMarkdown(QStringLiteral("Hallo **{{Vorname}}**"), QDir::tempPath());
    const FormattedText filled = text.mapTexts([](const QString &t) {
        return QString(t).replace(QStringLiteral("{{Vorname}}"), QStringLiteral("<script>x</script> & Co"));
    });
    const QString html = FormattedHtml(filled, QStringLiteral("Sehr geehrte <Frau> Weber,"), cid);
    EXPECT_TRUE(html.contains(QStringLiteral("<p>Sehr geehrte &lt;Frau&gt; Weber,</p>\n<p>Hallo <b>&lt;script&gt;x&lt;/script&gt; &amp; Co</b></p>")))
        << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("<script>")));
    EXPECT_EQ(FormattedPlainLines(filled, QStringLiteral("Sehr geehrte <Frau> Weber,")),
              (QStringList{"Sehr geehrte <Frau> Weber,", "", "Hallo <script>x</script> & Co"}));
}

// The fields of a formatted text are filled as in a plain one, the further columns of the
// list among them.
TEST(FormattedTextTest, BuiltInAndFurtherFieldsAreFilled)
{
    MailDraft draft;
    draft.formatted = ReadMarkdown(QStringLiteral("Hallo **{{Vorname}}** von {{Firma}}"), QDir::tempPath());
    draft.textLines = FormattedPlainLines(*draft.formatted, {});
    draft.text = draft.textLines.join(QStringLiteral("\r\n"));
    std::variant<MailMerge, MergeProblem> parsed = MailMerge::parse(draft, {QStringLiteral("Firma")});
    ASSERT_TRUE(std::holds_alternative<MailMerge>(parsed));
    Recipient recipient;
    recipient.row = 1;
    recipient.firstName = QStringLiteral("Maria");
    recipient.more.insert(QStringLiteral("Firma"), QStringLiteral("Muster & Co"));
    const MailDraft mail = std::get<MailMerge>(parsed).personaliseText(draft, recipient, QString());
    ASSERT_TRUE(mail.formatted);
    EXPECT_EQ(FormattedPlainLines(*mail.formatted, {}), QStringList{QStringLiteral("Hallo Maria von Muster & Co")});
}

} // namespace

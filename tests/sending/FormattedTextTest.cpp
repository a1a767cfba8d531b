// The formatted mail text: Markdown and HTML read into one form, written as clean HTML and
// as readable plain text.
#include "sending/compose/FormattedText.h"
#include "recipients/Recipient.h"
#include "sending/compose/MailDraft.h"
#include "sending/compose/MailMerge.h"

#include "window/ErrorSentence.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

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

namespace {

// Texts made to take minutes or gigabytes: each reads in one pass, and what it gives is still
// the text (no timed assertion; before, the first three did not end within minutes).
struct HostileCase
{
    const char *name;
    FormattedSource::Kind kind;
    QString source;
    QString plainStart; // how the plain form begins
};

void PrintTo(const HostileCase &c, std::ostream *out) { *out << c.name; }

class HostileText : public testing::TestWithParam<HostileCase>
{};

TEST_P(HostileText, ReadsInOnePass)
{
    const HostileCase &c = GetParam();
    const FormattedText text = ReadFormatted({c.kind, c.source, QDir::tempPath(), {}});
    const QString plain = FormattedPlainLines(text, {}).join(u'\n');
    EXPECT_TRUE(plain.startsWith(c.plainStart)) << plain.left(80).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, HostileText,
    testing::Values(
        // Each unclosed tag was read to the end of the text again.
        HostileCase{"UnclosedAttributeQuotes", FormattedSource::Kind::Html,
                    QStringLiteral("<p>Hallo</p>") + QStringLiteral("<a href=\"").repeated(120000),
                    QStringLiteral("Hallo\n\n<a href=\"<a href=")},
        HostileCase{"UnclosedTags", FormattedSource::Kind::Html, QStringLiteral("<a b ").repeated(200000),
                    QStringLiteral("<a b <a b")},
        // Every closing tag without an open element was looked for among all open ones.
        HostileCase{"UnmatchedClosingTags", FormattedSource::Kind::Html,
                    QStringLiteral("<i>").repeated(200000) + QStringLiteral("kursiv") + QStringLiteral("</x>").repeated(200000),
                    QStringLiteral("kursiv")},
        // Every "&" looked for its ";" to the end.
        HostileCase{"AmpersandsWithoutSemicolon", FormattedSource::Kind::Html,
                    QStringLiteral("A").append(QStringLiteral("&").repeated(1000000)), QStringLiteral("A&&&&")},
        HostileCase{"UnclosedScript", FormattedSource::Kind::Html,
                    QStringLiteral("Text<script>").append(QStringLiteral("<p>").repeated(100000)), QStringLiteral("Text")}));

// A text that would make more blocks and spans than any mail text is refused, not built
// (50 MB of "*a*a" took 8.5 GB); a file over the size bound, a pipe or a folder are refused
// when they are loaded, naming the file.
TEST(FormattedTextBounds, TooComplexOrTooLargeIsRefusedWhenLoaded)
{
    const auto said = [](const std::function<void()> &read) {
        try {
            read();
        } catch (const std::exception &e) {
            return ErrorSentence(e, Language::English);
        }
        return QString();
    };
    EXPECT_EQ(said([] { (void)ReadMarkdown(QStringLiteral("*a*a").repeated(60000), QDir::tempPath()); }),
              "The formatted text has more than 100000 paragraphs, changes of look and pictures, more than any mail "
              "text. It is not read.");
    EXPECT_EQ(said([] { (void)ReadHtml(QStringLiteral("<p>a").repeated(110000), QDir::tempPath()); }),
              "The formatted text has more than 100000 paragraphs, changes of look and pictures, more than any mail "
              "text. It is not read.");

    QTemporaryDir dir;
    const QString large = dir.filePath(QStringLiteral("gross.md"));
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(5 * 1024 * 1024, 'a'));
    file.close();
    EXPECT_EQ(said([&] { (void)LoadFormattedSource(large, FormattedSource::Kind::Markdown); }),
              QStringLiteral("The formatted text %1 is larger than 4 MB, larger than any mail text. It is not read.")
                  .arg(QDir::toNativeSeparators(large)));
    const QString complex = dir.filePath(QStringLiteral("verschachtelt.md"));
    QFile c(complex);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    c.write(QByteArray("*a*a").repeated(60000));
    c.close();
    EXPECT_EQ(said([&] { (void)LoadFormattedSource(complex, FormattedSource::Kind::Markdown); }),
              QStringLiteral("The formatted text %1 has more than 100000 paragraphs, changes of look and pictures, "
                             "more than any mail text. It is not read.")
                  .arg(QDir::toNativeSeparators(complex)));
    const QString pipe = dir.filePath(QStringLiteral("pipe.html"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("ordner.html"));
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString &path : {pipe, folder}) {
        EXPECT_EQ(said([&] { (void)LoadFormattedSource(path, FormattedSource::Kind::Html); }),
                  QStringLiteral("The formatted text %1 is no ordinary file (a folder, a device or a pipe) and is not "
                                 "read.")
                      .arg(QDir::toNativeSeparators(path)));
    }
    // An ordinary text loads, its folder beside it.
    const QString fine = dir.filePath(QStringLiteral("fein.md"));
    QFile f(fine);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Hallo **Welt**\r\n\r\nZweiter Absatz\n");
    f.close();
    const FormattedSource source = LoadFormattedSource(fine, FormattedSource::Kind::Markdown);
    EXPECT_EQ(source.text, QStringLiteral("Hallo **Welt**\n\nZweiter Absatz"));
    EXPECT_EQ(source.folder, QFileInfo(fine).absolutePath());
}

// A picture goes out only when it is a picture file of the text's folder (or below it) or one
// picked in the editor; anything else is refused with its reason. What counts toward the
// size limit is what was read.
TEST(FormattedTextPictures, OnlyPictureFilesOfTheFolderOrPickedOnes)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("newsletter"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/bilder")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("secret"))));
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(5000, 'p');
    write(folder + QStringLiteral("/bilder/logo.png"), png);
    write(folder + QStringLiteral("/kein-bild.png"), "-----BEGIN OPENSSH PRIVATE KEY-----\n");
    write(dir.filePath(QStringLiteral("secret/id_rsa")), "-----BEGIN OPENSSH PRIVATE KEY-----\n");
    write(dir.filePath(QStringLiteral("secret/foto.jpg")), QByteArray("\xff\xd8\xff\xe0", 4) + QByteArray(100, 'j'));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("secret/id_rsa")), folder + QStringLiteral("/link.png")));
    ASSERT_EQ(mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe.png")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(folder + QStringLiteral("/ordner.png")));

    struct Case
    {
        const char *src;
        std::optional<PictureFault> fault;
    };
    const Case cases[] = {
        {"bilder/logo.png", std::nullopt},
        {"../secret/id_rsa", PictureFault::Outside},
        {"../secret/foto.jpg", PictureFault::Outside}, // a picture, but not the text's
        {"file:///etc/passwd", PictureFault::Outside},
        {"/proc/self/environ", PictureFault::Outside},
        {"/dev/zero", PictureFault::Outside},
        {"link.png", PictureFault::Outside},
        {"pipe.png", PictureFault::NotAFile},
        {"ordner.png", PictureFault::NotAFile},
        {"kein-bild.png", PictureFault::NotAnImage},
        {"~/.ssh/id_test", PictureFault::Missing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.src);
        const FormattedSource source{FormattedSource::Kind::Html,
                                     QStringLiteral("<p><img src=\"%1\"></p>").arg(QString::fromUtf8(c.src)), folder, {}};
        const QStringList pictures = ReadFormatted(source).pictures();
        ASSERT_EQ(pictures.size(), 1);
        const PictureCheck check = checkPicture(pictures[0], source, 1 << 20);
        EXPECT_EQ(check.fault, c.fault);
        if (!c.fault) {
            EXPECT_EQ(check.bytes, png.size());
        }
    }
    // Picked in the editor, a picture may lie anywhere; a file that is no picture may not.
    const FormattedSource picked{FormattedSource::Kind::Html, {}, folder,
                                 {dir.filePath(QStringLiteral("secret/foto.jpg")), dir.filePath(QStringLiteral("secret/id_rsa"))}};
    EXPECT_EQ(checkPicture(dir.filePath(QStringLiteral("secret/foto.jpg")), picked, 1 << 20).fault, std::nullopt);
    EXPECT_EQ(checkPicture(dir.filePath(QStringLiteral("secret/id_rsa")), picked, 1 << 20).fault,
              PictureFault::NotAnImage);
    // A text begun in the editor has no folder: the current folder is none of its.
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    EXPECT_EQ(checkPicture(folder + QStringLiteral("/bilder/logo.png"), FormattedSource{}, 1 << 20).fault,
              PictureFault::Outside);
    QDir::setCurrent(cwd);
    // Read no further than asked: more than `maxBytes` says it is over.
    EXPECT_GT(checkPicture(folder + QStringLiteral("/bilder/logo.png"), picked, 1000).bytes, 1000);
}

// A field in a link's address is filled, its value percent-encoded, in the HTML and in the
// plain part; also where the editor wrote the braces percent-encoded, and after a round trip
// through the HTML the editor keeps.
TEST(FormattedTextLinks, FieldsInLinkAddressesAndTextsAreFilled)
{
    for (const char *html : {"<p><a href=\"https://example.org/anmeldung?nr={{Nr}}&amp;firma={{Firma}}\">Anmeldung "
                             "{{Vorname}}</a></p>",
                             "<p><a href=\"https://example.org/anmeldung?nr=%7B%7BNr%7D%7D&amp;firma=%7b%7bFirma%7d%7d\">"
                             "Anmeldung {{Vorname}}</a></p>"}) {
        SCOPED_TRACE(html);
        const FormattedText read = ReadHtml(QString::fromUtf8(html), QDir::tempPath());
        // The editor's own HTML of it reads back to the same text.
        const FormattedText again = ReadHtml(FormattedHtml(read, {}, cid), QDir::tempPath());
        EXPECT_EQ(again, read);

        MailDraft draft;
        draft.formatted = again;
        draft.textLines = FormattedPlainLines(*draft.formatted, {});
        draft.text = draft.textLines.join(QStringLiteral("\r\n"));
        std::variant<MailMerge, MergeProblem> parsed = MailMerge::parse(draft, {QStringLiteral("Firma")});
        ASSERT_TRUE(std::holds_alternative<MailMerge>(parsed));
        Recipient recipient;
        recipient.row = 7;
        recipient.firstName = QStringLiteral("Maria");
        recipient.more.insert(QStringLiteral("Firma"), QStringLiteral("Muster & Söhne #1"));
        const MailDraft mail = std::get<MailMerge>(parsed).personaliseText(draft, recipient, QString());
        ASSERT_TRUE(mail.formatted);
        const QString address = QStringLiteral("https://example.org/anmeldung?nr=7&firma=Muster%20%26%20S%C3%B6hne%20%231");
        EXPECT_EQ(FormattedPlainLines(*mail.formatted, {}),
                  QStringList{QStringLiteral("Anmeldung Maria (%1)").arg(address)});
        EXPECT_TRUE(FormattedHtml(*mail.formatted, {}, cid)
                        .contains(QStringLiteral("<a href=\"%1\">Anmeldung Maria</a>").arg(address.toHtmlEscaped())))
            << FormattedHtml(*mail.formatted, {}, cid).toStdString();
    }
}

} // namespace

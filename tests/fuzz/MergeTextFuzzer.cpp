// A mail text with fields, fallbacks, conditions and formats on arbitrary contents: it parses
// to a template or a fault with a place inside the text, never a crash; a fragment (a run of
// a formatted text) always parses; what a template gives a recipient is no longer than the
// text with every field's value (or fallback) put in.
#include "FuzzFiles.h"

#include "recipients/Recipient.h"
#include "sending/compose/MergeFields.h"

namespace {
Recipient someone(Sex sex)
{
    Recipient r;
    r.row = 2;
    r.sex = sex;
    r.firstName = QStringLiteral("Anna");
    r.lastName = QStringLiteral("Berger");
    r.more.insert(QStringLiteral("Firma"), QStringLiteral("12.07.2027"));
    r.more.insert(QStringLiteral("Betrag"), QStringLiteral("1.234,5"));
    return r;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList fields = {QStringLiteral("Firma"), QStringLiteral("Betrag")};
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto parsed =
        MergeTemplate::parseLines(lines, std::vector(size_t(lines.size()), MergeTemplate::LineEnd::Paragraph), fields);
    if (const auto *fault = std::get_if<MergeFieldFault>(&parsed)) {
        FUZZ_EXPECT(fault->line >= 1 && fault->line <= lines.size());
        FUZZ_EXPECT(fault->column >= 1 && fault->column <= lines[fault->line - 1].size());
    } else {
        const MergeTemplate &t = std::get<MergeTemplate>(parsed);
        for (const Sex sex : {Sex::Male, Sex::Female, Sex::Unknown}) {
            const MergeValues values(someone(sex), QStringLiteral("Sehr geehrte Frau Berger,"), Language::English);
            const QString out = t.expand(values, u"\n", u" ");
            // Each field gives at most the longest value, its fallback or a formatted date.
            FUZZ_EXPECT(out.size() <= (text.size() + 1) * 40);
            (void)t.expandLines(values);
            (void)t.unfitFormat(values);
        }
    }
    const auto fragment = MergeTemplate::parseFragment(text, fields);
    if (const auto *t = std::get_if<MergeTemplate>(&fragment)) {
        MergeConditionState state;
        (void)t->expand(MergeValues(someone(Sex::Female), {}), {}, u" ", &state);
    }
    return 0;
}

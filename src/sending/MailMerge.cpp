/*
 * Fills the merge fields of a mail's subject, text and attachment path with one recipient's
 * values. checkBeforeFirstMail parses the draft once and, when the attachment path holds fields,
 * tries the resulting path for the rows of the range before the run may start. The MailMerge it
 * returns keeps a template only for those parts that hold fields; a part without one is passed on
 * as typed. personalise then works on a copy, so the run's shared draft stays unchanged from one
 * recipient to the next.
 */
#include "sending/MailMerge.h"

#include "platform/system/Error.h"
#include "recipients/RecipientRow.h"
#include "recipients/RecipientState.h"
#include "sending/MailDraft.h"
#include "sending/Salutation.h"
#include "window/Texts.h"
#include "window/WindowOps.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Parses `text` when it holds "{{"; a text without fields needs no template.
template<typename Parse>
std::optional<MergeProblem> parseInto(std::optional<MergeTemplate> &into, MergePlace place, bool mayHold, Parse &&parse)
{
    if (!mayHold)
        return std::nullopt;
    std::variant<MergeTemplate, MergeFieldFault> parsed = parse();
    if (auto *fault = std::get_if<MergeFieldFault>(&parsed))
        return MergeProblem{place, std::move(*fault)};
    auto &t = std::get<MergeTemplate>(parsed);
    // A text that passed `mayHold` can still parse to a template without fields. `into` then stays
    // empty, and the personalising methods leave that part of the draft alone.
    if (t.hasFields())
        into = std::move(t);
    return std::nullopt;
}

QString fieldNamesOf(Language language)
{
    QStringList names;
    for (const MergeFieldName &n : mergeFieldNames())
        names.append(QStringLiteral("{{%1}}").arg(QString::fromLatin1(language == Language::English ? n.english : n.german)));
    return names.join(QStringLiteral(", "));
}

} // namespace

// Subject, text and attachment are parsed in this order and the first fault ends the parse, so a
// draft with faults in several parts reports one at a time.
std::variant<MailMerge, MergeProblem> MailMerge::parse(const MailDraft &draft)
{
    MailMerge merge;
    if (auto problem = parseInto(merge.m_subject, MergePlace::Subject, mayHoldFields(draft.subject),
                                 [&] { return MergeTemplate::parse(draft.subject); }))
        return *problem;
    // The whole text decides: a wrap of the memo may fall between the two braces.
    if (auto problem = parseInto(merge.m_text, MergePlace::Text, mayHoldFields(draft.text), [&] {
            return MergeTemplate::parseLines(draft.textLines, memoLineEnds(draft.textLines, draft.text));
        }))
        return *problem;
    if (auto problem = parseInto(merge.m_attachment, MergePlace::Attachment, mayHoldFields(draft.attachment),
                                 [&] { return MergeTemplate::parse(draft.attachment); }))
        return *problem;
    return merge;
}

// Leaves the attachment path with its fields unfilled; personalise builds on this and adds the
// path.
MailDraft MailMerge::personaliseText(const MailDraft &draft, const Recipient &recipient, const QString &salutation) const
{
    MailDraft d = draft;
    if (!m_subject && !m_text)
        return d;
    const MergeValues values(recipient, salutation);
    if (m_subject)
        d.subject = m_subject->expand(values, {}, u" ");
    if (m_text) {
        // Both forms of the text come from the same template and must change together: a transport
        // may read either one, and the system mail transport sends `text`.
        d.textLines = m_text->expandLines(values);
        d.text = m_text->expand(values, u"\r\n", u"\r\n");
    }
    return d;
}

MailDraft MailMerge::personalise(const MailDraft &draft, const Recipient &recipient, const QString &salutation) const
{
    MailDraft d = personaliseText(draft, recipient, salutation);
    if (m_attachment) {
        const PersonalPath personal = attachmentFor(recipient, salutation);
        // The grid may have been sorted since the check before the first mail.
        if (!personal.fitsAPath)
            throw fieldInPathError(recipient.row, personal.path);
        d.attachment = personal.path;
    }
    return d;
}

// Without an attachment template the result is an empty PersonalPath, not the draft's own path, so
// callers ask first whether there is a template. The path is returned even when a value does not
// fit, because the error messages quote it.
MailMerge::PersonalPath MailMerge::attachmentFor(const Recipient &recipient, const QString &salutation) const
{
    if (!m_attachment)
        return {};
    const MergeValues values(recipient, salutation);
    return {m_attachment->expand(values, {}, {}), m_attachment->valuesFitAPath(values)};
}

// The message shows the path with the platform's separators, while the error's detail keeps it as
// it was built.
PostelloError fieldInPathError(int row, const QString &path)
{
    return PostelloError(ErrorType::FileOpen,
                         QStringLiteral("A field value of row %1 would put a path separator into the attachment "
                                        "path \"%2\"")
                             .arg(QString::number(row), QDir::toNativeSeparators(path)),
                         path);
}

QString mergeProblemText(const MergeProblem &problem, Language language)
{
    const Texts &texts = textsFor(language);
    const MergeFieldFault &f = problem.fault;
    // The enum's value is the index into the table of place names, so the order of MergePlace and
    // of `fieldPlaces` must stay the same. The same holds for AttachmentFault and
    // `attachmentFaults`.
    const QString place = texts.fieldPlaces[static_cast<int>(problem.place)].str();
    // One pass of arg(): the quoted text may itself hold "%3".
    const QString line = QString::number(f.line);
    const QString column = QString::number(f.column);
    if (f.kind == MergeFieldFault::Kind::Unclosed)
        return texts.fieldUnclosed.arg(f.quoted, place, line, column);
    // Only an unknown field gets the list of valid names, in the interface language; an unclosed
    // one is described by its place alone.
    return texts.fieldUnknown.arg(f.quoted, place, line, column, fieldNamesOf(language));
}

// Existence is asked first to tell the two faults apart: an empty path or a dangling link counts
// as Missing, a folder or a file without read permission as Unreadable.
std::optional<AttachmentFault> attachmentFault(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return AttachmentFault::Missing;
    if (!info.isFile() || !info.isReadable())
        return AttachmentFault::Unreadable;
    return std::nullopt;
}

// An empty result means that the run must not start and that the user has already been told why.
std::optional<MailMerge> checkBeforeFirstMail(WindowOps &ui, const MailDraft &draft, Language language,
                                              const SalutationCodes &codes, int first, int last)
{
    const Texts &texts = textsFor(language);
    std::variant<MailMerge, MergeProblem> parsed = MailMerge::parse(draft);
    if (const auto *problem = std::get_if<MergeProblem>(&parsed)) {
        ui.messageBox(mergeProblemText(*problem, language) + QLatin1Char(' ') + texts.nothingSent.str());
        return std::nullopt;
    }
    MailMerge &merge = std::get<MailMerge>(parsed);
    // An attachment path without fields is the same for every row and is not looked up here.
    if (!merge.personalAttachment())
        return std::move(merge);

    // Rows past the grid's end hold no recipient (their mail fails for want of an address);
    // 64-bit rows, so that a last row of 2147483647 cannot overflow.
    int refused = 0;
    // With a grid of 11 rows, headings included, and `last` at 2147483647, the limit becomes 10
    // and the loop ends when row64 reaches 11.
    const qint64 lastInGrid = std::min<qint64>(last, qint64(ui.rowCount()) - 1);
    for (qint64 row64 = first; row64 <= lastInGrid; ++row64) {
        const int row = static_cast<int>(row64);
        const Recipient recipient = readRecipient(ui, row);
        const QString salutation = BuildSalutation(recipient, draft, language, codes, true);
        const MailMerge::PersonalPath personal = merge.attachmentFor(recipient, salutation);
        // The separator check comes first, so a path that a field value has bent into another
        // folder is never looked up on the disk.
        const std::optional<AttachmentFault> fault =
            personal.fitsAPath ? attachmentFault(personal.path) : AttachmentFault::FieldInPath;
        if (!fault)
            continue;
        ui.memoAppendLine(Control::FehlForm_Memo1,
                          texts.attachmentRow.str()
                              .arg(QString::number(row),
                                   texts.attachmentFaults[static_cast<int>(*fault)].str(),
                                   QDir::toNativeSeparators(personal.path)));
        // The loop goes on after a fault so that the window lists them all at once. If the files
        // for rows 3 and 5 of rows 2 to 5 are missing, two lines are added, `refused` is 2 and no
        // mail of the range goes out, not even for rows 2 and 4.
        ++refused;
    }
    if (refused == 0)
        return std::move(merge);
    ui.showWindow(Control::FehlForm);
    ui.messageBox(texts.attachmentsRefused.arg(refused));
    return std::nullopt;
}

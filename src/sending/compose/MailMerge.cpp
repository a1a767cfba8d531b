#include "sending/compose/MailMerge.h"

#include "platform/system/PostelloError.h"
#include "recipients/Recipient.h"
#include "recipients/RecipientState.h"
#include "sending/compose/MailDraft.h"
#include "sending/compose/Salutation.h"
#include "window/Texts.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>

namespace {

// Parses `text` when it holds "{{"; a text without fields needs no template.
template<typename Parse>
std::optional<MergeProblem> parseInto(std::optional<MergeTemplate> &into, MergePlace place, bool mayHold,
                                      const QStringList &fieldNames, Parse &&parse)
{
    if (!mayHold)
        return std::nullopt;
    std::variant<MergeTemplate, MergeFieldFault> parsed = parse();
    if (auto *fault = std::get_if<MergeFieldFault>(&parsed))
        return MergeProblem{place, std::move(*fault), fieldNames};
    auto &t = std::get<MergeTemplate>(parsed);
    if (t.hasFields())
        into = std::move(t);
    return std::nullopt;
}

// True when a block holds something to show: a text that is not blank, a line break or a
// picture.
bool hadText(const FormattedBlock &block)
{
    for (const FormattedSpan &span : block.spans) {
        if (span.kind != FormattedSpan::Kind::Text || !span.text.trimmed().isEmpty())
            return true;
    }
    return false;
}

// A copy list with its conditions resolved by `resolve`; the list as it is when it has none
// (or when they do not parse, which the parse before the first mail refuses).
// `columns` empty: for one row, whose columns are those it has values in.
template<typename Resolve>
QString copyEntriesFor(const QString &list, const QStringList &columns, const Recipient *row, Resolve &&resolve)
{
    if (!mayHoldConditions(list))
        return list;
    std::variant<MergeTemplate, MergeFieldFault> t =
        row ? MergeTemplate::parseForRow(list, row->more.keys()) : MergeTemplate::parse(list, columns);
    const auto *parsed = std::get_if<MergeTemplate>(&t);
    return parsed ? resolve(*parsed) : list;
}

QString fieldNamesOf(Language language, const QStringList &further)
{
    QStringList names;
    for (const MergeFieldName &n : mergeFieldNames())
        names.append(QStringLiteral("{{%1}}").arg(QString::fromLatin1(language == Language::English ? n.english : n.german)));
    for (const QString &name : further)
        names.append(QStringLiteral("{{%1}}").arg(name));
    return names.join(QStringLiteral(", "));
}

} // namespace

std::variant<MailMerge, MergeProblem> MailMerge::parse(const MailDraft &draft, const QStringList &fieldNames,
                                                      Language language)
{
    MailMerge merge;
    merge.m_fieldNames = fieldNames;
    merge.m_language = language;
    if (auto problem = parseInto(merge.m_subject, MergePlace::Subject, mayHoldFields(draft.subject), fieldNames,
                                 [&] { return MergeTemplate::parse(draft.subject, fieldNames); }))
        return *problem;
    // The whole text decides: a wrap of the memo may fall between the two braces.
    if (auto problem = parseInto(merge.m_text, MergePlace::Text, mayHoldFields(draft.text), fieldNames, [&] {
            return MergeTemplate::parseLines(draft.textLines, memoLineEnds(draft.textLines, draft.text), fieldNames);
        }))
        return *problem;
    if (auto problem = parseInto(merge.m_attachment, MergePlace::Attachment, mayHoldFields(draft.attachment),
                                 fieldNames, [&] { return MergeTemplate::parse(draft.attachment, fieldNames); }))
        return *problem;
    merge.m_more.resize(size_t(draft.extras.attachments.size()));
    for (qsizetype i = 0; i < draft.extras.attachments.size(); ++i) {
        const QString &path = draft.extras.attachments[i];
        if (auto problem = parseInto(merge.m_more[size_t(i)], MergePlace::Attachment, mayHoldFields(path), fieldNames,
                                     [&] { return MergeTemplate::parse(path, fieldNames); }))
            return *problem;
    }
    // The copy entries read their fields themselves; only their conditions are parsed here.
    for (const QString *list : {&draft.extras.cc, &draft.extras.bcc, &draft.extras.replyTo}) {
        std::optional<MergeTemplate> unused;
        if (auto problem = parseInto(unused, MergePlace::Copies, mayHoldConditions(*list), fieldNames,
                                     [&] { return MergeTemplate::parse(*list, fieldNames); }))
            return *problem;
    }
    return merge;
}

bool MailMerge::hasFormats() const
{
    const auto formats = [](const std::optional<MergeTemplate> &t) { return t && t->hasFormats(); };
    return formats(m_subject) || formats(m_text) || formats(m_attachment) || std::any_of(m_more.begin(), m_more.end(), formats);
}

std::optional<MergeProblem> MailMerge::unfitFormat(const Recipient &recipient, const QString &salutation) const
{
    if (!hasFormats())
        return std::nullopt;
    const MergeValues values(recipient, salutation, m_language);
    const std::pair<const std::optional<MergeTemplate> *, MergePlace> places[] = {
        {&m_subject, MergePlace::Subject}, {&m_text, MergePlace::Text}, {&m_attachment, MergePlace::Attachment}};
    for (const auto &[t, place] : places) {
        if (*t)
            if (std::optional<MergeFieldFault> fault = (*t)->unfitFormat(values))
                return MergeProblem{place, std::move(*fault), m_fieldNames};
    }
    for (const std::optional<MergeTemplate> &t : m_more) {
        if (t)
            if (std::optional<MergeFieldFault> fault = t->unfitFormat(values))
                return MergeProblem{MergePlace::Attachment, std::move(*fault), m_fieldNames};
    }
    return std::nullopt;
}

bool MailMerge::personalAttachment() const
{
    return m_attachment.has_value()
           || std::any_of(m_more.begin(), m_more.end(), [](const auto &t) { return t.has_value(); });
}

QList<MailMerge::PersonalPath> MailMerge::attachmentsFor(const MailDraft &draft, const Recipient &recipient,
                                                         const QString &salutation) const
{
    QList<PersonalPath> paths;
    if (m_attachment)
        paths.append(attachmentFor(recipient, salutation));
    else if (!draft.attachment.isEmpty())
        paths.append(PersonalPath{draft.attachment, true});
    std::optional<MergeValues> values;
    for (qsizetype i = 0; i < draft.extras.attachments.size(); ++i) {
        const QString &path = draft.extras.attachments[i];
        if (path.isEmpty())
            continue;
        const std::optional<MergeTemplate> &t = size_t(i) < m_more.size() ? m_more[size_t(i)] : std::nullopt;
        if (!t) {
            paths.append(PersonalPath{path, true});
            continue;
        }
        if (!values)
            values.emplace(recipient, salutation, m_language);
        paths.append(PersonalPath{t->expand(*values, {}, {}), t->valuesFitAPath(*values)});
    }
    return paths;
}

MailDraft MailMerge::personaliseText(const MailDraft &draft, const Recipient &recipient, const QString &salutation) const
{
    MailDraft d = draft;
    if (!m_subject && !m_text)
        return d;
    const MergeValues values(recipient, salutation, m_language);
    if (m_subject)
        d.subject = m_subject->expand(values, {}, u" ");
    if (m_text) {
        d.textLines = m_text->expandLines(values);
        d.text = m_text->expand(values, u"\r\n", u"\r\n");
        // The formatted text's fields: each value goes in as text, which the HTML writer
        // escapes; a value's line break is a blank there.
        if (d.formatted) {
            // The runs are expanded in order, so that a condition may open in one run (or
            // paragraph) and close in another; the whole text was checked above.
            MergeConditionState state;
            const FormattedText before = *d.formatted;
            for (FormattedBlock &block : d.formatted->blocks) {
                std::vector<FormattedSpan> spans;
                for (FormattedSpan &span : block.spans) {
                    if (span.kind == FormattedSpan::Kind::Text && mayHoldFields(span.text)) {
                        std::variant<MergeTemplate, MergeFieldFault> t = MergeTemplate::parseFragment(span.text, m_fieldNames);
                        if (const auto *parsed = std::get_if<MergeTemplate>(&t))
                            span.text = parsed->expand(values, {}, u" ", &state);
                        else if (!state.active())
                            continue; // a run that is no text of fields, under a condition that does not hold
                    } else if (!state.active()) {
                        // A picture or line break under a condition that does not hold.
                        continue;
                    }
                    // In a link's address each value is percent-encoded, in both parts of the mail.
                    if (mayHoldFields(span.link)) {
                        std::variant<MergeTemplate, MergeFieldFault> t = MergeTemplate::parse(span.link, m_fieldNames);
                        if (const auto *parsed = std::get_if<MergeTemplate>(&t))
                            span.link = parsed->expandInAddress(values);
                    }
                    spans.push_back(std::move(span));
                }
                block.spans = std::move(spans);
            }
            // A paragraph that a condition left without any text goes, not an empty one.
            if (d.formatted->blocks.size() == before.blocks.size()) {
                std::vector<FormattedBlock> kept;
                for (size_t b = 0; b < before.blocks.size(); ++b) {
                    if (!(hadText(before.blocks[b]) && !hadText(d.formatted->blocks[b])))
                        kept.push_back(std::move(d.formatted->blocks[b]));
                }
                d.formatted->blocks = std::move(kept);
            }
        }
    }
    return d;
}

qint64 MailMerge::addedBytes(const MailDraft &draft, const Recipient &recipient, const QString &salutation) const
{
    if (!personalText())
        return 0;
    const MergeValues values(recipient, salutation, m_language);
    // An encoded subject takes about twice its bytes; the text goes quoted-printable.
    const qint64 subject = m_subject ? m_subject->valueBytes(values) * 2 : 0;
    const qint64 text = m_text ? m_text->valueBytes(values) : 0;
    return subject + text * 5 / 4 + (draft.extras.formatted ? text * 5 / 2 : 0);
}

MailMerge::PersonalPath MailMerge::attachmentFor(const Recipient &recipient, const QString &salutation) const
{
    if (!m_attachment)
        return {};
    const MergeValues values(recipient, salutation, m_language);
    return {m_attachment->expand(values, {}, {}), m_attachment->valuesFitAPath(values)};
}

CopyAddresses copiesFor(const MailDraft &draft, const Recipient &recipient, const QString &salutation,
                        Language language)
{
    CopyAddresses copies;
    const Texts &texts = textsFor(language);
    const QString *lists[] = {&draft.extras.cc, &draft.extras.bcc, &draft.extras.replyTo};
    QStringList *into[] = {&copies.cc, &copies.bcc, &copies.replyTo};
    for (int i = 0; i < 3; ++i) {
        if (lists[i]->trimmed().isEmpty())
            continue;
        ExpandedCopies expanded =
            expandCopyList(copyEntriesFor(*lists[i], {}, &recipient, [&](const MergeTemplate &t) {
                               return t.resolveConditions(MergeValues(recipient, salutation, language));
                           }),
                           recipient, salutation);
        if (expanded.fault)
            throw PostelloError(ErrorKind::Recipient,
                                texts.compose.copyRowFault.arg(QString::number(recipient.row), texts.compose.copyKinds[i].str(),
                                                       expanded.fault->entry),
                                expanded.fault->entry);
        *into[i] = expanded.addresses;
    }
    return copies;
}

qint64 estimatedMailSize(const MailDraft &draft, const QList<qint64> &attachmentSizes)
{
    // Headers, the parts' own headers and the text in quoted-printable (a formatted text
    // goes out twice, as plain text and as HTML).
    qint64 size = 4096 + utf8Size(draft.text) * 5 / 4;
    if (draft.extras.formatted)
        size += utf8Size(draft.extras.formatted->text) * 5 / 2;
    for (const qint64 bytes : attachmentSizes) {
        const qint64 base64 = (bytes + 2) / 3 * 4;
        size += base64 + (base64 + 75) / 76 * 2 + 512;
    }
    return size;
}

PostelloError fieldInPathError(int row, const QString &path)
{
    return PostelloError(ErrorKind::FileOpen, &ErrorTexts::fieldPathSeparator,
                         {QString::number(row), QDir::toNativeSeparators(path)}, path);
}

QString mergeProblemText(const MergeProblem &problem, Language language)
{
    const Texts &texts = textsFor(language);
    const MergeFieldFault &f = problem.fault;
    const QString place = texts.fieldPlaces[static_cast<int>(problem.place)].str();
    // One pass of arg(): the quoted text may itself hold "%3".
    const QString line = QString::number(f.line);
    const QString column = QString::number(f.column);
    switch (f.kind) {
    case MergeFieldFault::Kind::Unclosed:
        return texts.fieldUnclosed.arg(f.quoted, place, line, column);
    case MergeFieldFault::Kind::UnknownKeyword:
        return texts.fieldUnknownKeyword.arg(f.quoted, place, line, column);
    case MergeFieldFault::Kind::OpenCondition:
        return texts.conditionOpen.arg(f.quoted, place, line, column);
    case MergeFieldFault::Kind::StrayCondition:
        return texts.conditionStray.arg(f.quoted, place, line, column);
    case MergeFieldFault::Kind::TooDeep:
        return texts.conditionTooDeep.arg(f.quoted, place, line, column, QString::number(MaxConditionDepth));
    case MergeFieldFault::Kind::UnknownFormat:
        return texts.fieldUnknownFormat.arg(f.quoted, place, line, column);
    case MergeFieldFault::Kind::NotDateOrNumber:
        return texts.fieldNotDateOrNumber.arg(f.quoted, place, line, column, QString::number(f.row), f.value);
    case MergeFieldFault::Kind::UnknownName:
        break;
    }
    return texts.fieldUnknown.arg(f.quoted, place, line, column, fieldNamesOf(language, problem.fieldNames));
}

std::optional<AttachmentFault> attachmentFault(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return AttachmentFault::Missing;
    if (!info.isFile() || !info.isReadable())
        return AttachmentFault::Unreadable;
    return std::nullopt;
}

namespace {

// The columns of the list that the rows `first` to `last` have.
QStringList columnsOf(const RecipientState &recipients, qint64 first, qint64 last)
{
    QSet<QString> names;
    for (qint64 row = first; row <= last; ++row) {
        const Recipient recipient = recipients.list[static_cast<int>(row)];
        for (auto it = recipient.more.cbegin(); it != recipient.more.cend(); ++it)
            names.insert(it.key());
    }
    return names.values();
}

// The copies and the reply address of the mailing: every plain entry one valid address,
// every field one the list knows. What is wrong, for a message box; empty when nothing is.
QString copiesProblem(const MailDraft &draft, Language language, const QStringList &columns)
{
    const Texts &texts = textsFor(language);
    const QString *lists[] = {&draft.extras.cc, &draft.extras.bcc, &draft.extras.replyTo};
    for (int i = 0; i < 3; ++i) {
        // Every entry that any branch of a condition holds.
        const QString entries =
            copyEntriesFor(*lists[i], columns, nullptr, [](const MergeTemplate &t) { return t.withoutConditions(u","); });
        const std::optional<CopyFault> fault = checkCopyList(entries, columns);
        if (!fault)
            continue;
        const QString text = fault->kind == CopyFault::Kind::UnknownField
                                 ? texts.compose.copyUnknownField.arg(texts.compose.copyKinds[i].str(), fault->entry)
                                 : texts.compose.copyNotAddress.arg(texts.compose.copyKinds[i].str(), fault->entry);
        return text + QLatin1Char(' ') + texts.nothingSent.str();
    }
    return QString();
}

// The attachments of every row of the range and the size of every row's mail. A file
// without fields is looked at once and, when it is wrong, listed once for every row.
class AttachmentCheck
{
public:
    AttachmentCheck(const MailDraft &draft, const MailMerge &merge, Language language)
        : m_draft(draft), m_merge(merge), m_language(language), m_texts(textsFor(language))
    {}

    // Checks the mail of `recipient` (nullptr: the files without fields, for every row).
    void check(const Recipient *recipient, const QString &salutation)
    {
        const QList<MailMerge::PersonalPath> paths =
            recipient ? m_merge.attachmentsFor(m_draft, *recipient, salutation)
                      : m_merge.attachmentsFor(m_draft, Recipient(), salutation);
        QList<qint64> sizes;
        QStringList names;
        bool faulty = false;
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const MailMerge::PersonalPath &p = paths[i];
            const bool personal = p.path != allPaths().value(i);
            if (recipient && !personal) {
                // Looked at for every row already; counts by its size.
                sizes.append(m_fixedSizes.value(p.path));
                names.append(QFileInfo(p.path).fileName());
                continue;
            }
            if (!recipient && personal)
                continue;
            const std::optional<AttachmentFault> fault = p.fitsAPath ? attachmentFault(p.path) : AttachmentFault::FieldInPath;
            if (fault) {
                const QString what = m_texts.attachmentFaults[static_cast<int>(*fault)].str();
                const QString path = QDir::toNativeSeparators(p.path);
                m_listed.append(recipient ? m_texts.attachmentRow.str().arg(QString::number(recipient->row), what, path)
                                              : m_texts.compose.attachmentEveryRow.arg(what, path));
                faulty = true;
                m_other = m_other || !recipient;
                continue;
            }
            const qint64 size = QFileInfo(p.path).size();
            if (!recipient)
                m_fixedSizes.insert(p.path, size);
            sizes.append(size);
            names.append(QFileInfo(p.path).fileName());
        }
        if (!recipient && m_draft.formatted) {
            // The pictures of a formatted text travel in every mail.
            // Only picture files of the text's folder or picked in the editor, counted by
            // the bytes read of them.
            const FormattedSource source = m_draft.extras.formatted.value_or(FormattedSource{});
            const qint64 limit = m_draft.extras.sizeLimit > 0 ? m_draft.extras.sizeLimit : std::numeric_limits<qint64>::max();
            for (const QString &path : m_draft.formatted->pictures()) {
                const PictureCheck picture = checkPicture(path, source, limit);
                if (picture.fault) {
                    m_listed.append(m_texts.compose.pictureRefused.arg(
                        QDir::toNativeSeparators(path), m_texts.compose.pictureFaults[static_cast<int>(*picture.fault)].str()));
                    faulty = true;
                    m_other = true;
                    continue;
                }
                m_pictureSizes.append(picture.bytes);
            }
        }
        if (faulty) {
            ++m_refused;
            m_everyRowRefused = m_everyRowRefused || !recipient;
            return;
        }
        sizes += m_pictureSizes;
        // Without a recipient: the size every row's mail has at least (the files and the text
        // without its field values), told once; a row is looked at when it may be larger.
        const qint64 limit = m_draft.extras.sizeLimit;
        if (limit <= 0 || (recipient && m_everyRowTooLarge))
            return;
        const qint64 size = estimatedMailSize(m_draft, sizes)
                            + (recipient ? m_merge.addedBytes(m_draft, *recipient, salutation) : 0);
        if (size <= limit)
            return;
        const QString mb = megabytesText(size, m_language);
        const QString limitMb = megabytesText(limit, m_language);
        const QString files = names.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(names.join(QStringLiteral(", ")));
        m_listed.append(recipient ? m_texts.compose.mailTooLargeRow.arg(QString::number(recipient->row), mb, limitMb, files)
                                  : m_texts.compose.mailTooLargeEveryRow.arg(mb, limitMb, files));
        m_everyRowTooLarge = m_everyRowTooLarge || !recipient;
        m_everyRowRefused = m_everyRowRefused || !recipient;
        ++m_refused;
        m_other = true;
    }

    [[nodiscard]] int refused() const { return m_refused; }
    // How many rows of `rows` cannot get their mail: all of them once the check without a
    // recipient refused (a file every mail carries), otherwise those refused one by one.
    [[nodiscard]] qint64 refusedRows(qint64 rows) const { return m_everyRowRefused ? rows : m_refused; }
    // One line for the error list per refused file or mail.
    [[nodiscard]] const QStringList &listed() const { return m_listed; }
    // A file without fields or the size refused the run, not only personal files.
    [[nodiscard]] bool beyondPersonal() const { return m_other; }

private:
    const QStringList &allPaths()
    {
        if (m_allPaths.isEmpty())
            m_allPaths = attachmentPaths(m_draft);
        return m_allPaths;
    }

    const MailDraft &m_draft;
    const MailMerge &m_merge;
    Language m_language;
    const Texts &m_texts;
    QStringList m_allPaths;
    QHash<QString, qint64> m_fixedSizes;
    QList<qint64> m_pictureSizes;
    QStringList m_listed;
    int m_refused = 0;
    bool m_other = false;
    bool m_everyRowTooLarge = false;
    bool m_everyRowRefused = false;
};

} // namespace

std::variant<MailMerge, RunRefusal> checkBeforeFirstMail(const MailDraft &draft, Language language,
                                                        const RecipientState &recipients, int first, int last)
{
    const Texts &texts = textsFor(language);
    std::variant<MailMerge, MergeProblem> parsed = MailMerge::parse(draft, recipients.list.fieldNames(), language);
    if (const auto *problem = std::get_if<MergeProblem>(&parsed))
        return RunRefusal{{}, mergeProblemText(*problem, language) + QLatin1Char(' ') + texts.nothingSent.str()};
    MailMerge &merge = std::get<MailMerge>(parsed);

    // Rows past the list's end hold no recipient (their mail fails for want of an address);
    // 64-bit rows, so that a last row of 2147483647 cannot overflow.
    const qint64 firstInList = std::max(first, 1);
    const qint64 lastInList = std::min<qint64>(last, recipients.list.size());
    if (draft.extras.hasCopies() || !draft.extras.replyTo.trimmed().isEmpty()) {
        if (QString problem = copiesProblem(draft, language, columnsOf(recipients, firstInList, lastInList));
            !problem.isEmpty())
            return RunRefusal{{}, std::move(problem)};
    }
    // A date or number format that a row's cell does not fit: refused with the field's place
    // and the row, before any mail.
    if (merge.hasFormats()) {
        for (qint64 row64 = firstInList; row64 <= lastInList; ++row64) {
            if (const std::optional<MergeProblem> problem = merge.unfitFormat(recipients.list[int(row64)], QString()))
                return RunRefusal{{}, mergeProblemText(*problem, language) + QLatin1Char(' ') + texts.nothingSent.str()};
        }
    }
    if (attachmentPaths(draft).isEmpty() && (!draft.formatted || draft.formatted->pictures().isEmpty())
        && draft.extras.sizeLimit <= 0)
        return std::move(merge);

    AttachmentCheck check(draft, merge, language);
    check.check(nullptr, QString());
    if (merge.personalAttachment() || (merge.personalText() && draft.extras.sizeLimit > 0)) {
        for (qint64 row64 = firstInList; row64 <= lastInList; ++row64) {
            const int row = static_cast<int>(row64);
            const Recipient &recipient = recipients.list[row];
            const QString salutation = BuildSalutation(recipient, draft, language, recipients.codes, true);
            check.check(&recipient, salutation);
        }
    }
    if (check.refused() == 0)
        return std::move(merge);
    return RunRefusal{check.listed(), (check.beyondPersonal() ? texts.compose.mailsRefused : texts.attachmentsRefused)
                                          .arg(check.refusedRows(std::max<qint64>(lastInList - firstInList + 1, 1)))};
}

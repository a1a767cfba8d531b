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

std::variant<MailMerge, MergeProblem> MailMerge::parse(const MailDraft &draft, const QStringList &fieldNames)
{
    MailMerge merge;
    merge.m_fieldNames = fieldNames;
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
    return merge;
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
            values.emplace(recipient, salutation);
        paths.append(PersonalPath{t->expand(*values, {}, {}), t->valuesFitAPath(*values)});
    }
    return paths;
}

MailDraft MailMerge::personaliseText(const MailDraft &draft, const Recipient &recipient, const QString &salutation) const
{
    MailDraft d = draft;
    if (!m_subject && !m_text)
        return d;
    const MergeValues values(recipient, salutation);
    if (m_subject)
        d.subject = m_subject->expand(values, {}, u" ");
    if (m_text) {
        d.textLines = m_text->expandLines(values);
        d.text = m_text->expand(values, u"\r\n", u"\r\n");
        // The formatted text's fields: each value goes in as text, which the HTML writer
        // escapes; a value's line break is a blank there.
        if (d.formatted) {
            d.formatted = d.formatted->mapTexts([this, &values](const QString &text) {
                if (!mayHoldFields(text))
                    return text;
                std::variant<MergeTemplate, MergeFieldFault> t = MergeTemplate::parse(text, m_fieldNames);
                const auto *parsed = std::get_if<MergeTemplate>(&t);
                return parsed ? parsed->expand(values, {}, u" ") : text;
            });
        }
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
    if (!m_more.empty()) {
        QStringList more;
        const QList<PersonalPath> all = attachmentsFor(draft, recipient, salutation);
        for (qsizetype i = draft.attachment.isEmpty() ? 0 : 1; i < all.size(); ++i) {
            if (!all[i].fitsAPath)
                throw fieldInPathError(recipient.row, all[i].path);
            more.append(all[i].path);
        }
        d.extras.attachments = more;
    }
    return d;
}

qint64 MailMerge::addedBytes(const MailDraft &draft, const Recipient &recipient, const QString &salutation) const
{
    if (!personalText())
        return 0;
    const MergeValues values(recipient, salutation);
    // An encoded subject takes about twice its bytes; the text goes quoted-printable.
    const qint64 subject = m_subject ? m_subject->valueBytes(values) * 2 : 0;
    const qint64 text = m_text ? m_text->valueBytes(values) : 0;
    return subject + text * 5 / 4 + (draft.extras.formatted ? text * 5 / 2 : 0);
}

MailMerge::PersonalPath MailMerge::attachmentFor(const Recipient &recipient, const QString &salutation) const
{
    if (!m_attachment)
        return {};
    const MergeValues values(recipient, salutation);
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
        ExpandedCopies expanded = expandCopyList(*lists[i], recipient, salutation);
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
    qint64 size = 4096 + qint64(draft.text.toUtf8().size()) * 5 / 4;
    if (draft.extras.formatted)
        size += qint64(draft.extras.formatted->text.toUtf8().size()) * 5 / 2;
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
    if (f.kind == MergeFieldFault::Kind::Unclosed)
        return texts.fieldUnclosed.arg(f.quoted, place, line, column);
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
        const std::optional<CopyFault> fault = checkCopyList(*lists[i], columns);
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
            for (const QString &path : m_draft.formatted->pictures()) {
                if (const std::optional<AttachmentFault> fault = attachmentFault(path)) {
                    m_listed.append(m_texts.compose.attachmentEveryRow.arg(
                                            m_texts.attachmentFaults[static_cast<int>(*fault)].str(),
                                            QDir::toNativeSeparators(path)));
                    faulty = true;
                    m_other = true;
                    continue;
                }
                m_pictureSizes.append(QFileInfo(path).size());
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
    std::variant<MailMerge, MergeProblem> parsed = MailMerge::parse(draft, recipients.list.fieldNames());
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

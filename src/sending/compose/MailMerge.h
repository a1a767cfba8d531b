#pragma once

#include "platform/system/PostelloError.h"
#include "sending/compose/MailExtras.h"
#include "sending/compose/MergeFields.h"
#include "window/Language.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

struct MailDraft;
struct Recipient;
struct RecipientState;

// Where in a draft a field fault lies, in the order the draft is checked.
enum class MergePlace { Subject, Text, Attachment, Copies };
inline constexpr int MergePlaceCount = 4;

struct MergeProblem
{
    MergePlace place = MergePlace::Subject;
    MergeFieldFault fault;
    QStringList fieldNames; // the list's further fields, named beside the built-in ones
};

// What can be wrong with one recipient's attachment, in the order of the texts that name it.
enum class AttachmentFault {
    Missing,
    Unreadable,
    FieldInPath, // a field value would add a path separator (or "..") to the path
};

// The fields of a run's draft, parsed once when the run starts, and the draft made personal
// for each recipient. A subject, text or attachment path without "{{" is left exactly as
// it is.
class MailMerge
{
public:
    // Parses the subject, then the mail text (as the memo shows its lines), then the
    // attachment paths, then the conditions of the copy entries; the first fault found is
    // returned instead. `fieldNames` are the further fields of the recipient list
    // (RecipientList::fieldNames); dates and numbers are shown in `language`.
    [[nodiscard]] static std::variant<MailMerge, MergeProblem> parse(const MailDraft &draft,
                                                                     const QStringList &fieldNames = {},
                                                                     Language language = Language::German);

    // The first field of the draft whose date or number format the recipient's cell does not
    // fit, with its place; nullopt when every one fits (or no field has a format).
    [[nodiscard]] std::optional<MergeProblem> unfitFormat(const Recipient &recipient, const QString &salutation) const;
    [[nodiscard]] bool hasFormats() const;

    // True when the attachment path holds fields, so that every recipient has a file of
    // their own.
    [[nodiscard]] bool personalAttachment() const;

    // The subject and the text as `recipient` gets them, with `salutation` (the row's salutation
    // line without line break) as {{Anrede}}; line breaks in a value become blanks in the
    // subject. The attachment paths stay as written: personalise() (MailPreview.h) makes the
    // whole mail of a row.
    [[nodiscard]] MailDraft personaliseText(const MailDraft &draft, const Recipient &recipient,
                                            const QString &salutation) const;

    // True when the subject or the text holds fields, so that every recipient's mail has a
    // size of its own.
    [[nodiscard]] bool personalText() const { return m_subject.has_value() || m_text.has_value(); }
    // About how many bytes the field values of `recipient` add to the mail on the wire, by the
    // measure of estimatedMailSize (a formatted text carries them twice).
    [[nodiscard]] qint64 addedBytes(const MailDraft &draft, const Recipient &recipient, const QString &salutation) const;

    // The recipient's personal attachment path, and whether every field value fits into a
    // path (a value with a path separator, a control character, or "." or ".." alone does
    // not: it could take the path out of its folder).
    struct PersonalPath
    {
        QString path;
        bool fitsAPath = true;
    };
    [[nodiscard]] PersonalPath attachmentFor(const Recipient &recipient, const QString &salutation) const;
    // Every attachment of the recipient, in the order of attachmentPaths(): `FName`'s, then
    // the further ones, each with its fields filled in.
    [[nodiscard]] QList<PersonalPath> attachmentsFor(const MailDraft &draft, const Recipient &recipient,
                                                     const QString &salutation) const;

private:
    std::optional<MergeTemplate> m_subject;
    std::optional<MergeTemplate> m_text;
    std::optional<MergeTemplate> m_attachment;
    std::vector<std::optional<MergeTemplate>> m_more; // one per entry of the draft's further attachments
    QStringList m_fieldNames; // the list's further fields, which the formatted text may name too
    Language m_language = Language::German;
};

// The copy addresses and the reply address (of the mailing, not of the settings) that
// `recipient` gets. Raises PostelloError (a recipient error naming the row) when a field's
// value is not one valid address.
[[nodiscard]] CopyAddresses copiesFor(const MailDraft &draft, const Recipient &recipient, const QString &salutation,
                                      Language language);

// About how many bytes a mail with the draft's text and attachments of these sizes has on
// the wire: base64 makes 4 bytes of 3 plus a line end per 76 characters.
[[nodiscard]] qint64 estimatedMailSize(const MailDraft &draft, const QList<qint64> &attachmentSizes);

// The error of a mail whose attachment path a field value would take out of its folder.
[[nodiscard]] PostelloError fieldInPathError(int row, const QString &path);

// The message for a field fault, in the interface's language.
[[nodiscard]] QString mergeProblemText(const MergeProblem &problem, Language language);

// Whether `path` names a file that can be read; nullopt when it does.
[[nodiscard]] std::optional<AttachmentFault> attachmentFault(const QString &path);

// Why the send run must not start: the lines for the error list (one per refused row or
// file; none for a fault of the fields or the copies) and the message box that says so.
struct RunRefusal
{
    QStringList listed;
    QString message;
};

// The send run's check before its first mail: parses the draft's fields, checks the copies,
// the attachments and the size of every row's mail (with its attachments, pictures and field
// values) from `first` to `last` that the list holds.
// Returns the merge for the run, or what refuses it: a field or copy fault is told in a
// message box alone; every row whose attachment is missing, unreadable or made unsafe by a
// field value, or whose mail is too large, is listed with its path, followed by a message
// box that says so. Shows nothing itself.
[[nodiscard]] std::variant<MailMerge, RunRefusal> checkBeforeFirstMail(const MailDraft &draft, Language language,
                                                                      const RecipientState &recipients, int first,
                                                                      int last);

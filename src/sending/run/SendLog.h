#pragma once

#include "window/Language.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct MailDraft;
struct Recipient;

// What one line of the send log says about one try of one mail. An Attempt line is written
// right before the mail leaves for good, the try's outcome line after the answer; an
// attempt without an outcome means the program or the machine died in between. A Bounced
// line comes later, from the report of a mail that was sent and then not delivered. A
// SentCopyFailed line follows a Sent line whose copy could not be put into the mailbox's
// "Sent" folder (the mail itself went out).
enum class SendOutcome { Attempt, Sent, Failed, Unknown, Skipped, Bounced, SentCopyFailed };

// One line of the send log.
struct SendLogLine
{
    QString run;             // the run's id
    QDateTime time;          // when the line was written
    QString addressFile;     // the imported address file's path
    QString addressFileHash; // SHA-256 of its bytes when it was imported (hex)
    QString mailHash;        // MailHash() of the run's mail
    int row = 0;
    QString address;
    SendOutcome outcome = SendOutcome::Attempt;
    QString reply;           // the server's reply, the mail program's code, or the error
    int tryNumber = 0;       // 1 for a mail's first try; 0 for a skipped row
    QString rowHash;         // RowHash() of the row; empty in lines of logs written before it was kept
    QString copies;          // the mail's added addresses (CopyAddresses::logText()); empty: none or an older log
    QString mailing;         // the id of the mailing the run sent; empty in lines of older logs
    QString messageId;       // the mail's Message-ID without its angle brackets; empty: none known
};

// The send log: an append-only CSV file (UTF-8 with a byte-order mark and a header line, so
// a spreadsheet opens it) in which every run writes a line per try of each mail, and each
// line is on the disk before the mail goes on. Several runs, and the window and
// postello-send, share one file.
class SendLog
{
public:
    enum class Sync { Now, Later };

    // `language`: the interface language of the system's reasons in its errors.
    explicit SendLog(QString path, Language language = Language::German);
    ~SendLog();
    SendLog(const SendLog &) = delete;
    SendLog &operator=(const SendLog &) = delete;

    [[nodiscard]] const QString &path() const { return m_path; }

    // Creates the folder and the file with its header line when missing, and opens the file
    // for appending. Raises PostelloError (ErrorKind::SendLog; message: the system's reason,
    // a full disk, a missing permission or a read-only file system in the interface language;
    // detail: the path) when the folder or the file cannot be made or written.
    void open();
    // Appends one line. Sync::Now forces it, and every line before it, onto the disk
    // (fsync) before returning. Raises as open() does (a full disk, a file that went away).
    void append(const SendLogLine &line, Sync sync = Sync::Now);

    // Every line of the log at `path`, oldest first; none when there is no such file. Lines
    // that cannot be read (e.g. one that a crash cut short) are left out. Raises
    // PostelloError (ErrorKind::SendLog) when the file exists but cannot be read.
    [[nodiscard]] static std::vector<SendLogLine> read(const QString &path);
    // The lines of the log at `path` with one of `outcomes` that `keep` takes (all of them
    // without it), oldest first. Read as a stream and told apart by their raw outcome field
    // first, so a long log costs only the memory of the lines kept. Raises as read() does.
    [[nodiscard]] static std::vector<SendLogLine> readWhere(const QString &path, const QList<SendOutcome> &outcomes,
                                                            const std::function<bool(const SendLogLine &)> &keep = {});

    // One line as the file holds it, with its line end; fields that a spreadsheet would take
    // for a formula get a leading apostrophe, which read() removes again.
    [[nodiscard]] static QByteArray format(const SendLogLine &line);

private:
    void syncToDisk();

    QString m_path;
    Language m_language;
    struct File;
    std::unique_ptr<File> m_file;
};

// SHA-256 (hex) of what makes a run's mail the same mail: its subject, its text, and the
// attachment's file name and bytes.
[[nodiscard]] QString MailHash(const MailDraft &draft);

// SHA-256 (hex) of what makes a row's mail that person's own: the title, names, address and
// display name of the recipient (not the row number, which a sort changes). Two people at one
// address differ in it; a row repeated identically, or the same row after a sort, does not.
[[nodiscard]] QString RowHash(const Recipient &recipient);

// A run's mail as the log knows it: which list it goes to and what it says.
struct LoggedMail
{
    QString addressFile;
    QString addressFileHash;
    QString mailHash;
    QString mailingId; // empty: the mail is known by its hash alone

    // Whether a log line is of this mailing: its id, or (a line without one) the same mail hash.
    [[nodiscard]] bool sameMailing(const SendLogLine &line) const;
    // Whether a log line belongs to this mail: the same mailing, and the same address file
    // by its path or by its bytes (a list edited in place, or the same list moved, is still
    // the list the mails went to).
    [[nodiscard]] bool matches(const SendLogLine &line) const;
    // Whether a log line is of the same address file, whatever its mail.
    [[nodiscard]] bool sameList(const SendLogLine &line) const;
};

// What earlier runs of the same mail did with the rows of a range, by the log.
struct EarlierSends
{
    struct Row
    {
        int row = 0;
        QString address;
        QDateTime when; // the last time the log saw it sent, or its unanswered try
    };
    QList<Row> sent;    // the log shows the mail sent to the row's address
    QList<Row> unknown; // not sent, but a try may have gone out (no answer came)
    // Neither, but the log shows another mail to this list sent to the row's address lately
    // (since the time FindEarlierSends was given).
    QList<Row> otherMail;
    // Rows got this mailing when its subject, text or attachments were others.
    bool mailingChanged = false;

    [[nodiscard]] bool isEmpty() const { return sent.isEmpty() && unknown.isEmpty() && otherMail.isEmpty(); }
};

// Finds, for every recipient of `range`, whether the log shows `mail` sent to it, or a try
// that may have gone out. A line belongs to a recipient when it names the recipient's address
// and its RowHash(); a line without a row hash (written before the log kept it) by the address
// alone. A sent line anywhere outweighs an unanswered try. Given a valid
// `otherMailSince`, a recipient with neither gets into otherMail when a sent line of another
// mail to the same list at or after that time names it.
[[nodiscard]] EarlierSends FindEarlierSends(const std::vector<SendLogLine> &log, const LoggedMail &mail,
                                            const QList<Recipient> &range, const QDateTime &otherMailSince = {});
// The same for the log at `logPath`, read as a stream: only the lines of `mail` to the
// addresses of `range` are kept, so a log of a million lines takes no more memory than the
// range needs. Raises as SendLog::read() does.
[[nodiscard]] EarlierSends FindEarlierSends(const QString &logPath, const LoggedMail &mail, const QList<Recipient> &range,
                                            const QDateTime &otherMailSince = {});

// The addresses (trimmed, lower case) that the log at `logPath` shows bounced, each with its
// latest bounced line (its reply holds the reason); an address sent to after its latest
// bounce is not among them. Read as a stream, twice: only the bounced lines are kept. Raises
// as SendLog::read() does.
[[nodiscard]] QHash<QString, SendLogLine> BouncedAddresses(const QString &logPath);

#pragma once

#include "config/SmtpSettings.h"
#include "sending/compose/FormattedText.h"
#include "sending/compose/MailExtras.h"
#include "sending/compose/MailingSchedule.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// One mailing: everything a person sets for it, kept as one value. The window changes it as
// the person edits and shows it; the run, the preview, the test mail, the mailing file and
// postello-send take it whole. The sender (name, address, the settings' reply address) and
// the transport belong to the settings, not to the mailing.
struct Mailing
{
    // Made when the mailing is made and kept in its file; the send log names it with each
    // row, so that a resume knows the rows that got this mailing.
    QString id;

    QString addressFile;   // the imported list; empty: none
    QString sheet;         // of a workbook the sheet read; empty: the first
    QStringList columns;   // column choices of a list with headings, "MEANING=COLUMN"

    QString subject;
    // The text as the memo shows it, one paragraph an entry. With a formatted text, its plain
    // form; the formatted source is then the text that goes out.
    QStringList text;
    std::optional<FormattedSource> formatted;

    // Every attachment in order; each may hold recipient fields. The first is the one the
    // main window shows.
    QStringList attachments;

    int form = 0;          // form of address (AnredeWahl's item)
    bool title = false;    // the title in the formal form
    int priority = 2;      // 0 highest .. 4 lowest
    bool receipt = false;  // ask for a read receipt
    QString first;         // range as typed; empty: from the first row
    QString last;          //                  empty: to the last row
    QString pause = QStringLiteral("0"); // seconds between mails, as typed

    // Copies and the reply address for the whole run; entries may be fields ("{{Kopie}}").
    QString cc;
    QString bcc;
    QString replyTo;
    qint64 sizeLimit = DefaultMailSizeLimit; // bytes of one mail; 0 or less: none
    bool keepGoing = false;                  // go on past recipients refused for good
    // The List-Unsubscribe header: none; empty, a mailto: to the sender; else an https
    // address with recipient fields.
    std::optional<QString> unsubscribe;
    // The mailer postello-send uses for it; empty: the settings' (the window always sends
    // with the mailer its settings show).
    std::optional<Mailer> mailer;
    // When the run may send: its start, its sending hours, and whether it goes on by itself.
    MailingSchedule schedule;

    // Keys of a mailing file this program does not know, kept as they stood for the next write.
    QList<QPair<QString, QString>> otherKeys;

    bool operator==(const Mailing &) const = default;

    // A mailing of its own, with a new id and nothing else set.
    [[nodiscard]] static Mailing made();
    // The further attachments and copies as the composition takes them.
    [[nodiscard]] MailExtras extras() const;
    // What the mail is, apart from the list and the run's options: when this changes, rows
    // that got the mailing before got another text.
    [[nodiscard]] bool sameMailAs(const Mailing &other) const;
};

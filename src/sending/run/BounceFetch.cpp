#include "sending/run/BounceFetch.h"

#include "config/Configuration.h"
#include "config/SmtpSettings.h"
#include "platform/mail/MailAddress.h"
#include "sending/run/MailboxLogin.h"
#include "sending/run/SuppressionList.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

struct KnownProvider
{
    const char *smtpSuffix;
    const char *imapHost;
};

// The providers' own IMAP servers where they differ from "imap." + the rest of the name.
constexpr KnownProvider KnownProviders[] = {
    {"office365.com", "outlook.office365.com"},
    {"outlook.com", "outlook.office365.com"},
    {"hotmail.com", "outlook.office365.com"},
    {"gmail.com", "imap.gmail.com"},
    {"googlemail.com", "imap.gmail.com"},
    {"mail.me.com", "imap.mail.me.com"},
    {"gmx.net", "imap.gmx.net"},
    {"gmx.de", "imap.gmx.net"},
    {"web.de", "imap.web.de"},
    {"t-online.de", "secureimap.t-online.de"},
    {"ionos.de", "imap.ionos.de"},
    {"1und1.de", "imap.ionos.de"},
    {"strato.de", "imap.strato.de"},
    {"mail.yahoo.com", "imap.mail.yahoo.com"},
    {"posteo.de", "posteo.de"},
    {"mailbox.org", "imap.mailbox.org"},
};

QString bare(const QString &address)
{
    const QString parsed = MailAddress::parse(address).address;
    return (parsed.isEmpty() ? address : parsed).trimmed().toLower();
}

} // namespace

ImapAccount ImapAccountFor(const SmtpSettings &smtp, const QString &server, int port, int security)
{
    ImapAccount account;
    account.user = smtp.ServerUser;
    account.oauth = smtp.usesOAuth();
    if (!account.oauth)
        account.password = smtp.ServerPassword;
    const QString smtpHost = smtp.ServerName.trimmed().toLower();
    if (!server.trimmed().isEmpty()) {
        account.host = server.trimmed();
    } else {
        for (const KnownProvider &provider : KnownProviders) {
            const QString suffix = QLatin1String(provider.smtpSuffix);
            if (smtpHost == suffix || smtpHost.endsWith(u'.' + suffix)) {
                account.host = QLatin1String(provider.imapHost);
                break;
            }
        }
        if (account.host.isEmpty())
            account.host = smtpHost.startsWith(QLatin1String("smtp.")) ? QStringLiteral("imap.") + smtpHost.mid(5) : smtpHost;
    }
    account.security = security == 1 ? ImapSecurity::StartTls : security == 2 ? ImapSecurity::None : ImapSecurity::ImplicitTls;
    account.port = port > 0 && port <= 65535 ? static_cast<quint16>(port)
                   : account.security == ImapSecurity::ImplicitTls ? quint16(993) : quint16(143);
    return account;
}

ImapAccount ImapAccountOf(const SmtpSettings &settings)
{
    ImapAccount account = ImapAccountFor(settings, settings.ImapServer, settings.ImapPort, settings.ImapSecurity);
    account.processedFolder = settings.ImapBounceFolder;
    return account;
}

FetchedReports FetchBounceReports(ImapClient &client, QDate since, const QString &processedFolder, int mostReports)
{
    FetchedReports fetched;
    if (!client.isConnected())
        client.connectToServer();
    client.login();
    (void)client.select(QStringLiteral("INBOX"),
                        processedFolder.isEmpty() ? ImapClient::Access::ReadOnly : ImapClient::Access::ReadWrite);
    QList<quint32> uids = client.uidSearchSince(since);
    std::sort(uids.begin(), uids.end(), std::greater<>());
    QList<quint32> reportUids;
    constexpr qsizetype Batch = 100;
    for (qsizetype start = 0; start < uids.size() && reportUids.size() < mostReports; start += Batch) {
        const QList<ImapFetched> headers = client.uidFetch(uids.mid(start, Batch), "BODY.PEEK[HEADER]");
        fetched.looked += int(headers.size());
        for (const ImapFetched &header : headers) {
            if (reportUids.size() < mostReports && BounceReader::mayBeReport(header.bytes("BODY[HEADER]")))
                reportUids.append(header.uid);
        }
    }
    QList<quint32> read;
    for (const quint32 uid : reportUids) {
        const std::optional<QByteArray> mail = client.fetchMessage(uid);
        if (!mail)
            continue;
        if (std::optional<BounceReport> report = BounceReader::read(*mail)) {
            fetched.reports.append(std::move(*report));
            read.append(uid);
        }
    }
    if (!processedFolder.isEmpty() && !read.isEmpty())
        client.uidMove(read, processedFolder);
    return fetched;
}

QList<BounceFinding> LinkBounces(const QList<BounceReport> &reports, const std::vector<SendLogLine> &log,
                                 const QString &senderAddress, const QDateTime &since, const QString &mailingId)
{
    // The sent lines of the runs looked at: by Message-ID, and by address (the latest).
    QHash<QString, QList<const SendLogLine *>> byMessageId;
    QHash<QString, const SendLogLine *> byAddress;
    for (const SendLogLine &line : log) {
        if (line.outcome != SendOutcome::Sent)
            continue;
        if (!line.messageId.isEmpty())
            byMessageId[line.messageId].append(&line); // a Message-ID names its mail whenever it went out
        if ((since.isValid() && line.time < since) || (!mailingId.isEmpty() && line.mailing != mailingId))
            continue;
        byAddress.insert(bare(line.address), &line);
    }
    const QString sender = bare(senderAddress);
    QList<BounceFinding> findings;
    for (const BounceReport &report : reports) {
        for (const BounceRecipient &recipient : report.recipients) {
            const QString action = recipient.action;
            if (action == QLatin1String("delivered") || action == QLatin1String("relayed")
                || action == QLatin1String("expanded"))
                continue;
            BounceFinding finding;
            finding.recipient = recipient;
            finding.messageId = report.originalMessageId;
            const QStringList named = {recipient.finalRecipient, recipient.originalRecipient};
            const auto names = [&](const SendLogLine *line) {
                const QString address = bare(line->address);
                return !address.isEmpty() && named.contains(address);
            };
            const SendLogLine *line = nullptr;
            if (const auto it = byMessageId.constFind(report.originalMessageId);
                !report.originalMessageId.isEmpty() && it != byMessageId.constEnd()) {
                // The mail is known: only its own row, never a copy address of it or a forward.
                const auto match = std::find_if(it->begin(), it->end(), names);
                line = match == it->end() ? nullptr : *match;
            } else {
                for (const QString &address : named) {
                    if (!address.isEmpty() && byAddress.contains(address)) {
                        line = byAddress.value(address);
                        break;
                    }
                }
            }
            if (line && !sender.isEmpty() && bare(line->address) == sender)
                line = nullptr; // a test mail to oneself, or a report about the sender's own mailbox
            if (line)
                finding.line = *line;
            if (!line)
                finding.kind = BounceFinding::Kind::Unmatched;
            else if (recipient.isPermanent())
                finding.kind = BounceFinding::Kind::Bounced;
            else if (action == QLatin1String("delayed") || recipient.status.startsWith(u'4'))
                finding.kind = BounceFinding::Kind::Delayed;
            else
                finding.kind = BounceFinding::Kind::Failed;
            findings.append(finding);
        }
    }
    return findings;
}

int RecordBounces(SendLog &log, const QList<BounceFinding> &findings, const std::vector<SendLogLine> &existing,
                  const QDateTime &now)
{
    const auto key = [](const SendLogLine &line) {
        return line.run + u'\n' + QString::number(line.row) + u'\n' + bare(line.address);
    };
    QSet<QString> bounced;
    for (const SendLogLine &line : existing) {
        if (line.outcome == SendOutcome::Bounced)
            bounced.insert(key(line));
    }
    int written = 0;
    for (const BounceFinding &finding : findings) {
        if (finding.kind != BounceFinding::Kind::Bounced || !finding.line || bounced.contains(key(*finding.line)))
            continue;
        SendLogLine line = *finding.line;
        line.time = now;
        line.outcome = SendOutcome::Bounced;
        line.reply = finding.recipient.reason();
        line.tryNumber = 0;
        log.append(line);
        bounced.insert(key(line));
        ++written;
    }
    return written;
}

QStringList SuppressBounces(const QString &suppressionFile, const QList<BounceFinding> &findings, QDate today)
{
    QStringList added;
    for (const BounceFinding &finding : findings) {
        if (finding.kind != BounceFinding::Kind::Bounced || !finding.line)
            continue;
        const QString address = bare(finding.line->address);
        if (added.contains(address))
            continue;
        SuppressionList::add(suppressionFile, address,
                             today.toString(Qt::ISODate) + QStringLiteral(" bounced: ") + finding.recipient.reason());
        added.append(address);
    }
    return added;
}

QList<BounceFinding> BounceSummary::toSuppress() const
{
    QList<BounceFinding> out;
    QSet<QString> seen;
    for (const BounceFinding &finding : findings) {
        if (finding.kind != BounceFinding::Kind::Bounced || !finding.line)
            continue;
        const QString address = bare(finding.line->address);
        if (seen.contains(address))
            continue;
        seen.insert(address);
        out.append(finding);
    }
    return out;
}

BounceMailbox BounceMailboxOf(const SmtpSettings &smtp)
{
    BounceMailbox mailbox;
    mailbox.account = ImapAccountOf(smtp);
    if (mailbox.account.host.isEmpty())
        mailbox.refusal = BounceRefusal::NoServer;
    return mailbox;
}

BounceSummary FetchBounces(const BounceFetchJob &job)
{
    BounceSummary summary;
    const ImapAccount &account = job.account;
    summary.server = QStringLiteral("%1:%2").arg(account.host).arg(account.port);
    ImapClient client;
    OpenMailbox(client, account, job.oauth, job.stop);
    const FetchedReports fetched = FetchBounceReports(client, job.since, account.processedFolder);
    client.logout();
    summary.looked = fetched.looked;
    summary.reports = int(fetched.reports.size());

    // Of a long log only what the reports can concern: the sent lines of the returned mails and
    // of the time looked at, and the bounced lines (a row is marked once).
    const QDateTime rowsSince = job.rowsSince.isValid() ? job.rowsSince : QDateTime(job.since, QTime(0, 0));
    QSet<QString> returned;
    for (const BounceReport &report : fetched.reports) {
        if (!report.originalMessageId.isEmpty())
            returned.insert(report.originalMessageId);
    }
    const std::vector<SendLogLine> log =
        job.sendLog.isEmpty()
            ? std::vector<SendLogLine>()
            : SendLog::readWhere(job.sendLog, {SendOutcome::Sent, SendOutcome::Bounced}, [&](const SendLogLine &line) {
                  return line.outcome == SendOutcome::Bounced || line.time >= rowsSince || returned.contains(line.messageId);
              });
    for (const SendLogLine &line : log) {
        if (line.outcome == SendOutcome::Sent && (!rowsSince.isValid() || line.time >= rowsSince)
            && (job.mailingId.isEmpty() || line.mailing == job.mailingId))
            ++summary.sent;
    }
    summary.findings = LinkBounces(fetched.reports, log, job.senderAddress, rowsSince, job.mailingId);
    for (const BounceFinding &finding : summary.findings) {
        switch (finding.kind) {
        case BounceFinding::Kind::Bounced: ++summary.bounced; break;
        case BounceFinding::Kind::Delayed: ++summary.delayed; break;
        case BounceFinding::Kind::Failed: ++summary.failed; break;
        case BounceFinding::Kind::Unmatched: ++summary.unmatched; break;
        }
    }
    if (summary.bounced > 0 && !job.sendLog.isEmpty()) {
        SendLog sendLog(job.sendLog, job.language);
        sendLog.open();
        summary.recorded = RecordBounces(sendLog, summary.findings, log, job.now ? job.now() : QDateTime::currentDateTime());
    }
    return summary;
}

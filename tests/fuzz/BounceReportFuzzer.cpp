// The delivery-report reader on arbitrary mails: it never crashes, never builds beyond its
// bounds, and what it reads is well-formed (bare lower-case addresses, a status of the form
// class.subject.detail, a permanent failure only with a 5.x.x status).
#include "FuzzFiles.h"

#include "sending/run/BounceReport.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray mail(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)BounceReader::mayBeReport(mail);
    const std::optional<BounceReport> report = BounceReader::read(mail);
    if (!report)
        return 0;
    static const QRegularExpression status(QStringLiteral("^([245]\\.\\d{1,3}\\.\\d{1,3})?$"));
    FUZZ_EXPECT(report->recipients.size() <= BounceReader::MostRecipients);
    FUZZ_EXPECT(!report->recipients.isEmpty());
    for (const BounceRecipient &recipient : report->recipients) {
        FUZZ_EXPECT(recipient.finalRecipient.count(u'@') == 1);
        FUZZ_EXPECT(recipient.finalRecipient == recipient.finalRecipient.toLower());
        FUZZ_EXPECT(!recipient.finalRecipient.contains(u' ') && !recipient.finalRecipient.contains(u'\n'));
        FUZZ_EXPECT(status.match(recipient.status).hasMatch());
        FUZZ_EXPECT(!recipient.isPermanent() || recipient.status.startsWith(u'5'));
        FUZZ_EXPECT(recipient.diagnostic.size() <= 300 && !recipient.diagnostic.contains(u'\n'));
    }
    FUZZ_EXPECT(!report->originalMessageId.contains(u' ') && report->originalMessageId.size() <= 250);
    return 0;
}

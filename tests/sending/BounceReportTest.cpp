#include "sending/run/BounceReport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(POSTELLO_TEST_DATA "/bounces/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

struct ReportCase
{
    const char *file;
    BounceReport::Form form;
    const char *messageId;
    const char *recipient;
    const char *action;
    const char *status;
    bool permanent;
    const char *diagnosticPart;
};

class BounceReaderTest : public ::testing::TestWithParam<ReportCase>
{};

TEST_P(BounceReaderTest, TakesRecipientActionStatusAndDiagnostic)
{
    const ReportCase &c = GetParam();
    const std::optional<BounceReport> report = BounceReader::read(fixture(c.file));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->form, c.form);
    EXPECT_EQ(report->originalMessageId, QString::fromUtf8(c.messageId));
    ASSERT_FALSE(report->recipients.isEmpty());
    const BounceRecipient &first = report->recipients.first();
    EXPECT_EQ(first.finalRecipient, QString::fromUtf8(c.recipient));
    EXPECT_EQ(first.action, QString::fromUtf8(c.action));
    EXPECT_EQ(first.status, QString::fromUtf8(c.status));
    EXPECT_EQ(first.isPermanent(), c.permanent);
    EXPECT_TRUE(first.reason().contains(QString::fromUtf8(c.diagnosticPart))) << first.reason().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Providers, BounceReaderTest,
    ::testing::Values(
        ReportCase{"exchange-online-recipient-not-found.eml", BounceReport::Form::DeliveryStatus,
                   "run1.row3.abc@verein.example", "alt.mitglied@example.de", "failed", "5.1.10", true,
                   "RESOLVER.ADR.RecipientNotFound; Recipient not found"},
        ReportCase{"gmail-no-such-user.eml", BounceReport::Form::DeliveryStatus, "mailing7.row12@gmail.com",
                   "nobody.here@example.com", "failed", "5.1.1", true, "User unknown in virtual mailbox table"},
        // Postfix's own report, as its virtual agent bounces a mailbox that does not exist: a
        // folded Content-Type whose boundary holds a slash, "X-Postfix;" as the diagnostic's
        // type, and Original-Recipient without a space after "rfc822;".
        ReportCase{"postfix-unknown-virtual-user.eml", BounceReport::Form::DeliveryStatus,
                   "run1.row3.5f2c@example.test", "nobody@example.test", "failed", "5.1.1", true,
                   "unknown user: \"nobody@example.test\""},
        ReportCase{"gmail-delayed.eml", BounceReport::Form::DeliveryStatus, "mailing7.row13@gmail.com",
                   "voll@example.net", "delayed", "4.2.2", false, "over quota"},
        ReportCase{"report-nested-in-mixed.eml", BounceReport::Form::DeliveryStatus, "nested.row5@verein.example",
                   "bernd.mueller@example.org", "failed", "5.2.1", true, "mailbox disabled"},
        ReportCase{"exim-following-addresses-failed.eml", BounceReport::Form::NonStandard, "exim.row2@verein.example",
                   "weg@example.info", "failed", "5.1.1", true, "550 5.1.1 User unknown"},
        ReportCase{"qmail-failure-notice.eml", BounceReport::Form::NonStandard, "qmail.row9@verein.example",
                   "unbekannt@qmail.example", "failed", "5.1.1", true, "no mailbox here"},
        ReportCase{"bounce-without-status-code.eml", BounceReport::Form::NonStandard, "", "vielleicht@old.example",
                   "failed", "", false, ""}),
    [](const auto &info) {
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        for (char &c : name)
            if (c == '-')
                c = '_';
        return name;
    });

TEST(BounceReaderTest, NestedReportKeepsEveryRecipient)
{
    const std::optional<BounceReport> report = BounceReader::read(fixture("report-nested-in-mixed.eml"));
    ASSERT_TRUE(report);
    ASSERT_EQ(report->recipients.size(), 2);
    EXPECT_EQ(report->recipients[0].originalRecipient, QStringLiteral("bernd.mueller@example.org"));
    EXPECT_EQ(report->recipients[1].action, QStringLiteral("delivered"));
    EXPECT_FALSE(report->recipients[1].isPermanent());
    EXPECT_EQ(report->reportingMta, QStringLiteral("mail.example.org"));
}

// Postfix names the original recipient without a space after "rfc822;", its reporting MTA
// after "dns;", and its header alone (folded Content-Type) shows it as a report.
TEST(BounceReaderTest, PostfixReportNamesOriginalRecipientAndReportingMta)
{
    const QByteArray mail = fixture("postfix-unknown-virtual-user.eml");
    const std::optional<BounceReport> report = BounceReader::read(mail);
    ASSERT_TRUE(report);
    ASSERT_EQ(report->recipients.size(), 1);
    EXPECT_EQ(report->recipients[0].originalRecipient, QStringLiteral("nobody@example.test"));
    EXPECT_EQ(report->reportingMta, QStringLiteral("mail.example.test"));
    EXPECT_TRUE(BounceReader::mayBeReport(mail.left(mail.indexOf("\r\n\r\n") + 4)));
}

TEST(BounceReaderTest, AnOutOfOfficeAnswerIsNoReport)
{
    EXPECT_FALSE(BounceReader::read(fixture("out-of-office-is-no-bounce.eml")));
    EXPECT_FALSE(BounceReader::mayBeReport(fixture("out-of-office-is-no-bounce.eml")));
    EXPECT_TRUE(BounceReader::mayBeReport(fixture("gmail-no-such-user.eml")));
    EXPECT_TRUE(BounceReader::mayBeReport(fixture("qmail-failure-notice.eml")));
}

// Hostile mails: nothing read beyond the bounds, in one pass.
TEST(BounceReaderTest, HostileMailsStayWithinBounds)
{
    QByteArray deep = "From: mailer-daemon@x\r\nContent-Type: multipart/report; report-type=delivery-status; boundary=b0\r\n\r\n";
    for (int i = 1; i < 5000; ++i)
        deep += "--b" + QByteArray::number(i - 1) + "\r\nContent-Type: multipart/mixed; boundary=b" + QByteArray::number(i) + "\r\n\r\n";
    EXPECT_FALSE(BounceReader::read(deep));

    QByteArray many = "From: mailer-daemon@x\r\nContent-Type: multipart/report; report-type=delivery-status; boundary=b\r\n\r\n"
                      "--b\r\nContent-Type: message/delivery-status\r\n\r\nReporting-MTA: dns; x\r\n\r\n";
    for (int i = 0; i < 5000; ++i)
        many += "Final-Recipient: rfc822; r" + QByteArray::number(i) + "@example.org\r\nAction: failed\r\nStatus: 5.1.1\r\n\r\n";
    const std::optional<BounceReport> report = BounceReader::read(many);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->recipients.size(), BounceReader::MostRecipients);

    QByteArray folded = "From: mailer-daemon@x\r\nSubject: failure notice\r\nX-Long: a\r\n";
    for (int i = 0; i < 100000; ++i)
        folded += " continued\r\n";
    EXPECT_FALSE(BounceReader::read(folded + "\r\nno address here\r\n"));
}

} // namespace

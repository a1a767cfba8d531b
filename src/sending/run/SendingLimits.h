#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

struct SmtpSettings;

// A run going on past refused recipients stops after this many refusals in a row: by then
// the server may be refusing every recipient.
inline constexpr int DefaultMaxRefusals = 10;

// How much one account may send: mails a second and a minute, recipients a day, and envelope
// recipients of one mail; 0 means no limit. And how many recipients in a row the server may
// refuse before a run that goes on past refused recipients stops (0: no end).
struct SendingLimits
{
    int perMinute = 0;
    int perDay = 0;
    int maxRefusals = DefaultMaxRefusals;
    int perSecond = 0;
    int recipientsPerMail = 0;

    [[nodiscard]] bool any() const { return perSecond > 0 || perMinute > 0 || perDay > 0; }
};

// The limits the known providers set, by the SMTP server's name (the table of
// ServerPresets.h): Microsoft 365 30 mails a minute and 10,000 recipients a day; Google 2,000 a
// day for a Workspace account and about 500 for a consumer account (a sender at gmail.com or
// googlemail.com), 10,000 a day through Google Workspace's SMTP relay; a new Amazon SES account
// 1 mail a second, 200 a day and 50 recipients a mail; Brevo's free plan 300 a day. None for
// others.
[[nodiscard]] SendingLimits ProviderLimits(const QString &serverName, const QString &senderAddress);

// The limits of the settings: the keys MailsProSekunde, MailsProMinute, EmpfaengerProTag,
// EmpfaengerProMail and AblehnungenInFolge of section "Smtp0" of `configFile` where the file
// has them (0 switches a limit off), else the provider's by ProviderLimits and
// DefaultMaxRefusals.
[[nodiscard]] SendingLimits SettingsLimits(const QString &configFile, const SmtpSettings &settings);

// The relay mode of the settings: key Relay of section "Smtp0" of `configFile` (1 on, any
// other number off), without it the preset of the server's name (ServerPresets.h); the bound
// per connection from MailsProVerbindung, else the preset's, else DefaultMailsPerConnection.
struct RelaySettings
{
    bool on = false;
    int mailsPerConnection = 0;
};
[[nodiscard]] RelaySettings SettingsRelay(const QString &configFile, const QString &serverName);

// The recipients the send log at `logPath` shows mailed on `day` (local time) or dated later,
// by every run and every mail: sent, or maybe sent (no answer came). A line dated after `day`
// was written before the clock was set back; the provider counted it all the same. None
// without a log. Raises as SendLog::read() does.
[[nodiscard]] int MailedOnDay(const QString &logPath, const QDate &day);

// When a run stopped by the daily limit may go on: the start of the next day.
[[nodiscard]] QDateTime NextDayStart(const QDateTime &now);

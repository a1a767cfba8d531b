#include "sending/run/SendingLimits.h"

#include "config/SmtpSettings.h"
#include "platform/text/IniFile.h"
#include "sending/run/SendLog.h"
#include "sending/run/ServerPresets.h"
#include "sending/transport/RelaySmtpTransport.h"

#include <QFileInfo>

SendingLimits ProviderLimits(const QString &serverName, const QString &senderAddress)
{
    const ServerPreset *preset = FindServerPreset(serverName);
    if (!preset)
        return {};
    SendingLimits limits;
    limits.perSecond = preset->perSecond;
    limits.perMinute = preset->perMinute;
    limits.perDay = preset->perDay;
    limits.recipientsPerMail = preset->recipientsPerMail;
    if (preset->perDayFreeMail > 0) {
        const QString domain = senderAddress.section(QLatin1Char('@'), -1).trimmed().toLower();
        if (domain == QLatin1String("gmail.com") || domain == QLatin1String("googlemail.com"))
            limits.perDay = preset->perDayFreeMail;
    }
    return limits;
}

SendingLimits SettingsLimits(const QString &configFile, const SmtpSettings &settings)
{
    SendingLimits limits = ProviderLimits(settings.ServerName, settings.Absender);
    if (configFile.isEmpty() || !QFileInfo::exists(configFile))
        return limits;
    const IniFile ini(configFile);
    const QString section = QStringLiteral("Smtp0");
    const auto read = [&](const char *key, int &limit) {
        limit = qMax(0, ini.readInteger(section, QString::fromLatin1(key), limit));
    };
    read("MailsProSekunde", limits.perSecond);
    read("MailsProMinute", limits.perMinute);
    read("EmpfaengerProTag", limits.perDay);
    read("EmpfaengerProMail", limits.recipientsPerMail);
    read("AblehnungenInFolge", limits.maxRefusals);
    return limits;
}

RelaySettings SettingsRelay(const QString &configFile, const QString &serverName)
{
    const ServerPreset *preset = FindServerPreset(serverName);
    RelaySettings relay;
    relay.on = preset && preset->relay;
    relay.mailsPerConnection =
        preset && preset->mailsPerConnection > 0 ? preset->mailsPerConnection : DefaultMailsPerConnection;
    if (configFile.isEmpty() || !QFileInfo::exists(configFile))
        return relay;
    const IniFile ini(configFile);
    const QString section = QStringLiteral("Smtp0");
    if (ini.hasKey(section, QStringLiteral("Relay")))
        relay.on = ini.readInteger(section, QStringLiteral("Relay"), 0) == 1;
    relay.mailsPerConnection =
        qMax(1, ini.readInteger(section, QStringLiteral("MailsProVerbindung"), relay.mailsPerConnection));
    return relay;
}

int MailedOnDay(const QString &logPath, const QDate &day)
{
    if (logPath.isEmpty())
        return 0;
    int mailed = 0;
    for (const SendLogLine &line : SendLog::read(logPath)) {
        if ((line.outcome == SendOutcome::Sent || line.outcome == SendOutcome::Unknown)
            && line.time.toLocalTime().date() >= day)
            ++mailed;
    }
    return mailed;
}

QDateTime NextDayStart(const QDateTime &now)
{
    return QDateTime(now.toLocalTime().date().addDays(1), QTime(0, 0));
}

#include "sending/run/SendingLimits.h"

#include "config/SmtpSettings.h"
#include "platform/text/IniFile.h"
#include "sending/run/SendLog.h"

#include <QFileInfo>

namespace {

bool hostIs(const QString &host, const char *name)
{
    return host == QLatin1String(name) || host.endsWith(QLatin1Char('.') + QLatin1String(name));
}

} // namespace

SendingLimits ProviderLimits(const QString &serverName, const QString &senderAddress)
{
    const QString host = serverName.trimmed().toLower();
    if (hostIs(host, "office365.com") || hostIs(host, "outlook.office.com") || hostIs(host, "protection.outlook.com"))
        return {30, 10000};
    if (hostIs(host, "gmail.com") || hostIs(host, "googlemail.com") || hostIs(host, "smtp-relay.gmail.com")) {
        const QString domain = senderAddress.section(QLatin1Char('@'), -1).trimmed().toLower();
        const bool consumer = domain == QLatin1String("gmail.com") || domain == QLatin1String("googlemail.com");
        return {0, consumer ? 500 : 2000};
    }
    return {};
}

SendingLimits SettingsLimits(const QString &configFile, const SmtpSettings &settings)
{
    SendingLimits limits = ProviderLimits(settings.ServerName, settings.Absender);
    if (configFile.isEmpty() || !QFileInfo::exists(configFile))
        return limits;
    const IniFile ini(configFile);
    const QString section = QStringLiteral("Smtp0");
    limits.perMinute = qMax(0, ini.readInteger(section, QStringLiteral("MailsProMinute"), limits.perMinute));
    limits.perDay = qMax(0, ini.readInteger(section, QStringLiteral("EmpfaengerProTag"), limits.perDay));
    limits.maxRefusals = qMax(0, ini.readInteger(section, QStringLiteral("AblehnungenInFolge"), limits.maxRefusals));
    return limits;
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

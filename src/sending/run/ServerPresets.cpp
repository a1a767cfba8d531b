#include "sending/run/ServerPresets.h"

#include "sending/transport/RelaySmtpTransport.h"
#include "window/Texts.h"

#include <QStringList>

#include <array>
#include <optional>

namespace {

// The sources of the figures are listed in the README, row by row.
constexpr std::array Presets = {
    ServerPreset{.provider = "Microsoft 365 High Volume Email",
                 .host = "smtp-hve.office365.com",
                 .relay = true,
                 .port = 587,
                 .startTlsPorts = {587},
                 .internalOnly = true},
    ServerPreset{.provider = "Microsoft 365",
                 .host = ".office365.com",
                 .port = 587,
                 .startTlsPorts = {587},
                 .perMinute = 30,
                 .perDay = 10000},
    ServerPreset{.provider = "Microsoft 365", .host = ".outlook.office.com", .port = 587, .startTlsPorts = {587},
                 .perMinute = 30, .perDay = 10000},
    ServerPreset{.provider = "Microsoft 365", .host = ".protection.outlook.com", .perMinute = 30, .perDay = 10000},
    ServerPreset{.provider = "Google Workspace SMTP relay",
                 .host = "smtp-relay.gmail.com",
                 .relay = true,
                 .port = 587,
                 .startTlsPorts = {587},
                 .perDay = 10000},
    ServerPreset{.provider = "Google", .host = ".gmail.com", .port = 587, .startTlsPorts = {587}, .tlsPorts = {465},
                 .perDay = 2000, .perDayFreeMail = 500},
    ServerPreset{.provider = "Google", .host = ".googlemail.com", .port = 587, .startTlsPorts = {587},
                 .tlsPorts = {465}, .perDay = 2000, .perDayFreeMail = 500},
    ServerPreset{.provider = "Amazon SES",
                 .host = "email-smtp.*.amazonaws.com",
                 .relay = true,
                 .port = 587,
                 .startTlsPorts = {587, 2587, 25},
                 .tlsPorts = {465, 2465},
                 .perSecond = 1,
                 .perDay = 200,
                 .recipientsPerMail = 50},
    ServerPreset{.provider = "SendGrid",
                 .host = "smtp.sendgrid.net",
                 .relay = true,
                 .port = 587,
                 .startTlsPorts = {587, 2525, 25},
                 .tlsPorts = {465},
                 .mailsPerConnection = 5000},
    ServerPreset{.provider = "Mailgun (EU)",
                 .host = "smtp.eu.mailgun.org",
                 .relay = true,
                 .port = 587,
                 .startTlsPorts = {587, 2525, 25},
                 .tlsPorts = {465}},
    ServerPreset{.provider = "Mailgun (US)",
                 .host = "smtp.mailgun.org",
                 .relay = true,
                 .port = 587,
                 .startTlsPorts = {587, 2525, 25},
                 .tlsPorts = {465}},
    ServerPreset{.provider = "Brevo",
                 .host = "smtp-relay.brevo.com",
                 .relay = true,
                 .port = 587,
                 .startTlsPorts = {587, 2525},
                 .tlsPorts = {465},
                 .perDay = 300},
};

// A DNS label, as far as '*' may stand for one.
bool isLabel(QStringView label)
{
    if (label.isEmpty())
        return false;
    for (QChar c : label) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('-'))
            return false;
    }
    return true;
}

// The part of `host` that '*' of `pattern` stood for; empty when there is none. Nothing when
// the name does not match.
std::optional<QString> match(const char *hostPattern, const QString &host)
{
    const QString pattern = QString::fromLatin1(hostPattern);
    if (pattern.startsWith(QLatin1Char('.'))) {
        if (host == pattern.mid(1) || host.endsWith(pattern))
            return QString();
        return std::nullopt;
    }
    const QStringList wanted = pattern.split(QLatin1Char('.'));
    const QStringList labels = host.split(QLatin1Char('.'));
    if (labels.size() != wanted.size())
        return std::nullopt;
    QString wildcard;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (wanted[i] == QLatin1String("*")) {
            if (!isLabel(labels[i]))
                return std::nullopt;
            wildcard = labels[i];
        } else if (labels[i] != wanted[i]) {
            return std::nullopt;
        }
    }
    return wildcard;
}

QString normalised(const QString &serverName)
{
    QString host = serverName.trimmed().toLower();
    // A fully qualified name may end in a dot.
    if (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    return host;
}

QString joined(std::span<const int> ports)
{
    QStringList texts;
    for (int port : ports) {
        if (port > 0)
            texts.append(QString::number(port));
    }
    return texts.join(QStringLiteral(", "));
}

} // namespace

bool ServerPreset::documentsPort(int p) const
{
    for (int port : startTlsPorts) {
        if (port == p && p > 0)
            return true;
    }
    for (int port : tlsPorts) {
        if (port == p && p > 0)
            return true;
    }
    return false;
}

std::span<const ServerPreset> ServerPresets() { return Presets; }

const ServerPreset *FindServerPreset(const QString &serverName)
{
    const QString host = normalised(serverName);
    if (host.isEmpty())
        return nullptr;
    for (const ServerPreset &preset : Presets) {
        if (match(preset.host, host))
            return &preset;
    }
    return nullptr;
}

QString ServerPresetNote(const QString &serverName, Language language)
{
    const ServerPreset *preset = FindServerPreset(serverName);
    if (!preset || (!preset->relay && !preset->internalOnly))
        return {};
    const PresetTexts &texts = textsFor(language).presets;
    const QString region = match(preset->host, normalised(serverName)).value_or(QString());
    QStringList lines;
    if (preset->internalOnly)
        lines.append(texts.internalOnly.arg(QString::fromLatin1(preset->provider)));
    const QString name = region.isEmpty() ? QString::fromLatin1(preset->provider)
                                          : texts.withRegion.arg(QString::fromLatin1(preset->provider), region);
    lines.append(texts.relayMode.arg(name).arg(preset->mailsPerConnection > 0 ? preset->mailsPerConnection
                                                                              : DefaultMailsPerConnection));
    const QString startTls = joined(preset->startTlsPorts);
    const QString tls = joined(preset->tlsPorts);
    lines.append(tls.isEmpty() ? texts.portsStartTls.arg(startTls) : texts.ports.arg(startTls, tls));
    QStringList limits;
    if (preset->perSecond > 0)
        limits.append(texts.perSecond.arg(preset->perSecond));
    if (preset->perMinute > 0)
        limits.append(texts.perMinute.arg(preset->perMinute));
    if (preset->perDay > 0)
        limits.append(texts.perDay.arg(preset->perDay));
    if (preset->recipientsPerMail > 0)
        limits.append(texts.recipientsPerMail.arg(preset->recipientsPerMail));
    lines.append(limits.isEmpty() ? texts.noLimits.str() : texts.limits.arg(limits.join(QStringLiteral(", "))));
    return lines.join(QLatin1Char('\n'));
}

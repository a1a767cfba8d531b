#include "app/cli/UserTimer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace {

// A unit name from the mailing's id: its letters, digits and dashes; another id by its hash.
QString unitNameOf(const QString &id)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9-]{1,64}$"));
    if (plain.match(id).hasMatch())
        return QStringLiteral("postello-") + id;
    return QStringLiteral("postello-")
           + QString::fromLatin1(QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

std::optional<QString> execLine(const QStringList &arguments)
{
    QStringList quoted;
    for (const QString &argument : arguments) {
        const std::optional<QString> q = systemdArgument(argument);
        if (!q)
            return std::nullopt;
        quoted << *q;
    }
    return quoted.join(QLatin1Char(' '));
}

// Runs systemctl with `arguments`; its message when it fails.
QString systemctl(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("systemctl"), QStringList{QStringLiteral("--user")} + arguments);
    if (!process.waitForStarted(10000))
        return QStringLiteral("systemctl: %1").arg(process.errorString());
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(1000);
        return QStringLiteral("systemctl --user %1: no answer").arg(arguments.join(QLatin1Char(' ')));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("systemctl --user %1: %2")
            .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(process.readAll()).trimmed());
    return {};
}

bool writeFile(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

} // namespace

std::optional<QString> systemdArgument(const QString &argument)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return std::nullopt;
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\');
        else if (c == QLatin1Char('%') || c == QLatin1Char('$'))
            out += c; // "%%" is a percent sign, "$$" a dollar sign
        out += c;
    }
    return out + QLatin1Char('"');
}

std::optional<UserTimerUnits> userTimerUnits(const QString &mailingId, const QString &program,
                                             const QString &mailingFile, const QString &configFile,
                                             const QDateTime &at, const QString &unitFolder)
{
    UserTimerUnits units;
    units.name = unitNameOf(mailingId);
    QStringList run{program, QStringLiteral("--mailing"), mailingFile, QStringLiteral("--resume"),
                    QStringLiteral("--continue")};
    if (!configFile.isEmpty())
        run << QStringLiteral("--config") << configFile;
    const QString timerFile = QDir(unitFolder).filePath(units.name + QStringLiteral(".timer"));
    const QString serviceFile = QDir(unitFolder).filePath(units.name + QStringLiteral(".service"));
    const std::optional<QString> exec = execLine(run);
    const std::optional<QString> disable =
        execLine({QStringLiteral("systemctl"), QStringLiteral("--user"), QStringLiteral("disable"), units.name + QStringLiteral(".timer")});
    const std::optional<QString> remove = execLine({QStringLiteral("rm"), QStringLiteral("-f"), timerFile, serviceFile});
    const std::optional<QString> description = systemdArgument(mailingFile);
    if (!exec || !disable || !remove || !description)
        return std::nullopt;
    // The mailing's path in the description only as text: specifiers doubled, no line break.
    QString what = mailingFile;
    what.replace(QLatin1Char('%'), QStringLiteral("%%"));
    units.service = QStringLiteral("[Unit]\n"
                                   "Description=Postello: the mailing %1 goes on\n"
                                   "\n"
                                   "[Service]\n"
                                   "Type=oneshot\n"
                                   "TimeoutStartSec=infinity\n"
                                   "ExecStart=%2\n"
                                   // Only after status 0, when the mailing is done.
                                   "ExecStartPost=%3\n"
                                   "ExecStartPost=%4\n")
                        .arg(what, *exec, *disable, *remove);
    units.timer = QStringLiteral("[Unit]\n"
                                 "Description=Postello: the mailing %1 goes on at %2\n"
                                 "\n"
                                 "[Timer]\n"
                                 "OnCalendar=%3\n"
                                 "Persistent=true\n"
                                 "OnStartupSec=2min\n"
                                 "\n"
                                 "[Install]\n"
                                 "WantedBy=timers.target\n")
                      .arg(what, at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                           at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return units;
}

QString userUnitFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("systemd/user"));
}

QString installUserTimer(const UserTimerUnits &units, const QString &unitFolder)
{
    const QDir folder(unitFolder);
    const QString service = folder.filePath(units.name + QStringLiteral(".service"));
    const QString timer = folder.filePath(units.name + QStringLiteral(".timer"));
    if (!QDir().mkpath(unitFolder) || !writeFile(service, units.service) || !writeFile(timer, units.timer))
        return QStringLiteral("%1: cannot be written").arg(QDir::toNativeSeparators(unitFolder));
    QString failure = systemctl({QStringLiteral("daemon-reload")});
    if (failure.isEmpty())
        failure = systemctl({QStringLiteral("enable"), QStringLiteral("--now"), units.name + QStringLiteral(".timer")});
    if (!failure.isEmpty()) {
        QFile::remove(service);
        QFile::remove(timer);
    }
    return failure;
}

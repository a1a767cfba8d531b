#include "support/PythonMailParser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryFile>

#include <stdexcept>

QJsonObject PythonMailParser::parseFile(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(POSTELLO_SOURCE_DIR "/tests/support/parse_mail.py"), path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        throw std::runtime_error("parse_mail.py failed: " + python.readAllStandardError().toStdString());
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QJsonObject PythonMailParser::parseBytes(const QByteArray &raw)
{
    QTemporaryFile file;
    if (!file.open() || file.write(raw) != raw.size() || !file.flush())
        throw std::runtime_error("PythonMailParser: cannot write a temporary file");
    return parseFile(file.fileName());
}

QString PythonMailParser::header(const QJsonObject &parsed, const QString &name)
{
    for (const auto &entry : parsed.value(QStringLiteral("headers")).toArray()) {
        const QJsonArray pair = entry.toArray();
        if (pair.at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return pair.at(1).toString();
    }
    return {};
}

int PythonMailParser::headerCount(const QJsonObject &parsed, const QString &name)
{
    int count = 0;
    for (const auto &entry : parsed.value(QStringLiteral("headers")).toArray())
        count += entry.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
    return count;
}

#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// What an independent reader makes of a mail: Python's email package (parse_mail.py) run
// on a file. The object holds "headers" ([[name, decoded value], ...]), "content_type",
// "text", "text_charset", "text_cte", "attachments" ([{filename, content_type, cte,
// data_b64}]), "defects" and "all_lines_crlf". Raises std::runtime_error when it cannot run.
class PythonMailParser
{
public:
    [[nodiscard]] static QJsonObject parseFile(const QString &path);
    [[nodiscard]] static QJsonObject parseBytes(const QByteArray &raw);
    // The decoded value of the first header of that name (any case), empty when absent.
    [[nodiscard]] static QString header(const QJsonObject &parsed, const QString &name);
    [[nodiscard]] static int headerCount(const QJsonObject &parsed, const QString &name);
};

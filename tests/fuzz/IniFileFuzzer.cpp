// The INI file on arbitrary contents: whatever it holds, writing one key leaves a file that
// reads back to every entry read before plus the new value.
#include "FuzzFiles.h"

#include "platform/system/PostelloError.h"
#include "platform/text/IniFile.h"

#include <QHash>
#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = writeFuzzFile(QStringLiteral("Postello.ini"), data, size);
    const QStringList sections = {QStringLiteral("Smtp0"), QStringLiteral("Other"), QString()};
    const QStringList keys = {QStringLiteral("ServerName"), QStringLiteral("ServerPort"), QStringLiteral("ServerUser"),
                              QStringLiteral("ServerPassword"), QStringLiteral("MeinName"), QStringLiteral("ReplyTo"),
                              QStringLiteral("SMTPAuthenticationType"), QStringLiteral("SSL"), QStringLiteral("K")};
    const QString missing = QStringLiteral("\x01missing");

    IniFile ini(path);
    QHash<QString, QString> before;
    for (const QString &section : sections) {
        for (const QString &key : keys)
            before.insert(section + u'/' + key, ini.readString(section, key, missing));
    }

    // The value written: the input's first bytes, whatever they hold.
    QString value = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(qMin<size_t>(size, 64)));
    try {
        ini.writeString(QStringLiteral("Smtp0"), QStringLiteral("Absender"), value);
    } catch (const PostelloError &error) {
        std::fprintf(stderr, "write refused: %s\n", error.what());
        std::abort();
    }
    value.replace(u'\r', u' ').replace(u'\n', u' ').replace(QChar(u'\0'), u' ');

    const IniFile again(path);
    FUZZ_EXPECT(ini.readString(QStringLiteral("Smtp0"), QStringLiteral("Absender"), missing) == value);
    FUZZ_EXPECT(again.readString(QStringLiteral("Smtp0"), QStringLiteral("Absender"), missing) == value);
    for (const QString &section : sections) {
        for (const QString &key : keys)
            FUZZ_EXPECT(again.readString(section, key, missing) == before.value(section + u'/' + key));
    }
    return 0;
}

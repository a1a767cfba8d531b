// The text export of TStringGridPlus.
#include "grid/TStringGridPlus.h"

#include <QSaveFile>

QString TStringGridPlus::ExportRow(int ARow) const
{
    QString line;
    const int lastCol = colCount() - 1;
    for (int c = 0; c < settingsColumns(); ++c) {
        if (!SpalteZeigen[c])
            continue;
        line += cell(c, ARow);
        if (c != lastCol)
            line += QLatin1Char(';');
    }
    line.replace(QChar(0x00B5), QLatin1Char('u'));
    return line;
}

int TStringGridPlus::ExportGrid(const QString &Dateiname)
{
    // Written beside the target and renamed over it at the end, so a failed export never
    // leaves a half-written file where a complete one was.
    QSaveFile file(Dateiname);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    for (int row = 1; row < rowCount(); ++row) {
        const QByteArray bytes = ExportRow(row).toUtf8() + QByteArrayLiteral("\r\n");
        if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError) {
            file.cancelWriting();
            return -2;
        }
    }
    if (!file.commit())
        return -2;
    return 0;
}

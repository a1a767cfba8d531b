#include "sending/transport/EmlFileTransport.h"

#include "platform/mail/MessageWriter.h"
#include "platform/system/PostelloError.h"
#include "recipients/Recipient.h"

#include <QDir>
#include <QFile>

void EmlFileTransport::deliver(const MailJob &job, const MailMessage &message, SendProgress &progress)
{
    const QByteArray bytes = MessageWriter::toBytes(message);
    const QString path = QDir(m_folder).filePath(QStringLiteral("%1.eml").arg(job.recipient.row, 5, 10, QLatin1Char('0')));
    // A plain write: these files are previews that a new dry run makes again, and a
    // synced save per mail would make a long list take minutes.
    progress.handingOver();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw PostelloError(ErrorKind::FileOpen, &ErrorTexts::mailFileCannotWrite,
                            {QDir::toNativeSeparators(path), file.errorString()}, path);
    progress.accepted(QDir::toNativeSeparators(path));
}

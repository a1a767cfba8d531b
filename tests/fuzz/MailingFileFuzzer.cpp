// The mailing file's reader on arbitrary bytes: it never crashes, and what it reads is
// written so that reading it again gives the same mailing (the second write equals the first).
#include "FuzzFiles.h"

#include "sending/compose/MailingFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::variant<MailingFile, MailingFileFault> parsed = parseMailing(bytes);
    const auto *file = std::get_if<MailingFile>(&parsed);
    if (!file)
        return 0;
    const QByteArray written = formatMailing(file->mailing, file->state);
    const std::variant<MailingFile, MailingFileFault> again = parseMailing(written);
    const auto *reread = std::get_if<MailingFile>(&again);
    FUZZ_EXPECT(reread != nullptr);
    FUZZ_EXPECT(formatMailing(reread->mailing, reread->state) == written);
    return 0;
}

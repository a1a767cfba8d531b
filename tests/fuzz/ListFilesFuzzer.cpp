// Workbooks and vCard files on arbitrary contents: read as an .xlsx/.ods container and as a
// .vcf file, each must give rows or a PostelloError, never a crash, and never more than the
// list's limit of rows.
#include "FuzzFiles.h"

#include "platform/system/PostelloError.h"
#include "recipients/AddressReader.h"
#include "recipients/RecipientState.h"
#include "recipients/RecipientTypes.h"

namespace {
void readAsList(const QString &path)
{
    RecipientState st;
    try {
        AddressReader reader(path);
        AddressReader::Callbacks callbacks;
        const AddressReader::Result result = reader.read(st, callbacks);
        FUZZ_EXPECT(result.accepted >= 0 && result.accepted <= MaxRecipients);
    } catch (const PostelloError &) {
        // A damaged file: refused with a message, which is what it must do.
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A zip container is told by its first bytes; the fuzzer's seeds are workbooks.
    readAsList(writeFuzzFile(QStringLiteral("list.xlsx"), data, size));
    readAsList(writeFuzzFile(QStringLiteral("list.vcf"), data, size));
    return 0;
}

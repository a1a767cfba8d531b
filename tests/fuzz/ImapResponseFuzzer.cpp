// The IMAP response reader on arbitrary answers: it never crashes, and it refuses (raises)
// rather than builds beyond its budget. The input's lines are the response's lines; the line
// after one that announces a literal stands for the literal's bytes.
#include "FuzzFiles.h"

#include "platform/mail/ImapResponse.h"
#include "platform/system/PostelloError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<QByteArray> lines;
    QList<QByteArray> literals;
    const QList<QByteArray> pieces = input.split('\n');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        lines.append(pieces[i]);
        try {
            if (ImapResponseReader::announcedLiteral(pieces[i]) >= 0 && i + 1 < pieces.size())
                literals.append(pieces[++i]);
        } catch (const PostelloError &) {
            return 0;
        }
    }
    ImapBudget budget{.bytes = 1 << 20, .items = 2000, .depth = 16, .allowedBytes = 1 << 20, .allowedItems = 2000};
    try {
        const ImapResponse response = ImapResponseReader::parse(lines, literals, budget);
        FUZZ_EXPECT(budget.items >= 0);
        (void)response.toString();
    } catch (const PostelloError &) {
    }
    return 0;
}

// The address import on arbitrary file contents: it must never crash, never raise for a
// readable text file, and put only rows with a first name into the grid. Contents that begin
// as a workbook (a zip container or compound file) or a vCard file are read as such and may
// be refused as damaged (fuzz_list_files covers them).
#include "FuzzFiles.h"

#include "app/ProgramState.h"
#include "recipients/RecipientGrid.h"
#include "platform/system/PostelloError.h"
#include "recipients/AddressImport.h"
#include "recipients/RecipientTypes.h"
#include "window/HeadlessWindow.h"

#include <algorithm>

namespace {
void prepareFolder()
{
    const QByteArray names = "Hans;m\nPeter;m\nAnna;w\nMaria;w\nSabine;w\nAndrea;g\nJ\xC3\xBCrgen;m\n";
    writeFuzzFile(QStringLiteral("Vornamen.csv"), reinterpret_cast<const uint8_t *>(names.constData()),
                  size_t(names.size()));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool prepared = (prepareFolder(), true);
    (void)prepared;
    const QString list = writeFuzzFile(QStringLiteral("Adressen.csv"), data, size);

    HeadlessWindow ui;
    ProgramState st;
    ui.queueDialogAnswer(Dialog::OpenDialog1, list);
    try {
        Importieren(ui, st.recipients, st.language(), fuzzFolder().filePath(QStringLiteral("Vornamen.csv")));
    } catch (const PostelloError &error) {
        const QByteArray start = QByteArray(reinterpret_cast<const char *>(data), qsizetype(std::min<size_t>(size, 64)));
        const bool notText = start.startsWith("PK\x03\x04") || start.startsWith("\xD0\xCF\x11\xE0")
                             || start.toUpper().contains("BEGIN:VCARD");
        if (notText)
            return 0;
        std::fprintf(stderr, "raised for a readable file: %s\n", error.what());
        std::abort();
    }
    FUZZ_EXPECT(st.recipients.RecipientCount >= 0 && st.recipients.RecipientCount <= MaxRecipients);
    FUZZ_EXPECT(st.recipients.RecipientCount < ui.rowCount());
    for (int row = 1; row <= st.recipients.RecipientCount; ++row) {
        FUZZ_EXPECT(!ui.cell(RecipientColumn::FirstName, row).isEmpty());
        FUZZ_EXPECT(ui.cell(RecipientColumn::Number, row) == QString::number(row));
        for (int col = 0; col < RecipientColumn::Count; ++col)
            FUZZ_EXPECT(ui.cell(col, row) == columnText(st.recipients.list.at(row), col));
    }
    return 0;
}

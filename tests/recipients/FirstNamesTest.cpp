#include "FirstNameTable.h"
#include "recipients/AsciiCase.h"

#include <gtest/gtest.h>

namespace {
// The lookup as a plain scan in file order: what the index must answer alike.
QString scanLookup(const ProgramState &st, const QString &name)
{
    if (name.isEmpty())
        return {};
    for (qint32 i = 0; i < st.VornamenAnzahl; ++i) {
        const TVorname &e = st.Vornamen[static_cast<size_t>(i)];
        if (e.name == name || AsciiUpper(e.name) == AsciiUpper(name))
            return QString(e.sex);
    }
    return {};
}

TEST(LookupFirstName, AnswersLikeTheScanInFileOrder)
{
    ProgramState st = stateWithNames({{"Anna", 'w'}, {"ANNA", 'm'}, {"Änne", 'w'}, {"Anna ", 'g'},
                                      {"Kim", 'g'}, {"kim", 'm'}, {"", 'x'}, {"Jürgen", 'm'},
                                      {"Dieter", ' '}, {"Uwe", 'm'}});
    // Entries beyond the fill count are never consulted.
    st.VornamenAnzahl = 9;
    BuildFirstNameIndex(st);

    struct Row { QString name, letter; };
    const Row rows[] = {
        {"Anna", "w"}, {"ANNA", "w"}, {"anna", "w"},   // the first entry decides
        {QStringLiteral("änne"), ""},                   // only a..z are upper-cased
        {QStringLiteral("Änne"), "w"},
        {"Anna ", "g"}, {"Anna  ", ""},                 // blanks are part of the name
        {"KIM", "g"}, {"", ""}, {QStringLiteral("JüRGEN"), "m"},
        {"Dieter", " "},                                // a blank letter is still a letter
        {"Uwe", ""},                                    // beyond VornamenAnzahl
    };
    for (const Row &row : rows) {
        EXPECT_EQ(LookupFirstName(st, row.name), row.letter) << row.name.toStdString();
        EXPECT_EQ(LookupFirstName(st, row.name), scanLookup(st, row.name)) << row.name.toStdString();
    }
}
}

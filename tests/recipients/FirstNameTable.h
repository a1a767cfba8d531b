#pragma once

#include "app/ProgramState.h"
#include "recipients/FirstNames.h"

#include <QString>
#include <utility>
#include <vector>

// A program state with a small first-name table in memory and the German codes, for tests
// that do not read Vornamen.csv.
inline ProgramState stateWithNames(const std::vector<std::pair<QString, QChar>> &names)
{
    ProgramState st;
    st.recipients.codes.MaleCode = QStringLiteral("Herr");
    st.recipients.codes.FemaleCode = QStringLiteral("Frau");
    st.recipients.codes.UndecidedCode = QStringLiteral("H/F");
    for (const auto &[name, sex] : names)
        st.recipients.firstNames.Vornamen.push_back(TVorname{name, sex});
    st.recipients.firstNames.VornamenAnzahl = static_cast<qint32>(st.recipients.firstNames.Vornamen.size());
    BuildFirstNameIndex(st.recipients.firstNames);
    return st;
}

// The table of the worked examples: Hans, Peter, Ludwig, Klaus men, Maria and Sabine women,
// Andrea either.
inline ProgramState workedExampleState()
{
    return stateWithNames({{"Hans", 'm'}, {"Peter", 'm'}, {"Ludwig", 'm'}, {"Klaus", 'm'},
                           {"Maria", 'w'}, {"Sabine", 'w'}, {"Andrea", 'g'}});
}

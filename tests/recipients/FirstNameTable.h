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
    st.MaleCode = QStringLiteral("Herr");
    st.FemaleCode = QStringLiteral("Frau");
    st.UndecidedCode = QStringLiteral("H/F");
    for (const auto &[name, sex] : names)
        st.Vornamen.push_back(TVorname{name, sex});
    st.VornamenAnzahl = static_cast<qint32>(st.Vornamen.size());
    BuildFirstNameIndex(st);
    return st;
}

// The table of the worked examples: Hans, Peter, Ludwig, Klaus men, Maria and Sabine women,
// Andrea either.
inline ProgramState workedExampleState()
{
    return stateWithNames({{"Hans", 'm'}, {"Peter", 'm'}, {"Ludwig", 'm'}, {"Klaus", 'm'},
                           {"Maria", 'w'}, {"Sabine", 'w'}, {"Andrea", 'g'}});
}

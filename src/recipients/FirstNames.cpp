#include "recipients/FirstNames.h"

#include "recipients/AsciiCase.h"

void BuildFirstNameIndex(ProgramState &st)
{
    st.VornamenIndex.clear();
    st.VornamenIndex.reserve(st.VornamenAnzahl);
    for (qint32 i = 0; i < st.VornamenAnzahl; ++i) {
        const QString &name = st.Vornamen[static_cast<size_t>(i)].name;
        if (name.isEmpty())
            continue;
        QString key = AsciiUpper(name);
        if (!st.VornamenIndex.contains(key))
            st.VornamenIndex.insert(std::move(key), i);
    }
}

QString LookupFirstName(const ProgramState &st, const QString &name)
{
    if (name.isEmpty())
        return {};
    const auto it = st.VornamenIndex.constFind(AsciiUpper(name));
    if (it == st.VornamenIndex.constEnd() || it.value() >= st.VornamenAnzahl)
        return {};
    return QString(st.Vornamen[static_cast<size_t>(it.value())].sex);
}

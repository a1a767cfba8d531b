#include "recipients/RecipientList.h"

Recipient RecipientList::recipientOf(const Entry &entry, int row) const
{
    Recipient r;
    r.row = row;
    r.sex = entry.sex;
    r.codeLanguage = entry.codeLanguage;
    r.title = m_texts[entry.title];
    r.firstName = m_texts[entry.firstName];
    r.lastName = m_texts[entry.lastName];
    r.email = entry.email;
    r.displayName = entry.displayName;
    if (entry.more > 0) {
        const std::vector<quint32> &values = m_more[entry.more - 1];
        for (size_t i = 0; i < values.size(); ++i) {
            if (values[i] != 0)
                r.more.insert(m_fieldNames[qsizetype(i)], m_texts[values[i]]);
        }
    }
    return r;
}

Recipient RecipientList::at(int row) const
{
    if (!holds(row)) {
        Recipient empty;
        empty.row = row;
        return empty;
    }
    return recipientOf(m_rows[size_t(row - 1)], row);
}

Recipient RecipientList::operator[](int row) const
{
    return recipientOf(m_rows[size_t(row - 1)], row);
}

const QString &RecipientList::codeAt(int row) const
{
    const Entry &e = m_rows[size_t(row - 1)];
    return codeWord(e.sex, e.codeLanguage);
}

quint32 RecipientList::shared(QString &text)
{
    if (text.isEmpty()) {
        text = QString();
        return 0;
    }
    const auto found = m_textNumbers.constFind(text);
    if (found != m_textNumbers.cend()) {
        text = m_texts[*found];
        return *found;
    }
    const auto number = static_cast<quint32>(m_texts.size());
    m_texts.push_back(text);
    m_textNumbers.insert(text, number);
    return number;
}

RecipientList::Entry RecipientList::entryOf(Recipient &recipient)
{
    Entry e;
    e.email = recipient.email;
    e.displayName = recipient.displayName;
    e.title = shared(recipient.title);
    e.firstName = shared(recipient.firstName);
    e.lastName = shared(recipient.lastName);
    e.sex = recipient.sex;
    e.codeLanguage = recipient.codeLanguage;
    if (!recipient.more.isEmpty()) {
        std::vector<quint32> values;
        for (auto it = recipient.more.begin(); it != recipient.more.end(); ++it) {
            qsizetype at = m_fieldNames.indexOf(it.key());
            if (at < 0) {
                m_fieldNames.append(it.key());
                at = m_fieldNames.size() - 1;
            }
            if (values.size() <= size_t(at))
                values.resize(size_t(at) + 1);
            values[size_t(at)] = shared(it.value());
        }
        m_more.push_back(std::move(values));
        e.more = static_cast<quint32>(m_more.size());
    }
    return e;
}

Recipient RecipientList::append(Recipient recipient)
{
    recipient.row = size() + 1;
    m_rows.push_back(entryOf(recipient));
    return recipient;
}

void RecipientList::put(int row, Recipient recipient)
{
    while (size() < row)
        append(Recipient());
    m_rows[size_t(row - 1)] = entryOf(recipient);
}

void RecipientList::clear()
{
    m_rows.clear();
    m_texts.resize(1);
    m_textNumbers.clear();
    m_more.clear();
    m_fieldNames.clear();
}

void RecipientList::squeeze()
{
    m_textNumbers = QHash<QString, quint32>();
}

void RecipientList::reorder(int lo, const std::vector<int> &order)
{
    std::vector<Entry> moved;
    moved.reserve(order.size());
    for (int from : order)
        moved.push_back(std::move(m_rows[size_t(lo - 1 + from)]));
    for (size_t p = 0; p < moved.size(); ++p)
        m_rows[size_t(lo - 1) + p] = std::move(moved[p]);
}

void RecipientList::removeRows(const std::vector<int> &rows)
{
    size_t to = rows.empty() ? m_rows.size() : size_t(rows.front() - 1);
    size_t next = 0;
    for (size_t from = to; from < m_rows.size(); ++from) {
        if (next < rows.size() && size_t(rows[next] - 1) == from) {
            ++next;
            continue;
        }
        m_rows[to++] = std::move(m_rows[from]);
    }
    m_rows.erase(m_rows.begin() + qsizetype(to), m_rows.end());
}

void RecipientList::setState(int row, RowState state, const QString &reason)
{
    Entry &e = m_rows[size_t(row - 1)];
    e.state = state;
    QString text = reason;
    e.reason = shared(text);
}

#include "recipients/ImportReview.h"

#include "recipients/AsciiCase.h"
#include "recipients/RecipientAddress.h"
#include "recipients/RecipientList.h"
#include "window/Texts.h"

#include <algorithm>

namespace {

// The address and the name as a duplicate must repeat them; empty for a row without an
// address. A line end cannot stand in any of the three.
QString duplicateKey(const Recipient &r)
{
    const QString email = r.email.trimmed();
    if (email.isEmpty())
        return {};
    return AsciiUpper(email) + QLatin1Char('\n') + AsciiUpper(r.firstName.trimmed()) + QLatin1Char('\n')
           + AsciiUpper(r.lastName.trimmed());
}

QString nameOf(const Recipient &r)
{
    if (r.firstName.isEmpty() || r.lastName.isEmpty())
        return r.firstName + r.lastName;
    return r.firstName + QLatin1Char(' ') + r.lastName;
}

} // namespace

bool ImportReview::take(Recipient &recipient)
{
    const int read = recipient.row;
    recipient.row = read - m_leftOut;
    if (const QString key = duplicateKey(recipient); !key.isEmpty()) {
        const auto first = m_firstRows.constFind(key);
        if (first == m_firstRows.cend()) {
            m_firstRows.insert(key, recipient.row);
        } else {
            m_found.push_back({read, *first, nameOf(recipient), recipient.email});
            if (m_duplicates == Duplicates::LeaveOut) {
                ++m_leftOut;
                return false;
            }
        }
    }
    if (const QString problem = RecipientAddressProblem(recipient.email, recipient.row, m_language); !problem.isEmpty())
        m_problems.append(problem);
    return true;
}

QStringList ImportReview::duplicateLines() const
{
    const ListStateTexts &texts = textsFor(m_language).listState;
    QStringList lines;
    for (const Duplicate &d : m_found) {
        const QString address = QLatin1Char('<') + d.email + QLatin1Char('>');
        lines.append(m_duplicates == Duplicates::LeaveOut
                         ? texts.duplicateLeftOut.arg(d.name, address, QString::number(d.firstRow))
                         : texts.duplicateKept.arg(QString::number(d.row), QString::number(d.firstRow), d.name, address));
    }
    return lines;
}

ImportReview ReviewRows(const RecipientList &list, int rows, ImportReview::Duplicates duplicates, Language language)
{
    ImportReview review(duplicates, language);
    for (int row = 1; row <= std::min(rows, list.size()); ++row) {
        Recipient r = list[row];
        (void)review.take(r);
    }
    return review;
}

QString NamedRows(const std::vector<int> &rows)
{
    // At most this many rows are named; the rest stands as "…".
    constexpr size_t Named = 20;
    QStringList named;
    for (size_t i = 0; i < std::min(rows.size(), Named); ++i)
        named.append(QString::number(rows[i]));
    if (rows.size() > Named)
        named.append(QStringLiteral("…"));
    return named.join(QStringLiteral(", "));
}

/*
 * Judges an https unsubscribe address that holds recipient fields, and fills such an address in to
 * make one recipient's headers. Both functions find fields with one shared pattern, so what the
 * check accepts is what the filling replaces. The filling reports no faults, so the check has to
 * come first: a field with an unknown name would simply drop out of the address.
 */
#include "sending/compose/ListUnsubscribe.h"

#include "sending/compose/MergeFields.h"
#include "window/Texts.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace {

const QRegularExpression &fieldPattern()
{
    // The name may hold no braces, so "{{a}}{{b}}" gives two matches, not one long one.
    static const QRegularExpression pattern(QStringLiteral("\\{\\{([^{}]*)\\}\\}"));
    return pattern;
}

} // namespace

QString UnsubscribeUrlProblem(const QString &url, Language language)
{
    const RuleTexts &says = textsFor(language).rules;
    const QUrl parsed(url, QUrl::StrictMode);
    // Printable ASCII only: the address goes into a header line as it stands.
    const bool printable =
        std::all_of(url.begin(), url.end(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; });
    if (!printable || !url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) || parsed.host().isEmpty())
        return says.unsubscribeNotHttps.arg(url);
    int fields = 0;
    for (QRegularExpressionMatchIterator it = fieldPattern().globalMatch(url); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (!mergeFieldNamed(match.capturedView(1)))
            return says.unsubscribeUnknownField.arg(url, match.captured(0));
        ++fields;
    }
    if (fields == 0)
        return says.unsubscribeNoField.arg(url);
    return {};
}

UnsubscribeHeaders UnsubscribeFor(const QString &url, const QString &sender, const Recipient &recipient,
                                  const QString &salutation)
{
    UnsubscribeHeaders headers;
    const QString mailto = QStringLiteral("<mailto:%1?subject=unsubscribe>").arg(sender.trimmed());
    if (url.isEmpty()) {
        // `oneClick` stays false here, because a one-click request needs an https address.
        headers.listUnsubscribe = mailto;
        return headers;
    }
    const MergeValues values(recipient, salutation);
    QString filled;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = fieldPattern().globalMatch(url); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        filled += url.mid(from, match.capturedStart() - from);
        if (const std::optional<MergeField> field = mergeFieldNamed(match.capturedView(1)))
            filled += QString::fromLatin1(QUrl::toPercentEncoding(values[*field].trimmed()));
        from = match.capturedEnd();
    }
    filled += url.mid(from);
    // Both values go into one arg() call, since a second pass could take a "%20" in the filled
    // address for a placeholder.
    headers.listUnsubscribe = QStringLiteral("<%1>, %2").arg(filled, mailto);
    headers.oneClick = true;
    return headers;
}

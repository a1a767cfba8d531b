#include "window/ErrorSentence.h"

#include "platform/system/PostelloError.h"
#include "window/Texts.h"

namespace {

// The pattern with %1 ... %9 replaced by the values, in one pass, so that a value holding
// "%2" stays as it is.
QString fillIn(const QString &pattern, const QStringList &values)
{
    QString out;
    out.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        const int n = i + 1 < pattern.size() ? pattern[i + 1].digitValue() : -1;
        if (c == u'%' && n >= 1 && n <= values.size()) {
            out += values[n - 1];
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString ErrorSentence(const std::exception &e, Language language)
{
    const auto *error = dynamic_cast<const PostelloError *>(&e);
    if (!error)
        return QString::fromLocal8Bit(e.what());
    if (!error->sentence())
        return error->text();
    const QString sentence = fillIn(textsFor(language).errors.*error->sentence(), error->values());
    return error->replyCode() != 0 ? sentence + QStringLiteral(": ") + error->detail() : sentence;
}

QString ErrorLine(const std::exception &e, Language language)
{
    const auto *error = dynamic_cast<const PostelloError *>(&e);
    return (error ? error->typeName() : QStringLiteral("Exception")) + QStringLiteral(": ")
           + ErrorSentence(e, language);
}

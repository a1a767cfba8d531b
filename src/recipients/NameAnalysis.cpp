#include "recipients/NameAnalysis.h"

#include "recipients/AsciiCase.h"
#include "recipients/FirstNames.h"

namespace {
// Every "text after a position" of the analysis is cut at this length.
constexpr qsizetype AfterLimit = 100;

// The text after an occurrence of `length` characters at index `index` (0-based).
QString textAfter(const QString &s, qsizetype index, qsizetype length = 1)
{
    return s.mid(index + length, AfterLimit);
}

// Plain scans: the texts are names of a few dozen characters, for which setting up a
// library search costs more than the search itself.
qsizetype find(QStringView s, QStringView needle) noexcept
{
    const char16_t *h = s.utf16();
    const char16_t *n = needle.utf16();
    const qsizetype m = needle.size();
    for (qsizetype i = 0; i + m <= s.size(); ++i) {
        qsizetype k = 0;
        while (k < m && h[i + k] == n[k])
            ++k;
        if (k == m)
            return i;
    }
    return -1;
}

qsizetype find(QStringView s, char16_t c) noexcept
{
    const char16_t *h = s.utf16();
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (h[i] == c)
            return i;
    }
    return -1;
}

template<typename Needle>
bool contains(QStringView s, Needle needle) noexcept
{
    return find(s, needle) >= 0;
}

// Index of the first of the given characters that occurs, tried in order; -1 when none does.
qsizetype firstOf(QStringView s, std::initializer_list<char16_t> candidates) noexcept
{
    for (char16_t c : candidates) {
        const qsizetype i = find(s, c);
        if (i >= 0)
            return i;
    }
    return -1;
}

void clearNames(TNamensSatz &r)
{
    r.VName.clear();
    r.NName.clear();
}

// After a lookup that found the second name rather than the first, the two stand swapped.
void swapWhenSecondDecided(TNamensSatz &r, quint8 swapFlag)
{
    if (r.Gesch != Sex::Unknown && swapFlag == 1)
        SwapNames(r);
}

// A two-letter last name that ends with a dot is an initial, not a name.
bool isUsableLastName(const QString &n)
{
    return n.size() > 2 || (n.size() == 2 && n[1] != QLatin1Char('.'));
}
}

QString StripComment(const QString &s)
{
    qsizetype p = find(s, QStringView(u" ("));
    if (p < 0)
        p = find(s, u'(');
    if (p < 0)
        return s;
    return s.left(p);
}

QString TrimLeadingSpaces(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    return i == 0 ? s : s.mid(i);
}

QString CapitalizeFirst(const QString &s)
{
    if (s.isEmpty())
        return s;
    const QChar c = s[0];
    if (c < QLatin1Char('a') || c > QLatin1Char('z'))
        return s;
    const QChar upper(c.unicode() - (u'a' - u'A'));
    return upper + s.mid(1, AfterLimit);
}

QString CapitalizeLastName(const QString &s)
{
    static const QStringList particles = {
        QStringLiteral("von "), QStringLiteral("vom "), QStringLiteral("van "), QStringLiteral("zu "),
        QStringLiteral("zum "), QStringLiteral("zur "), QStringLiteral("de "),  QStringLiteral("den "),
        QStringLiteral("der "), QStringLiteral("ten "), QStringLiteral("ter "),
    };
    for (const QString &particle : particles) {
        if (s.size() > particle.size() && s.startsWith(particle))
            return s;
    }
    return CapitalizeFirst(s);
}

bool IsRoleMailbox(const QString &address, const QString &lastName)
{
    const qsizetype at = find(address, u'@');
    const QString local = at >= 0 ? AsciiUpper(QStringView(address).left(at)) : QString();
    const QString last = AsciiUpper(lastName);
    for (const QString &role : RoleMailboxNames) {
        if (local == role || last == role)
            return true;
    }
    return false;
}

void SwapNames(TNamensSatz &r)
{
    std::swap(r.VName, r.NName);
}

void MoveNameParticle(TNamensSatz &r)
{
    for (const char16_t *particle : {u" van", u" von", u" Von", u" Van"}) {
        const qsizetype p = find(r.VName, QStringView(particle));
        if (p < 0)
            continue;
        r.NName = textAfter(r.VName, p) + QLatin1Char(' ') + r.NName;
        r.VName.truncate(p);
        return;
    }
}

Sex SexCodeOf(const RecipientState &st, const QString &name, const QString &second, quint8 &swapFlag)
{
    QString s = name;
    QString rest;
    if (contains(s, QStringView(u"Dr.")))
        s = s.mid(4, AfterLimit);
    if (const qsizetype blank = find(s, u' '); blank >= 0) {
        rest = textAfter(s, blank);
        s.truncate(blank);
    }
    // An initial is never looked up.
    if (s.size() == 1)
        return Sex::Unknown;
    if (s.size() == 2 && s[1] == QLatin1Char('.'))
        return Sex::Unknown;
    if (const qsizetype hyphen = find(s, u'-'); hyphen >= 0) {
        rest = textAfter(s, hyphen);
        s.truncate(hyphen);
    }

    QString letter = LookupFirstName(st.firstNames, s);
    if (!letter.isEmpty()) {
        swapFlag = 0;
    } else {
        letter = LookupFirstName(st.firstNames, second);
        swapFlag = 1;
    }
    if (letter.isEmpty())
        return Sex::Unknown;
    // A name for either sex lets the second part of a double first name decide.
    if (letter == QLatin1String("g") && !rest.isEmpty())
        letter = LookupFirstName(st.firstNames, rest);
    if (letter == QLatin1String("w"))
        return Sex::Female;
    if (letter == QLatin1String("m"))
        return Sex::Male;
    return Sex::Either;
}

TNamensSatz AnalyseName(const RecipientState &st, const QString &F, const QString &L, const QString &D,
                        const QString &A)
{
    TNamensSatz r{F, L, Sex::Unknown, {}};
    quint8 swapFlag = 0;

    // 1. Name fields that hold an address, a parliament mark, a remark or a zero are no names;
    //    a dot in the first name (an initial, a title) leaves both as they stand.
    if (!F.isEmpty() || !L.isEmpty()) {
        const auto either = [&](const char16_t *literal) { return contains(F, literal) || contains(L, literal); };
        if (either(u"@") || either(u"MdB") || either(u"(") || either(u"0"))
            clearNames(r);
        else if (contains(F, u'.'))
            return r;
        else if (F.size() > 20)
            clearNames(r);
    }

    // 2. Order within the name fields: "Meier," / "Meier, Hans", a doctor's title, particles.
    if (!r.VName.isEmpty()) {
        if (r.VName.endsWith(QLatin1Char(','))) {
            r.VName.chop(1);
            SwapNames(r);
        }
        if (const qsizetype comma = find(r.VName, u','); comma >= 0) {
            r.NName = r.VName.left(comma);
            r.VName = TrimLeadingSpaces(textAfter(r.VName, comma));
        }
        if (const qsizetype dr = find(r.VName, QStringView(u"Dr.")); dr >= 0) {
            r.VName = textAfter(r.VName, dr, 3);
            r.NName = QStringLiteral("Dr. ") + r.NName;
        }
        MoveNameParticle(r);
    }

    // 3. Sex from the name fields; a known last name means the fields were swapped.
    if (!r.VName.isEmpty() || !r.NName.isEmpty()) {
        if (!r.VName.isEmpty()) {
            swapFlag = 0;
            r.Gesch = SexCodeOf(st, r.VName, r.NName, swapFlag);
            swapWhenSecondDecided(r, swapFlag);
        } else {
            r.Gesch = SexCodeOf(st, r.NName, QString(), swapFlag);
            // The only name given is a first name.
            if (r.Gesch != Sex::Unknown)
                SwapNames(r);
        }
        if (!r.NName.isEmpty())
            return r;
    }

    // 4. The display name, when it is short enough to be a person's name.
    if (!D.isEmpty() && D.size() <= 20) {
        QString t = D;
        qsizetype cut = find(D, u'@');
        if (cut < 0)
            cut = find(D, QStringView(u" ("));
        if (cut < 0)
            cut = find(D, QStringView(u" - "));
        if (cut >= 0)
            t = D.left(cut);

        if (!contains(t, QStringView(u"MdB")) && !contains(t, u'0')) {
            const qsizetype p = firstOf(t, {u' ', u',', u'.'});
            if (p >= 0) {
                r.VName = t.left(p);
                r.NName = textAfter(t, p);
                // Of three words the first two form the first name.
                if (const qsizetype blank = find(r.NName, u' '); blank >= 0) {
                    r.VName = r.VName + QLatin1Char(' ') + r.NName.left(blank);
                    r.NName = textAfter(r.NName, blank);
                }
                if (r.VName.endsWith(QLatin1Char(','))) {
                    r.VName.chop(1);
                    SwapNames(r);
                }
                r.Gesch = SexCodeOf(st, r.VName, r.NName, swapFlag);
                swapWhenSecondDecided(r, swapFlag);
                MoveNameParticle(r);
            } else {
                r.Gesch = SexCodeOf(st, t, QString(), swapFlag);
                if (r.Gesch == Sex::Unknown) {
                    if (!EqualsIgnoringAsciiCase(t, r.VName))
                        r.NName = t;
                } else {
                    r.VName = t;
                }
            }
            if (isUsableLastName(r.NName)) {
                r.Herkunft = QStringLiteral("A");
                return r;
            }
        }
    }

    // 5. The local part of the e-mail address.
    if (contains(A, QStringView(u"MdB")) || contains(A, u'(') || contains(A, u'0'))
        return r;
    const qsizetype at = find(A, u'@');
    const QString m = at >= 0 ? A.left(at) : QString();
    const qsizetype p = firstOf(m, {u'.', u'-', u'_'});
    if (p >= 0) {
        if (r.VName.isEmpty())
            r.VName = m.left(p);
        r.NName = textAfter(m, p);
        // A single initial is a first name.
        if (r.NName.size() == 1)
            SwapNames(r);
        r.Gesch = SexCodeOf(st, r.VName, r.NName, swapFlag);
        swapWhenSecondDecided(r, swapFlag);
    } else {
        const Sex sex = SexCodeOf(st, m, QString(), swapFlag);
        if (sex == Sex::Unknown) {
            if (!EqualsIgnoringAsciiCase(m, r.VName))
                r.NName = m;
        } else if (r.VName.isEmpty()) {
            r.VName = m;
            r.Gesch = sex;
        }
    }
    r.Herkunft = QStringLiteral("M");
    return r;
}

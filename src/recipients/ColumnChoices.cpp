#include "recipients/ColumnChoices.h"

#include "recipients/AddressImport.h"
#include "window/Texts.h"

#include <QDir>

QStringList ColumnChoicesOf(const ColumnMap &map)
{
    QStringList choices;
    for (std::size_t c = 0; c < map.meanings.size(); ++c) {
        const char *name = "-";
        switch (map.meanings[c]) {
        case ColumnMeaning::Field: name = "Feld"; break;
        case ColumnMeaning::FirstName: name = "Vorname"; break;
        case ColumnMeaning::LastName: name = "Nachname"; break;
        case ColumnMeaning::DisplayName: name = "Anzeigename"; break;
        case ColumnMeaning::Email: name = "E-Mail"; break;
        case ColumnMeaning::Title: name = "Titel"; break;
        case ColumnMeaning::Salutation: name = "Anrede"; break;
        case ColumnMeaning::Ignored: break;
        }
        choices.append(QString::fromLatin1(name) + QLatin1Char('=') + QString::number(c + 1));
    }
    return choices;
}

bool TakeColumnChoices(ColumnMap &map, const QStringList &choices, const QString &file, Language language,
                       const std::function<void(const QString &)> &print)
{
    bool usable = true;
    for (const QString &choice : choices) {
        // The meaning never holds "=", a heading may.
        const qsizetype equals = choice.indexOf(QLatin1Char('='));
        if (equals < 0 || !map.choose(choice.mid(equals + 1), choice.left(equals))) {
            if (equals < 0)
                map.problems.push_back({ColumnMap::Problem::Kind::UnknownColumn, -1, choice});
            usable = false;
        }
    }
    for (int column = 0; column < int(map.headings.size()); ++column)
        print(ColumnLine(map, column, language));
    for (const ColumnMap::Problem &problem : map.problems)
        print(ColumnProblemText(problem, map, language));
    if (usable && map.columnOf(ColumnMeaning::Email) < 0) {
        print(textsFor(language).noAddressColumn.arg(QDir::toNativeSeparators(file),
                                                     map.headings.join(QStringLiteral(", "))));
        usable = false;
    }
    return usable;
}

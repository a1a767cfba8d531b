#pragma once

#include <QString>
#include <QStringView>

// The key under which the first-name table finds a name when its spelling as written is not
// in the table: lower-case, accents and other marks dropped, and the letters that carry no
// mark of their own written as people type them without those letters. So Małgorzata,
// MAŁGORZATA and Malgorzata, or Büşra, BÜŞRA and Busra, or İbrahim and Ibrahim share a key.
// A name written with combining marks (as some address books on macOS store it) folds like
// the same name written with precomposed letters.
//
// Letters without a mark of their own: ł → l, ı → i, đ → d, ø → o, ß → ss, æ → ae, œ → oe,
// þ → th. German ä, ö, ü fold to a, o, u; the spellings ae, oe, ue (Juergen) are entries of
// the table, not a rule of this key, since Manuel or Michael are no umlauts.
//
// tools/firstnames.py builds the same key for the table's tools; the two must stay alike.
[[nodiscard]] QString FoldedName(QStringView name);

#pragma once

#include <QString>

// `folder` with exactly one trailing "/".
[[nodiscard]] QString withTrailingSlash(const QString &folder);

// Where the program finds and keeps its files. Made once at start-up and handed to whoever
// reads or writes one of them; tests make their own.
struct ProgramPaths
{
    QString executableDir; // the executable's folder, with a trailing "/"
    QString dataDir;       // the folder that holds Vornamen.csv, with a trailing "/": the
                           // executable's, or the share folder of an installed copy
    QString configFile;    // Postello.ini
    QString keyFile;       // the key that protects the stored password (unused on Windows)
    QString sendmailPath;  // the system mail program's sendmail; empty: the usual places
    QString sendLogFolder; // the user's data folder, where the send log lies; empty: no log
    QString keptMailing;   // the window's current mailing, kept in the user's configuration
                           // folder as it changes; empty: none is kept

    [[nodiscard]] QString firstNamesFile() const { return dataDir + QStringLiteral("Vornamen.csv"); }
    // The send log; empty when there is none (e.g. for a dry run).
    [[nodiscard]] QString sendLogFile() const
    {
        return sendLogFolder.isEmpty() ? QString() : withTrailingSlash(sendLogFolder) + QStringLiteral("Versandprotokoll.csv");
    }
};


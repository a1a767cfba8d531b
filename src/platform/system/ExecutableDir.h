#pragma once

#include <QString>

// The folder that holds the running executable, with a trailing "/". Vornamen.csv and
// Postello.ini live there. Tests point it elsewhere with setExecutableDirForTesting.
[[nodiscard]] QString ExecutableDir();
void setExecutableDirForTesting(const QString &dir);

#pragma once

#include <QString>

// The folder that holds the running executable, with a trailing "/".
[[nodiscard]] QString ExecutableDir();

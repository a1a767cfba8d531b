#pragma once

#include <QtGlobal>

// The sex of a recipient as the first-name table gave it: a man, a woman, a first name that
// either may bear, or no first name found (the salutation column stays empty).
enum class Sex : quint8 { Unknown, Male, Female, Either };

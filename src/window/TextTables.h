#pragma once

// The two language tables behind textsFor(), each in a file of its own (TextsGerman.cpp,
// TextsEnglish.cpp); only Texts.cpp picks between them.
#include "window/Texts.h"

extern const Texts GermanTexts;
extern const Texts EnglishTexts;

#pragma once

class WindowOps;
struct ProgramState;

// Click handler of the British flag `ImageBrit`: sets `LanguageIsEnglish`, hides `chkTitel`
// (its checked and enabled state stay), writes the English captions, item texts and grid
// headings, and the English grey hints of the six settings edits (their texts stay). The
// salutation codes stay as they are.
void GoBritish(WindowOps &ui, ProgramState &st);

// Click handler of the German flag `ImageDeut`: the same with the German texts, shows
// `chkTitel` again and sets the German salutation codes "Herr", "Frau", "H/F".
void GoGerman(WindowOps &ui, ProgramState &st);

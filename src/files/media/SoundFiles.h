// Sounds from files: a file that begins with "RIFF" (WAVE) or "FORM"
// (AIFF) becomes a Sound object that loads its samples from the file when
// it plays. The Sound class belongs to the sound layer, which registers
// how a Sound is made for a file.
#pragma once
#include "objects/RuntimeObject.h"

class FolderItemImp;

// Makes a new Sound (one reference, the caller's) whose source is the
// given item, which it owns from then on; null when it cannot (the maker
// then deletes the item).
typedef RuntimeObject* (*SoundFromItemMaker)(FolderItemImp* source);

// Installs the maker; until then no file is a sound.
void RegisterSoundFromItemMaker(SoundFromItemMaker maker);

// Whether the file the item names begins as a sound file does.
bool FileLooksLikeSound(FolderItemImp& item);
// A new Sound for a copy of the item, or null when the file is no sound
// file or no maker is registered.
RuntimeObject* SoundFromFile(FolderItemImp& item);

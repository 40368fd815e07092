// Sounds from files: a file that begins with "RIFF" (WAVE) or "FORM"
// (AIFF) becomes a Sound object that loads its samples from the file,
// through a copy of the FolderItem's file-system side, when it plays.
#pragma once
#include "objects/core/RuntimeObject.h"

class FolderItemImp;

// Whether the file the item names begins as a sound file does.
bool FileLooksLikeSound(FolderItemImp& item);
// A new Sound (one reference, the caller's) whose source is a copy of the
// item, or null when the file is no sound file.
RuntimeObject* SoundFromFile(FolderItemImp& item);

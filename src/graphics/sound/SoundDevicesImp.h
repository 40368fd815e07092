// The makers of the two device implementations (graphics/sound/SoundDevice.h).
#pragma once
#include "graphics/sound/SoundDevice.h"

SoundDevices* NewOssSoundDevices();
// The test device writing into folder.
SoundDevices* NewTestSoundDevices(const char* folder);

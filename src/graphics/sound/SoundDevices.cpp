/*
 * Holds the process's single SoundDevices object: selecting deletes and replaces it, so pointers
 * obtained earlier become invalid, and a first request without a selection creates the OSS one.
 */
#include <stdlib.h>

#include "graphics/sound/SoundDevicesImp.h"

namespace {

SoundDevices* gDevices = nullptr;  // lives until exit

}  // namespace

void SoundDevicesSelect(const char* testFolder) {
  delete gDevices;
  gDevices = testFolder && *testFolder ? NewTestSoundDevices(testFolder) : NewOssSoundDevices();
}

void SoundDevicesInitFromEnvironment() { SoundDevicesSelect(getenv("QN_SOUND_TEST_DEVICE")); }

SoundDevices* TheSoundDevices() {
  if (!gDevices) gDevices = NewOssSoundDevices();
  return gDevices;
}

/*
 * Keeps a counted list of open outputs so that sounds of equal channel count and rate share one.
 * Each successful acquire needs one release, and the last release deletes the output.
 */
#include <stddef.h>

#include <vector>

#include "graphics/sound/SoundDevice.h"

namespace {

struct SharedOutput {
  SoundOutput* output;
  int32_t channels;
  int32_t rate;
  int32_t uses;
};

std::vector<SharedOutput>& Shared() {
  static std::vector<SharedOutput>* shared = new std::vector<SharedOutput>;  // until exit
  return *shared;
}

}  // namespace

SoundOutput* SoundOutputAcquire(int32_t channels, int32_t rate) {
  for (SharedOutput& s : Shared()) {
    if (s.channels == channels && s.rate == rate) {
      ++s.uses;
      return s.output;
    }
  }
  SoundOutput* output = TheSoundDevices()->OpenOutput(channels, rate);
  // A failed open is not remembered, so the next acquire tries the device again.
  if (output) Shared().push_back({output, channels, rate, 1});
  return output;
}

void SoundOutputRelease(SoundOutput* output) {
  std::vector<SharedOutput>& shared = Shared();
  for (size_t i = 0; i < shared.size(); ++i) {
    if (shared[i].output != output) continue;
    // Outputs not in the list, null included, are ignored.
    if (--shared[i].uses == 0) {
      shared.erase(shared.begin() + (ptrdiff_t)i);
      delete output;
    }
    return;
  }
}

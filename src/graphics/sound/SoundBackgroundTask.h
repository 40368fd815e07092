// Plays one sound file: opened and decoded when the task is made, served
// every tick from the main loop, 4096 samples a serve.
#pragma once
#include <stdint.h>
#include <stdio.h>

#include <string>

#include "graphics/sound/SndFileLibrary.h"
#include "runtime/tasks/BackgroundTask.h"

class SoundOutput;

class SoundBackgroundTask : public BackgroundTask {
 public:
  // Opens path at offset and its output device; a file, decoder or device
  // that does not open leaves the task idle (not playing).
  SoundBackgroundTask(const SndFileFunctions* sndfile, const std::string& path, int32_t offset,
                      bool looping);
  // Releases device, decoder and stream.
  ~SoundBackgroundTask() override;

  void Service() override;

  bool IsPlaying() const { return mPlaying; }
  // The task destroys itself when its sound ends.
  void DeleteWhenDone() { mDeleteWhenDone = true; }

 private:
  void Finish();
  int32_t ReadSamples(int16_t* out, int32_t count);

  const SndFileFunctions* mSndFile;
  SoundOutput* mOutput = nullptr;
  bool mDeleteWhenDone = false;
  FILE* mFile = nullptr;
  bool mPlaying = false;
  bool mLooping;
  SndFileHandle* mDecoder = nullptr;
  int32_t mSubtype = 0;
  int32_t mChannels = 1;
  double mFloatScale = 1.0;  // float and double files: 32700 / peak, found once
};

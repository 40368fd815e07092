// Sounds on Linux: the file is decoded by libsndfile and played through
// the sound devices (graphics/sound/SoundDevice.h) by a background task;
// volume and pan go to the mixer, so they act on the whole device.
#pragma once
#include <stdint.h>

#include "graphics/sound/SoundImp.h"

class SoundBackgroundTask;
class SoundSource;

class SoundImpUnix : public SoundImp {
 public:
  // The volume is read from the mixer (100 without one); pan 0.
  SoundImpUnix();
  // A playing task is left to play to its end (a looping one goes on until
  // the process ends) and then destroys itself; any other task goes now.
  ~SoundImpUnix() override;

  SoundImp* Clone() override;
  void Play() override;
  void PlayLooping() override;
  bool IsPlaying() override;
  void Stop() override;
  // Clamped to 0 ... 100, stored, written to the mixer on both channels.
  void SetVolume(int32_t volume) override;
  // Clamped to -100 ... 100, stored; the mixer gets the volume on the near
  // channel and the volume scaled by the distance on the far one.
  void SetPan(int32_t pan) override;
  int32_t GetVolume() override { return mVolume; }
  int32_t GetPan() override { return mPan; }

  // Takes over source (null allowed); the previous one is destroyed.
  // offset: where the sound's bytes start in the file.
  void SetSource(SoundSource* source, int32_t offset);

 private:
  void Start(bool looping);

  SoundSource* mSource = nullptr;
  int32_t mOffset = 0;
  int32_t mPan = 0;
  int32_t mVolume = 100;
  SoundBackgroundTask* mTask = nullptr;
};

// The mixer word for a volume and a pan (levels 0 ... 100 per channel).
int32_t SoundMixerWordForVolume(int32_t volume);
int32_t SoundMixerWordForPan(int32_t volume, int32_t pan);
// The volume a mixer word stands for: the louder channel, at most 100.
int32_t SoundVolumeFromMixerWord(int32_t word);

/*
 * Plays a sound by handing its source path and offset to a new SoundBackgroundTask, and maps
 * volume and pan to mixer words. At most one task is held at a time, and a new start replaces it.
 */
#include "graphics/sound/SoundImpUnix.h"

#include "graphics/sound/SoundBackgroundTask.h"
#include "graphics/sound/SoundDevice.h"
#include "graphics/sound/SoundSource.h"

// Mixer levels are 0 ... 100 on each channel, on reading and on writing.
int32_t SoundMixerWordForVolume(int32_t volume) { return volume | volume << 8; }

// The near channel keeps the full volume: volume 80 with pan 50 gives left 40 and right 80, the
// word 0x5028.
int32_t SoundMixerWordForPan(int32_t volume, int32_t pan) {
  int32_t left = volume, right = volume;
  if (pan >= 0)
    left = volume * (100 - pan) / 100;
  else
    right = (pan + 100) * volume / 100;
  return left | right << 8;
}

int32_t SoundVolumeFromMixerWord(int32_t word) {
  int32_t left = word & 0xFF, right = word >> 8 & 0xFF;
  int32_t level = left > right ? left : right;
  return level > 100 ? 100 : level;
}

SoundImpUnix::SoundImpUnix() {
  int32_t word = 0;
  if (TheSoundDevices()->ReadMixer(&word)) mVolume = SoundVolumeFromMixerWord(word);
}

SoundImpUnix::~SoundImpUnix() {
  // Only a playing task can be left to delete itself, because an idle one returns early from
  // Service and would never reach that step.
  if (mTask && mTask->IsPlaying())
    mTask->DeleteWhenDone();
  else
    delete mTask;
  mTask = nullptr;
  delete mSource;
}

SoundImp* SoundImpUnix::Clone() {
  SoundImpUnix* copy = new SoundImpUnix;
  copy->mSource = mSource ? mSource->Clone() : nullptr;
  copy->mOffset = mOffset;
  copy->mPan = mPan;
  // Replaces the level that the copy's constructor read from the mixer.
  copy->mVolume = mVolume;
  return copy;
}

void SoundImpUnix::Start(bool looping) {
  const SndFileFunctions* sndfile = SndFileBind();
  if (!sndfile) return;
  delete mTask;  // a playing sound starts over
  mTask = nullptr;
  mTask = new SoundBackgroundTask(sndfile, mSource ? mSource->NativePath() : std::string(),
                                  mOffset, looping);
}

void SoundImpUnix::Play() { Start(false); }

void SoundImpUnix::PlayLooping() { Start(true); }

bool SoundImpUnix::IsPlaying() { return mTask && mTask->IsPlaying(); }

void SoundImpUnix::Stop() {
  delete mTask;
  mTask = nullptr;
}

void SoundImpUnix::SetVolume(int32_t volume) {
  mVolume = volume < 0 ? 0 : volume > 100 ? 100 : volume;
  TheSoundDevices()->WriteMixer(SoundMixerWordForVolume(mVolume));
}

void SoundImpUnix::SetPan(int32_t pan) {
  mPan = pan < -100 ? -100 : pan > 100 ? 100 : pan;
  TheSoundDevices()->WriteMixer(SoundMixerWordForPan(mVolume, mPan));
}

void SoundImpUnix::SetSource(SoundSource* source, int32_t offset) {
  // Passing the source already held only changes the offset; deleting it would leave mSource
  // dangling.
  if (source != mSource) delete mSource;
  mSource = source;
  mOffset = offset;
}

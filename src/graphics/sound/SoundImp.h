// The platform side of a Sound object. The base answers a sound that does
// nothing: volume 100, pan 0.
#pragma once
#include <stdint.h>

class SoundImp {
 public:
  virtual ~SoundImp() {}
  // A new implementation for the same sound (the caller owns it).
  virtual SoundImp* Clone() = 0;
  virtual void Play() = 0;
  virtual void PlayLooping() = 0;
  virtual bool IsPlaying() = 0;
  virtual void Stop() = 0;
  virtual void SetVolume(int32_t volume) {}
  virtual void SetPan(int32_t pan) {}
  virtual int32_t GetVolume() { return 100; }
  virtual int32_t GetPan() { return 0; }
};

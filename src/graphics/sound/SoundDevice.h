// The sound output devices behind the Sound class: an output stream of
// signed 16-bit little-endian samples configured for a channel count and a
// rate, and the mixer's volume word (left level in the low byte, right in
// the next, each 0 to 100).
//
// Two implementations: the OSS devices (/dev/dsp, /dev/mixer), and a test
// device chosen at start-up by the environment variable
// QN_SOUND_TEST_DEVICE, which names a folder: each output opened writes
// its samples to "dspN.raw" there (N counting opens from 1; a FIFO made
// there beforehand is written as well) and adds "N CHANNELS RATE" to
// "devices.txt"; the mixer word lives in memory, starts at 75 on both
// channels, and each write is added to "mixer.txt" as "0xWWWW".
#pragma once
#include <stdint.h>

class SoundOutput {
 public:
  virtual ~SoundOutput() {}
  // Writes every sample (blocking while the device is full); false when
  // the device refused them.
  virtual bool Write(const int16_t* samples, int32_t count) = 0;
};

class SoundDevices {
 public:
  virtual ~SoundDevices() {}
  // A new output configured for the channels and rate, or null when no
  // device opens or one refuses a setting.
  virtual SoundOutput* OpenOutput(int32_t channels, int32_t rate) = 0;
  // The mixer's volume word; false when there is no mixer.
  virtual bool ReadMixer(int32_t* word) = 0;
  virtual bool WriteMixer(int32_t word) = 0;
};

// The devices of this process: the test device when the variable was set
// at start-up, else OSS.
SoundDevices* TheSoundDevices();
// Reads QN_SOUND_TEST_DEVICE; called once at start-up.
void SoundDevicesInitFromEnvironment();
// Test seam: the test device writing into folder (null: OSS).
void SoundDevicesSelect(const char* testFolder);

// Devices shared between the sounds that play at once: sounds of the same
// channel count and rate share one output (counted), a sound of another
// configuration opens an output of its own. Null when none opens.
SoundOutput* SoundOutputAcquire(int32_t channels, int32_t rate);
void SoundOutputRelease(SoundOutput* output);

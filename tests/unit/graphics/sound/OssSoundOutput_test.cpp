// The OSS negotiation against devices that answer other settings than the
// ones asked for, and the conversion of what is written to what they took:
// a device that took another rate once played every sound at its speed.
#include <gtest/gtest.h>
#include <sys/soundcard.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "graphics/sound/OssSoundOutput.h"

namespace {

// A device answering fixed values for the format, channels and rate.
struct FakeDevice {
  int format = AFMT_S16_LE, channels = -1, rate = -1;  // -1: as asked
  unsigned long refused = 0;                          // a request that fails
};
FakeDevice gDevice;

int FakeControl(int, unsigned long request, void* argument) {
  if (request == gDevice.refused) return -1;
  int* value = static_cast<int*>(argument);
  if (request == SNDCTL_DSP_SETFMT) *value = gDevice.format;
  if (request == SNDCTL_DSP_CHANNELS && gDevice.channels != -1) *value = gDevice.channels;
  if (request == SNDCTL_DSP_SPEED && gDevice.rate != -1) *value = gDevice.rate;
  return 0;
}

TEST(OssNegotiation, AnswersWhatTheDeviceTookAndRefusesWhatNothingServes) {
  struct {
    FakeDevice device;
    OssConfiguration wanted;
    bool accepted;
    OssConfiguration took;
  } cases[] = {
      {{}, {2, 44100}, true, {2, 44100}},
      {{AFMT_S16_LE, 2, 48000}, {1, 22050}, true, {2, 48000}},
      {{AFMT_S16_LE, 1, -1}, {2, 8000}, true, {1, 8000}},
      {{AFMT_U8, -1, -1}, {2, 44100}, false, {}},           // 8-bit samples only
      {{AFMT_S16_LE, 0, -1}, {2, 44100}, false, {}},        // no channels
      {{AFMT_S16_LE, -1, 0}, {2, 44100}, false, {}},        // no rate
      {{AFMT_S16_LE, -1, -1, SNDCTL_DSP_SPEED}, {2, 44100}, false, {}},
      {{}, {0, 44100}, false, {}},                          // nothing to play
  };
  for (auto& c : cases) {
    gDevice = c.device;
    OssConfiguration took = {};
    EXPECT_EQ(c.accepted, OssNegotiate(3, FakeControl, c.wanted, &took))
        << c.wanted.channels << " " << c.wanted.rate;
    if (c.accepted) {
      EXPECT_EQ(c.took.channels, took.channels);
      EXPECT_EQ(c.took.rate, took.rate);
    }
  }
}

// What an output writes for the source samples, in buffers of `chunk`
// source frames (the conversion carries its place across writes).
std::vector<int16_t> Played(OssConfiguration source, OssConfiguration device,
                            const std::vector<int16_t>& samples, size_t chunk) {
  int ends[2];
  EXPECT_EQ(0, pipe(ends));
  std::unique_ptr<SoundOutput> output(NewOssOutput(ends[1], source, device));
  size_t step = chunk * (size_t)source.channels;
  for (size_t at = 0; at < samples.size(); at += step)
    EXPECT_TRUE(output->Write(samples.data() + at,
                              (int32_t)std::min(step, samples.size() - at)));
  output.reset();  // closes the writing end
  std::vector<int16_t> out;
  int16_t buffer[4096];
  ssize_t n;
  while ((n = read(ends[0], buffer, sizeof buffer)) > 0) out.insert(out.end(), buffer, buffer + n / 2);
  close(ends[0]);
  return out;
}

TEST(OssOutput, ConvertsToTheDevicesRateAndChannels) {
  // A ramp: interpolation shows in the values, the frame count in the rate.
  std::vector<int16_t> mono;
  for (int i = 0; i < 100; ++i) mono.push_back((int16_t)(i * 100));
  for (size_t chunk : {100u, 7u, 1u}) {
    // Twice the rate, stereo: every source frame and the midpoint after it,
    // on both channels.
    std::vector<int16_t> out = Played({1, 22050}, {2, 44100}, mono, chunk);
    ASSERT_EQ(out.size(), 2u * 198) << chunk;  // the last frame waits for the next
    for (size_t k = 0; k < 198; ++k) {
      EXPECT_EQ(out[2 * k], (int16_t)(k * 50)) << chunk << " " << k;
      EXPECT_EQ(out[2 * k + 1], out[2 * k]);
    }
  }
  // Half the rate, mixed down: every other frame, the channels averaged.
  std::vector<int16_t> stereo;
  for (int i = 0; i < 100; ++i) stereo.insert(stereo.end(), {(int16_t)(i * 100), 1000});
  std::vector<int16_t> out = Played({2, 48000}, {1, 24000}, stereo, 13);
  ASSERT_EQ(out.size(), 50u);
  for (size_t k = 0; k < 50; ++k) EXPECT_EQ(out[k], (int16_t)((k * 200 + 1000) / 2)) << k;
  // The same configuration passes the samples as they are.
  EXPECT_EQ(Played({2, 44100}, {2, 44100}, stereo, 100), stereo);
}

}  // namespace

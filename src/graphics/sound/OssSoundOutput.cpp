/*
 * Sets an OSS descriptor up for 16-bit samples and feeds it. OssNegotiate records what the device
 * took, and an output made by NewOssOutput compares that with the source configuration: equal ones
 * pass straight through, others are resampled and remapped frame by frame. The resampler's
 * position and the last source frame survive between writes, so consecutive buffers join smoothly.
 * Its divisions rely on the positive rates and channel counts that OssNegotiate insists on.
 */
#include "graphics/sound/OssSoundOutput.h"

#include <errno.h>
#include <sys/soundcard.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

// Channel counts a conversion serves; the rates are any positive ones.
constexpr int32_t kMaxChannels = 8;

bool WriteAll(int fd, const int16_t* samples, size_t count) {
  const char* bytes = reinterpret_cast<const char*>(samples);
  size_t left = count * 2;
  while (left > 0) {
    ssize_t n = write(fd, bytes, left);
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes written counts as failure too, since retrying it could loop forever.
    if (n <= 0) return false;
    bytes += n;
    left -= (size_t)n;
  }
  return true;
}

class OssOutput : public SoundOutput {
 public:
  OssOutput(int fd, OssConfiguration source, OssConfiguration device)
      : mFd(fd), mSource(source), mDevice(device), mLast(source.channels, 0) {}
  ~OssOutput() override { close(mFd); }

  bool Write(const int16_t* samples, int32_t count) override {
    if (count <= 0) return true;
    if (mSource.channels == mDevice.channels && mSource.rate == mDevice.rate)
      return WriteAll(mFd, samples, (size_t)count);
    // The division drops trailing samples that do not fill a frame.
    int32_t in = mSource.channels, frames = count / in;
    if (frames == 0) return true;
    std::vector<int16_t> out;
    out.reserve((size_t)((double)frames * mDevice.rate / mSource.rate + 2) * mDevice.channels);
    double step = (double)mSource.rate / mDevice.rate;
    int32_t frame[kMaxChannels];
    // Output frames fall at mPosition, counted in source frames of this
    // buffer; -1 is the previous buffer's last frame.
    for (; mPosition < frames - 1; mPosition += step) {
      // The cast truncates toward zero, so 1 is added first to keep its operand non-negative:
      // position -0.5 gives i = -1 and f = 0.5, halfway between mLast and the first new frame.
      int32_t i = (int32_t)(mPosition + 1) - 1;  // floor, for -1 <= position
      double f = mPosition - i;
      const int16_t* a = i < 0 ? mLast.data() : samples + (size_t)i * in;
      const int16_t* b = samples + (size_t)(i + 1) * in;
      for (int32_t c = 0; c < in; ++c) frame[c] = (int32_t)(a[c] + (b[c] - a[c]) * f);
      AppendFrame(frame, &out);
    }
    // The loop ends at frames - 1 or later, so the rebased position is at least -1. From 24000 to
    // 48000 Hz the step is 0.5: four frames are sampled at 0 to 2.5, the loop stops at 3, and 3 -
    // 4 = -1 points at the frame saved next.
    mPosition -= frames;
    std::copy(samples + (size_t)(frames - 1) * in, samples + (size_t)frames * in, mLast.begin());
    return WriteAll(mFd, out.data(), out.size());
  }

 private:
  // One frame in the device's channels: mixed down to mono, or each device
  // channel taking the source channel of its number (the last one repeated).
  void AppendFrame(const int32_t* frame, std::vector<int16_t>* out) {
    int32_t in = mSource.channels;
    if (mDevice.channels == 1 && in > 1) {
      int32_t sum = 0;
      for (int32_t c = 0; c < in; ++c) sum += frame[c];
      // Averaging keeps the sum of several 16-bit channels within 16 bits.
      out->push_back((int16_t)(sum / in));
      return;
    }
    for (int32_t c = 0; c < mDevice.channels; ++c)
      out->push_back((int16_t)frame[std::min(c, in - 1)]);
  }

  int mFd;
  OssConfiguration mSource, mDevice;
  double mPosition = 0;
  std::vector<int16_t> mLast;
};

bool Control(int fd, OssControl control, unsigned long request, int value, int* answer) {
  int v = value;
  if (control(fd, request, &v) == -1) return false;
  if (answer) *answer = v;
  return true;
}

bool Usable(OssConfiguration c) {
  return c.channels >= 1 && c.channels <= kMaxChannels && c.rate > 0;
}

}  // namespace

bool OssNegotiate(int fd, OssControl control, OssConfiguration wanted, OssConfiguration* device) {
  if (!Usable(wanted)) return false;
  int format = 0, channels = 0, rate = 0;
  // A different sample format fails here, but a different channel count or rate is accepted and
  // left for Write to convert.
  if (!Control(fd, control, SNDCTL_DSP_STEREO, 0, nullptr) ||
      control(fd, SNDCTL_DSP_RESET, nullptr) == -1 ||
      !Control(fd, control, SNDCTL_DSP_SETFMT, AFMT_S16_LE, &format) || format != AFMT_S16_LE ||
      !Control(fd, control, SNDCTL_DSP_CHANNELS, wanted.channels, &channels) ||
      !Control(fd, control, SNDCTL_DSP_SPEED, wanted.rate, &rate) ||
      control(fd, SNDCTL_DSP_SYNC, nullptr) == -1)
    return false;
  *device = {channels, rate};
  return Usable(*device);
}

SoundOutput* NewOssOutput(int fd, OssConfiguration source, OssConfiguration device) {
  return new OssOutput(fd, source, device);
}

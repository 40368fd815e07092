// The OSS devices: /dev/dsp (or /dev/sound/dsp) for samples, /dev/mixer
// for the volume word.
#include <errno.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/soundcard.h>
#include <unistd.h>

#include "graphics/sound/SoundDevicesImp.h"

namespace {

class OssOutput : public SoundOutput {
 public:
  explicit OssOutput(int fd) : mFd(fd) {}
  ~OssOutput() override { close(mFd); }

  bool Write(const int16_t* samples, int32_t count) override {
    const char* bytes = reinterpret_cast<const char*>(samples);
    size_t left = (size_t)count * 2;
    while (left > 0) {
      ssize_t n = write(mFd, bytes, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      bytes += n;
      left -= (size_t)n;
    }
    return true;
  }

 private:
  int mFd;
};

bool Set(int fd, unsigned long request, int value) { return ioctl(fd, request, &value) != -1; }

class OssDevices : public SoundDevices {
 public:
  SoundOutput* OpenOutput(int32_t channels, int32_t rate) override {
    int fd = open("/dev/dsp", O_WRONLY | O_CLOEXEC);
    if (fd < 0) fd = open("/dev/sound/dsp", O_WRONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // A descriptor whose setup failed is closed rather than kept half set.
    if (!Set(fd, SNDCTL_DSP_STEREO, 0) || ioctl(fd, SNDCTL_DSP_RESET, 0) == -1 ||
        !Set(fd, SNDCTL_DSP_SETFMT, AFMT_S16_LE) || !Set(fd, SNDCTL_DSP_CHANNELS, channels) ||
        !Set(fd, SNDCTL_DSP_SPEED, rate) || ioctl(fd, SNDCTL_DSP_SYNC, 0) == -1) {
      close(fd);
      return nullptr;
    }
    return new OssOutput(fd);
  }

  bool ReadMixer(int32_t* word) override {
    if (!OpenMixer()) return false;
    int value = 0;
    if (ioctl(mMixer, SOUND_MIXER_READ_VOLUME, &value) == -1) return false;
    *word = value;
    return true;
  }

  // The mixer is closed after each change, so that other programs' changes
  // are not held up by this one.
  bool WriteMixer(int32_t word) override {
    if (!OpenMixer()) return false;
    int value = word;
    bool written = ioctl(mMixer, SOUND_MIXER_WRITE_VOLUME, &value) != -1;
    close(mMixer);
    mMixer = -1;
    return written;
  }

 private:
  bool OpenMixer() {
    if (mMixer < 0) mMixer = open("/dev/mixer", O_RDWR | O_CLOEXEC);
    return mMixer >= 0;
  }

  int mMixer = -1;
};

}  // namespace

SoundDevices* NewOssSoundDevices() { return new OssDevices; }

// The OSS devices: /dev/dsp (or /dev/sound/dsp) for samples, /dev/mixer
// for the volume word.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/soundcard.h>
#include <unistd.h>

#include "graphics/sound/OssSoundOutput.h"
#include "graphics/sound/SoundDevicesImp.h"

namespace {

int DeviceControl(int fd, unsigned long request, void* argument) {
  return ioctl(fd, request, argument);
}

class OssDevices : public SoundDevices {
 public:
  SoundOutput* OpenOutput(int32_t channels, int32_t rate) override {
    int fd = open("/dev/dsp", O_WRONLY | O_CLOEXEC);
    if (fd < 0) fd = open("/dev/sound/dsp", O_WRONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // A descriptor whose setup failed is closed rather than kept half set.
    OssConfiguration device;
    if (!OssNegotiate(fd, DeviceControl, {channels, rate}, &device)) {
      close(fd);
      return nullptr;
    }
    return NewOssOutput(fd, {channels, rate}, device);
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

// The test device: samples to files (or FIFOs) in a folder, the mixer word
// in memory with every write logged.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <string>

#include "graphics/sound/SoundDevicesImp.h"

namespace {

// Loops because write may take fewer bytes than asked. A call interrupted by a signal is repeated;
// any other error, or a return of zero, ends the loop with false, possibly after part of the data
// went out.
bool WriteAll(int fd, const void* data, size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= (size_t)n;
  }
  return true;
}

// Opens and closes the file for each line, so no log descriptor stays open. When the open fails
// the line is dropped silently.
void AppendLine(const std::string& path, const std::string& line) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  WriteAll(fd, line.data(), line.size());
  close(fd);
}

class TestOutput : public SoundOutput {
 public:
  explicit TestOutput(int fd) : mFd(fd) {}
  ~TestOutput() override { close(mFd); }

  // The samples as S16LE, which is how this (i386) machine holds them.
  bool Write(const int16_t* samples, int32_t count) override {
    return WriteAll(mFd, samples, (size_t)count * 2);
  }

 private:
  int mFd;
};

class TestDevices : public SoundDevices {
 public:
  explicit TestDevices(const char* folder) : mFolder(folder) {}

  SoundOutput* OpenOutput(int32_t channels, int32_t rate) override {
    // Counted before the open, so a failed open still uses up its number: if the first open fails,
    // the next one tries dsp2.raw.
    int number = ++mOpened;
    std::string path = mFolder + "/dsp" + std::to_string(number) + ".raw";
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    AppendLine(mFolder + "/devices.txt", std::to_string(number) + " " +
                                             std::to_string(channels) + " " +
                                             std::to_string(rate) + "\n");
    return new TestOutput(fd);
  }

  bool ReadMixer(int32_t* word) override {
    *word = mMixer;
    return true;
  }

  bool WriteMixer(int32_t word) override {
    mMixer = word;
    char line[16];
    // Logs the low 16 bits, while mMixer keeps the whole word. The text takes 8 bytes with its
    // terminator.
    snprintf(line, sizeof line, "0x%04X\n", (unsigned)word & 0xFFFF);
    AppendLine(mFolder + "/mixer.txt", line);
    return true;
  }

 private:
  std::string mFolder;
  int mOpened = 0;
  // 75 is 0x4B, so a read before any write gives 0x4B4B.
  int32_t mMixer = 75 | 75 << 8;
};

}  // namespace

SoundDevices* NewTestSoundDevices(const char* folder) { return new TestDevices(folder); }

#include "graphics/sound/SoundBackgroundTask.h"

#include <fcntl.h>
#include <math.h>
#include <unistd.h>

#include "graphics/sound/SoundDevice.h"
#include "support/streams/PlantedLinks.h"

namespace {

constexpr int32_t kServeItems = 4096;

// Shared by every task: tasks run one at a time on the main thread.
float gFloatBuffer[kServeItems];
int16_t gShortBuffer[kServeItems];

}  // namespace

SoundBackgroundTask::SoundBackgroundTask(const SndFileFunctions* sndfile,
                                         const std::string& path, int32_t offset,
                                         bool looping)
    : BackgroundTask(1), mSndFile(sndfile), mLooping(looping) {
  if (!sndfile || path.empty()) return;
  // Looked up once without following a link another user planted, and
  // not waiting for the other end of a pipe.
  int fd = OpenWithoutPlantedLinks(path.c_str(), O_RDONLY | O_CLOEXEC);
  mFile = fd >= 0 ? fdopen(fd, "rb") : nullptr;
  if (!mFile) {
    if (fd >= 0) close(fd);
    return;
  }
  if (offset < 0 || fseek(mFile, offset, SEEK_SET) != 0) return;
  SndFileInfo info = {};
  mDecoder = sndfile->open_fd(fileno(mFile), kSndFileRead, &info, 0);
  if (!mDecoder) return;
  mSubtype = info.format & kSndFileSubtypeMask;
  mChannels = info.channels > 0 ? info.channels : 1;
  if (mSubtype == kSndFileSubtypeFloat || mSubtype == kSndFileSubtypeDouble) {
    // The peak of the whole file, once: it does not change while playing.
    double peak = 0.0;
    sndfile->command(mDecoder, kSndFileCalcSignalMax, &peak, sizeof peak);
    mFloatScale = peak < 1e-10 ? 1.0 : 32700.0 / peak;
  }
  mOutput = SoundOutputAcquire(info.channels, info.samplerate);
  mPlaying = mOutput != nullptr;
}

SoundBackgroundTask::~SoundBackgroundTask() {
  if (mOutput) SoundOutputRelease(mOutput);
  if (mDecoder) mSndFile->close(mDecoder);
  if (mFile) fclose(mFile);
}

int32_t SoundBackgroundTask::ReadSamples(int16_t* out, int32_t count) {
  if (mSubtype != kSndFileSubtypeFloat && mSubtype != kSndFileSubtypeDouble)
    return (int32_t)mSndFile->read_short(mDecoder, out, count);
  int32_t n = (int32_t)mSndFile->read_float(mDecoder, gFloatBuffer, count);
  for (int32_t i = 0; i < n; ++i) {
    // Samples beyond the peak (none, unless the file changed) are held to
    // the 16-bit range rather than wrapped.
    double v = trunc(gFloatBuffer[i] * mFloatScale);
    out[i] = (int16_t)(v > 32767.0 ? 32767.0 : v < -32768.0 ? -32768.0 : v);
  }
  return n;
}

void SoundBackgroundTask::Service() {
  if (!mPlaying) return;
  // libsndfile reads whole frames only: a count that is not a multiple of
  // the channel count is refused (and would end a 3- or 6-channel sound at
  // once).
  int32_t items = kServeItems - kServeItems % mChannels;
  int32_t n = items > 0 ? ReadSamples(gShortBuffer, items) : 0;
  if (n > 0) {
    mOutput->Write(gShortBuffer, n);
    return;
  }
  if (mLooping && n == 0 && mSndFile->seek(mDecoder, 0, SEEK_SET) == 0) return;
  Finish();
  if (mDeleteWhenDone) delete this;
}

void SoundBackgroundTask::Finish() {
  mPlaying = false;
  if (mOutput) SoundOutputRelease(mOutput);
  mOutput = nullptr;
  if (mDecoder) mSndFile->close(mDecoder);
  mDecoder = nullptr;
  if (mFile) fclose(mFile);
  mFile = nullptr;
}

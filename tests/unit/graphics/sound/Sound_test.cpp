// Sounds played through the test device: what reaches the device file is
// exactly what libsndfile reads from the file, at the file's own
// configuration; volume and pan reach the mixer word on the 0 ... 100
// scale; and the lifetime of playing sounds.
#include <glib.h>
#include <gtest/gtest.h>
#include <math.h>
#include <sndfile.h>
#include <stdlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/sound/SndFileLibrary.h"
#include "graphics/sound/Sound.h"
#include "graphics/sound/SoundDevice.h"
#include "graphics/sound/SoundImpUnix.h"
#include "graphics/sound/SoundSource.h"
#include "runtime/tasks/BackgroundTask.h"

namespace {

// Writes small sound files, plays them through SoundImpUnix and compares what the test device left
// in a temporary folder with libsndfile's own reading of the same file. Playing advances in tasks
// on the GLib main context, so a test has to run that context between Play and its look at the
// output. The fixture selects the folder before a sound is made and drops the libsndfile binding
// around each test, so one test's failed binding does not reach the next. The mixer arithmetic and
// the case of a machine with no OSS devices are tested outside the fixture.
static_assert(sizeof(SF_INFO) == sizeof(SndFileInfo), "the bound record is libsndfile's");

// A file that cannot be opened reads as an empty string, so a comparison with "" also holds when
// the device never created its file.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Joins the bytes in pairs, low byte first: 0x34 0x12 gives 0x1234. The casts to uint8_t keep a
// low byte of 0x80 or more from spreading its sign over the high byte. An odd last byte is
// dropped.
std::vector<int16_t> Samples(const std::string& path) {
  std::string bytes = ReadAll(path);
  std::vector<int16_t> out(bytes.size() / 2);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = (int16_t)((uint8_t)bytes[2 * i] | (uint8_t)bytes[2 * i + 1] << 8);
  return out;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/qn-sound-XXXXXX";
    ASSERT_TRUE(mkdtemp(name));
    folder = name;
    SoundDevicesSelect(folder.c_str());
    SndFileForgetBinding();
  }
  void TearDown() override {
    SoundDevicesSelect(nullptr);
    SndFileForgetBinding();
    std::string command = "rm -rf '" + folder + "'";
    ASSERT_EQ(system(command.c_str()), 0);
  }

  // A file of frames x channels items of the format, items from value(i).
  std::string Write(const char* name, int rate, int channels, int frames, int format,
                    double (*value)(int)) {
    std::string path = folder + "/" + name;
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_TRUE(f) << sf_strerror(nullptr);
    // The vector holds items, not frames: value(i) is called for each channel of a frame in turn,
    // so in a stereo file items 0 and 1 are the two channels of frame 0.
    std::vector<double> items((size_t)frames * channels);
    for (size_t i = 0; i < items.size(); ++i) items[i] = value((int)i);
    sf_write_double(f, items.data(), (sf_count_t)items.size());
    sf_close(f);
    return path;
  }

  // What sf_read_short reads from the file.
  static std::vector<int16_t> ReadShort(const std::string& path) {
    SF_INFO info = {};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    std::vector<int16_t> items((size_t)info.frames * info.channels);
    sf_read_short(f, items.data(), (sf_count_t)items.size());
    sf_close(f);
    return items;
  }

  static SoundImpUnix* Imp(const std::string& path) {
    SoundImpUnix* imp = new SoundImpUnix;
    imp->SetSource(new SoundPathSource(path), 0);
    return imp;
  }

  // Runs the main context until no sound task is left or playing.
  static void RunUntil(bool (*done)(void*), void* context) {
    // The condition is tested before each iteration, so nothing runs if it already holds. TRUE
    // lets an iteration block until a source is ready; the limit counts iterations, not time, and
    // reaching it is not reported here, so the caller's next checks have to show it.
    for (int i = 0; i < 5000 && !done(context); ++i) g_main_context_iteration(nullptr, TRUE);
  }
  static void RunWhilePlaying(SoundImp* imp) {
    RunUntil([](void* c) { return !static_cast<SoundImp*>(c)->IsPlaying(); }, imp);
  }
  // The count is passed by value and its address handed on as the context, which is valid because
  // RunUntil returns before this call ends.
  static void RunUntilNoTasks(int32_t count) {
    RunUntil([](void* c) { return BackgroundTaskCount() <= *static_cast<int32_t*>(c); },
             &count);
  }

  std::string Devices() { return ReadAll(folder + "/devices.txt"); }
  std::string Mixer() { return ReadAll(folder + "/mixer.txt"); }

  std::string folder;
};

// Gives values from -1000/1024 to 999/1024, inside the -1 to 1 that libsndfile scales to full
// range, so nothing clips. As 37 and 2000 share no factor, the pattern repeats only after 2000
// items, which makes a lost or repeated block show up.
double Ramp(int i) { return ((i * 37) % 2000 - 1000) / 1024.0; }

TEST_F(SoundTest, Pcm16FileReachesTheDeviceAsLibsndfileReadsIt) {
  // More than one serve (4096 items), odd length.
  std::string path = Write("a.wav", 8000, 1, 9001, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Ramp);
  SoundImpUnix* imp = Imp(path);
  imp->Play();
  EXPECT_TRUE(imp->IsPlaying());
  RunWhilePlaying(imp);
  EXPECT_FALSE(imp->IsPlaying());
  EXPECT_EQ(Samples(folder + "/dsp1.raw"), ReadShort(path));
  // A line holds the device's number, which is also the number in its dsp file's name, then the
  // channels and the rate.
  EXPECT_EQ(Devices(), "1 1 8000\n");
  delete imp;
}

TEST_F(SoundTest, ASoundInsideAnotherFilePlaysFromItsOffset) {
  // As a resource plays from the executable when no temporary copy can be
  // made.
  std::string path = Write("a.wav", 8000, 1, 3000, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Ramp);
  std::string sound = ReadAll(path);
  std::string outer = folder + "/outer.bin";
  // The sound sits between 1001 bytes of padding and 8 bytes of other text, so the later
  // comparison fails if playing starts at the wrong place or runs on past the sound's data.
  std::ofstream(outer, std::ios::binary) << std::string(1001, 'x') << sound << "trailing";
  SoundImpUnix* imp = new SoundImpUnix;
  imp->SetSource(new SoundPathSource(outer), 1001);
  imp->Play();
  RunWhilePlaying(imp);
  EXPECT_EQ(Samples(folder + "/dsp1.raw"), ReadShort(path));
  delete imp;
}

TEST_F(SoundTest, SoundsOfOtherRatesPlayTogetherOnDevicesOfTheirOwn) {
  std::string a = Write("a.wav", 8000, 1, 5000, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Ramp);
  std::string b = Write("b.wav", 22050, 2, 6000, SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                        [](int i) { return (i % 300) / 400.0; });
  std::string c = Write("c.wav", 8000, 1, 100, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Ramp);
  SoundImpUnix* first = Imp(a);
  SoundImpUnix* second = Imp(b);
  SoundImpUnix* third = Imp(c);
  first->Play();
  second->Play();
  third->Play();  // the configuration of the first: shares its device
  EXPECT_TRUE(first->IsPlaying() && second->IsPlaying() && third->IsPlaying());
  RunWhilePlaying(first);
  RunWhilePlaying(second);
  EXPECT_EQ(Devices(), "1 1 8000\n2 2 22050\n");
  EXPECT_EQ(Samples(folder + "/dsp2.raw"), ReadShort(b));
  // The two sounds' samples are added to the file one after the other, not mixed: 5000 + 100 =
  // 5100 items. Only the count is compared, since the order depends on how the two take turns.
  EXPECT_EQ(Samples(folder + "/dsp1.raw").size(), ReadShort(a).size() + ReadShort(c).size());
  delete first;
  delete second;
  delete third;
}

TEST_F(SoundTest, FloatFilesAreScaledToTheirPeak) {
  // Peak 0.5: every item is scaled by 32700 / 0.5.
  std::string path = Write("f.wav", 11025, 1, 5000, SF_FORMAT_WAV | SF_FORMAT_FLOAT,
                           [](int i) { return ((i % 101) - 50) / 100.0; });
  SoundImpUnix* imp = Imp(path);
  imp->Play();
  RunWhilePlaying(imp);
  std::vector<int16_t> got = Samples(folder + "/dsp1.raw");
  ASSERT_EQ(got.size(), 5000u);
  for (int i = 0; i < 5000; ++i) {
    float item = (float)(((i % 101) - 50) / 100.0);
    // The factor is 65400 and the product is cut, not rounded. Item 51 is 0.01, which as a float
    // is slightly less, so it gives 653.99998 and then 653; computing it from the double would
    // give 654, hence the cast to float above.
    ASSERT_EQ(got[i], (int16_t)trunc(item * (32700.0 / 0.5))) << i;
  }
  delete imp;

  // A silent float file plays as silence (scale 1).
  SoundImpUnix* silent = Imp(Write("z.wav", 11025, 1, 300, SF_FORMAT_WAV | SF_FORMAT_FLOAT,
                                   [](int) { return 0.0; }));
  silent->Play();
  RunWhilePlaying(silent);
  // A peak of 0 cannot serve as the divisor. The output is in dsp2.raw because a device opened
  // after the first has closed still takes the next number.
  EXPECT_EQ(Samples(folder + "/dsp2.raw"), std::vector<int16_t>(300, 0));
  delete silent;
}

TEST_F(SoundTest, ThreeChannelFilesPlayWhole) {
  std::string path = Write("t.wav", 8000, 3, 3000, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Ramp);
  SoundImpUnix* imp = Imp(path);
  imp->Play();
  RunWhilePlaying(imp);
  // The file has 9000 items, more than one serve, and 4096 is not a multiple of 3 (1365 frames
  // leave one item over). Equality shows that no item is lost or repeated where two serves meet.
  EXPECT_EQ(Samples(folder + "/dsp1.raw"), ReadShort(path));
  delete imp;
}

TEST_F(SoundTest, PlayRestartsStopEndsAndLoopingRepeats) {
  std::string path = Write("a.wav", 8000, 1, 9000, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Ramp);
  std::vector<int16_t> whole = ReadShort(path);
  SoundImpUnix* imp = Imp(path);
  imp->Play();
  // One iteration lets the first playing write at most a part of its 9000 items, which the shorter
  // dsp1.raw confirms below.
  g_main_context_iteration(nullptr, TRUE);
  imp->Play();  // from the beginning, on a device opened again
  RunWhilePlaying(imp);
  EXPECT_EQ(Samples(folder + "/dsp2.raw"), whole);
  EXPECT_LT(Samples(folder + "/dsp1.raw").size(), whole.size());

  imp->PlayLooping();
  // The size is in bytes: 45000 bytes are 22500 samples, two and a half rounds of 9000, so the
  // second round is complete when the loop is stopped.
  RunUntil([](void* f) {
    return ReadAll(*static_cast<std::string*>(f) + "/dsp3.raw").size() > 5 * 9000;
  }, &folder);
  EXPECT_TRUE(imp->IsPlaying());
  imp->Stop();
  EXPECT_FALSE(imp->IsPlaying());
  std::vector<int16_t> looped = Samples(folder + "/dsp3.raw");
  ASSERT_GT(looped.size(), 2 * whole.size());
  // Compares the second round, samples 9000 to 17999. The assertion on the length has to come
  // first, or this could read past the end of the vector.
  EXPECT_TRUE(std::equal(whole.begin(), whole.end(), looped.begin() + (ptrdiff_t)whole.size()));
  size_t after = looped.size();
  // FALSE keeps this from blocking when no source is ready. A task that outlived Stop would get
  // its chance to write here and change the file's size.
  g_main_context_iteration(nullptr, FALSE);
  EXPECT_EQ(Samples(folder + "/dsp3.raw").size(), after);
  delete imp;
}

TEST_F(SoundTest, AReleasedOneShotSoundPlaysToItsEnd) {
  int32_t tasks = BackgroundTaskCount();
  std::string path = Write("a.wav", 8000, 1, 20000, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Ramp);
  SoundImpUnix* imp = Imp(path);
  imp->Play();
  // With 20000 items several serves are still to come, so the sound is deleted in the middle of
  // playing. The one task beyond the starting count carries it to the end without the object.
  delete imp;
  EXPECT_EQ(BackgroundTaskCount(), tasks + 1);
  RunUntilNoTasks(tasks);
  EXPECT_EQ(BackgroundTaskCount(), tasks);
  EXPECT_EQ(Samples(folder + "/dsp1.raw"), ReadShort(path));
}

TEST_F(SoundTest, UnplayableSourcesLeaveTheSoundIdle) {
  write(open((folder + "/junk.wav").c_str(), O_WRONLY | O_CREAT, 0644), "RIFFjunk", 8);
  const char* paths[] = {"", "/nonexistent/a.wav", "junk.wav"};
  for (const char* p : paths) {
    SoundImpUnix* imp = new SoundImpUnix;
    // The empty path stands for a sound that never gets a source; a path starting with a slash is
    // used as it is, and others are looked up in the test's folder.
    if (*p) imp->SetSource(new SoundPathSource(*p == '/' ? p : folder + "/" + p), 0);
    imp->Play();
    EXPECT_FALSE(imp->IsPlaying()) << p;
    delete imp;
  }
  EXPECT_EQ(Devices(), "");
}

TEST_F(SoundTest, WithoutLibsndfileEveryMemberStillWorks) {
  const char* none[] = {"libqn-no-such-sndfile.so", nullptr};
  ASSERT_EQ(SndFileBindFrom(none), nullptr);
  // Writing still works here because the test calls libsndfile directly and not through the
  // binding that has just failed.
  std::string path = Write("a.wav", 8000, 1, 100, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Ramp);
  SoundImpUnix* imp = Imp(path);
  imp->Play();
  EXPECT_FALSE(imp->IsPlaying());
  imp->PlayLooping();
  EXPECT_FALSE(imp->IsPlaying());
  imp->Stop();
  imp->SetVolume(40);
  EXPECT_EQ(imp->GetVolume(), 40);
  SoundImp* copy = imp->Clone();
  EXPECT_EQ(copy->GetVolume(), 40);
  delete copy;
  delete imp;
  EXPECT_EQ(Devices(), "");
}

// The high byte falls as pan goes below 0 and the low byte as it goes above, each by that
// percentage of the volume. Volume 80 at pan 50 gives 80 and 40, 0x5028; at pan -25 it gives 60
// and 80, 0x3C50. Reading back takes the louder channel, so 0x3050 is 80, and limits it to 100.
TEST(SoundMixer, LevelsAreZeroToHundredOnEachChannel) {
  struct {
    int32_t volume, pan, word;
  } cases[] = {
      {100, 0, 0x6464}, {50, 0, 0x3232},   {0, 0, 0},         {80, 100, 0x5000},
      {80, -100, 0x0050}, {80, 50, 0x5028}, {80, -25, 0x3C50}, {100, 1, 0x6463},
  };
  for (auto c : cases)
    EXPECT_EQ(SoundMixerWordForPan(c.volume, c.pan), c.word) << c.volume << " " << c.pan;
  EXPECT_EQ(SoundMixerWordForVolume(73), 0x4949);
  EXPECT_EQ(SoundVolumeFromMixerWord(0x3050), 80);
  EXPECT_EQ(SoundVolumeFromMixerWord(0x6464), 100);
  EXPECT_EQ(SoundVolumeFromMixerWord(0xFFFF), 100);  // a device beyond the scale
}

TEST_F(SoundTest, VolumeAndPanReachTheMixer) {
  SoundImpUnix imp;
  EXPECT_EQ(imp.GetVolume(), 75);  // the test mixer's start
  EXPECT_EQ(imp.GetPan(), 0);
  imp.SetVolume(150);
  EXPECT_EQ(imp.GetVolume(), 100);
  imp.SetVolume(-5);
  EXPECT_EQ(imp.GetVolume(), 0);
  imp.SetVolume(60);
  imp.SetPan(-300);
  EXPECT_EQ(imp.GetPan(), -100);
  imp.SetPan(50);
  // Each of the five setter calls writes one word and the getters write none. Volume and pan are
  // limited before the word is made: 150 becomes 100, and pan -300 becomes -100, which silences
  // the high byte. The last word holds 60 and 30, and its louder half is the volume the next
  // object reads.
  EXPECT_EQ(Mixer(), "0x6464\n0x0000\n0x3C3C\n0x003C\n0x3C1E\n");
  SoundImpUnix later;  // reads the mixer's last word back
  EXPECT_EQ(later.GetVolume(), 60);
}

}  // namespace

namespace {

// Where no OSS device exists (as on build machines), a sound plays nothing
// and its volume starts at 100.
TEST(SoundOss, WithoutTheDevicesNothingPlaysAndTheVolumeStartsAt100) {
  // Either device node is enough to skip, as the expectations below hold only where both are
  // absent.
  if (access("/dev/dsp", F_OK) == 0 || access("/dev/mixer", F_OK) == 0)
    GTEST_SKIP() << "this machine has OSS devices";
  // Null selects no test folder, so the sound made next looks for the machine's own devices.
  SoundDevicesSelect(nullptr);
  SoundImpUnix imp;
  EXPECT_EQ(imp.GetVolume(), 100);
  imp.SetSource(new SoundPathSource("/proc/self/exe"), 0);
  imp.Play();
  EXPECT_FALSE(imp.IsPlaying());
  // The pan is kept by the object, so it reads back even with no mixer to take it.
  imp.SetPan(-20);
  EXPECT_EQ(imp.GetPan(), -20);
}

}  // namespace

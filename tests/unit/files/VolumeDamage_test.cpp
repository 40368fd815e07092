// Damaged volume files fail cleanly: each case damages the sample volume
// in one way and says what opening and using it must give. Nothing may
// read outside the host file or loop, and what is still sound stays
// usable.
#include <gtest/gtest.h>

#include <functional>

#include "FailureCapture.h"
#include "VolumeSamples.h"

namespace {

// Items of the sample volume, by idnum.
enum : uint32_t { kRoot = 2, kDocs = 3, kSub = 4, kB = 5, kA = 6 };

// One way to spoil the sample, edited in place in its bytes. A null expected means the summary is
// not compared: the case then only has to get through the walk and, if the volume opened, open
// again.
struct Damage {
  const char* what;
  std::function<void(std::string*)> damage;
  // What the walk of ExerciseVolume saw ("invalid" when it did not open).
  const char* expected;
};

// The map's layout is counted from this tag: its length lies 4 bytes before, the entry count 4
// after, and 12-byte entries start 8 after.
size_t MapAt(const std::string& bytes) { return bytes.find("BMap"); }

TEST(VolumeDamage, EachDamagedVolumeFailsCleanly) {
  // The walk's summary of the undamaged sample, depth first, with "/ " after a folder and a space
  // after anything else. A child whose details are lost leaves an empty name, so " a " means docs
  // was listed but not readable. The cases keep pointers into this string, so it has to outlive
  // them.
  const std::string kWhole = "docs/ sub/ b a ";
  Damage cases[] = {
      {"nothing", [](std::string*) {}, "docs/ sub/ b a "},
      {"truncated in the host header", [](std::string* v) { v->resize(6); }, "invalid"},
      {"truncated in the metadata block", [](std::string* v) { v->resize(40); }, "invalid"},
      {"truncated inside the last block", [](std::string* v) { v->resize(v->size() - 100); },
       nullptr},
      {"zero length of a file's first block",
       [](std::string* v) { PutDouble(v, BlockOf(*v, kA) + 12, 0); }, "docs/ sub/ b  "},
      {"huge length of a file's second block",
       [](std::string* v) { PutDouble(v, BlockOf(*v, kA, 1) + 12, 1e300); }, kWhole.c_str()},
      {"NaN length of a folder's block",
       [](std::string* v) { PutDouble(v, BlockOf(*v, kDocs) + 12, 0.0 / 0.0); }, " a "},
      {"a length past the end of the host file",
       [](std::string* v) { PutDouble(v, BlockOf(*v, kB) + 12, (double)v->size()); },
       "docs/ sub/  a "},
      {"metadata block of 36 bytes", [](std::string* v) { PutDouble(v, 8 + 12, 36); }, "invalid"},
      {"map count past its length",
       [](std::string* v) { PutLong(v, MapAt(*v) + 4, 0x7FFFFFFF); }, kWhole.c_str()},
      {"map length past the host file",
       [](std::string* v) { PutLong(v, MapAt(*v) - 4, 0xFFFFFFF0u); }, kWhole.c_str()},
      {"a file's block chained to itself",
       [](std::string* v) {
         size_t at = BlockOf(*v, kA);
         // Offset 20 of a block header holds the position of the next block. Pointing it at the
         // block itself makes a chain that never ends unless the reader checks it.
         PutDouble(v, at + 20, (double)at);
       },
       kWhole.c_str()},
      {"an empty block chained to itself",
       [](std::string* v) {
         size_t at = BlockOf(*v, kA, 2);
         // A 32-byte block with no data, then a free remainder.
         PutDouble(v, at + 12, 32);
         // The 28-byte header and the 4-byte end mark "BlkE" fill all 32 bytes, so each step along
         // this chain yields no data and reading makes no progress.
         PutDouble(v, at + 20, (double)at);
         (*v)[at + 28] = 'B', (*v)[at + 29] = 'l', (*v)[at + 30] = 'k', (*v)[at + 31] = 'E';
       },
       kWhole.c_str()},
      {"a chain into the middle of a block",
       [](std::string* v) { PutDouble(v, BlockOf(*v, kA) + 20, (double)BlockOf(*v, kA) + 100); },
       kWhole.c_str()},
      {"a folder listing itself",
       [](std::string* v) { PutLong(v, BlockOf(*v, kDocs) + 28 + 260, kDocs); }, "docs/ b a "},
      {"two folders each the other's parent",
       [](std::string* v) {
         PutLong(v, BlockOf(*v, kDocs) + 28 + 12, kSub);
         PutLong(v, BlockOf(*v, kSub) + 28 + 260 - 4, 1);  // sub lists docs
         PutLong(v, BlockOf(*v, kSub) + 28 + 260, kDocs);
         // The list is now one count and one idnum, 4 + 4 = 8 bytes. With sub listing docs and
         // docs listing sub, only the walk's record of seen idnums stops the recursion.
         PutDouble(v, BlockOf(*v, kSub) + 28, 8);
       },
       kWhole.c_str()},
      {"a folder's count past its size",
       [](std::string* v) { PutLong(v, BlockOf(*v, kDocs) + 28 + 256, 1000); }, "docs/ a "},
      {"a child naming the metadata file",
       [](std::string* v) { PutLong(v, BlockOf(*v, kRoot) + 28 + 260, 1); }, " a "},
      {"the idnum counter worn out", [](std::string* v) { PutLong(v, 36, 0); }, kWhole.c_str()},
      {"the root's block given to nobody",
       [](std::string* v) { PutLong(v, BlockOf(*v, kRoot) + 4, 0); }, ""},
  };
  std::string sample = SampleVolume();
  for (const Damage& k : cases) {
    // Each case damages a fresh copy, so no damage carries over to the next one.
    std::string bytes = sample;
    k.damage(&bytes);
    std::unique_ptr<FileHandle> stream = StreamOf(bytes);
    FailureCapture capture;
    std::string seen = ExerciseVolume(stream.get());
    if (k.expected) {
      EXPECT_EQ(k.expected, seen) << k.what;
    }
    // Whatever survived opens again.
    if (seen != "invalid") {
      // The stream now also holds what ExerciseVolume changed, and its volume was closed on
      // return, so this opens the result of working on a damaged volume.
      stream->SetPosition(0);
      std::unique_ptr<VHFSVolume> again = VHFSVolume::Open(stream.get(), false);
      EXPECT_TRUE(again->IsValid()) << k.what;
    }
  }
}

TEST(VolumeDamage, AFreeEntryOverALiveBlockIsNotReused) {
  std::string bytes = SampleVolume();
  // The map calls the second block of "a" free; its header still says "a".
  size_t block = BlockOf(bytes, kA, 1);
  size_t map = MapAt(bytes);
  uint32_t count = LongAt(bytes, map + 4);
  for (uint32_t i = 0; i < count; ++i) {
    size_t entry = map + 8 + 12 * i;
    // Zeroing the entry's second and third fields marks the block free in the map, while the
    // block's own header keeps its idnum and sequence.
    if (LongAt(bytes, entry) == block) PutLong(&bytes, entry + 4, 0), PutLong(&bytes, entry + 8, 0);
  }
  std::unique_ptr<FileHandle> stream = StreamOf(bytes);
  std::unique_ptr<VHFSVolume> volume = VHFSVolume::Open(stream.get(), false);
  VHFSRef root = volume->RootRef();
  // Each new file needs a block. Were the false free entry believed, one of these writes would
  // land in the middle of "a" and change its 3000 bytes.
  for (int i = 0; i < 3; ++i) {
    VHFSRef item = volume->CreateItem(root, ("n" + std::to_string(i)).c_str(), 0x3F3F3F3F);
    ASSERT_TRUE(WriteItem(*volume, item, SampleData(100)));
  }
  EXPECT_TRUE(SampleData(3000) == ReadItem(*volume, ChildNamed(*volume, root, "a")));
}

}  // namespace

/*
 * Checks that resource rows are found by type and id, and that cursor, database, sound and version
 * bytes are refused when they are too short. Most tests fill a ResourceManagerElf by hand and then
 * call a getter, which decodes the row and passes the result to a maker hook. The hooks outlive a
 * test, so each test that installs one sets it back to nullptr; the test of nil answers relies on
 * no maker being set.
 */
#include "runtime/resources/ResourceManager.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DisplayCheck.h"
#include "objects/ObjectTestSupport.h"
#include "runtime/loop/ShutdownTask.h"
#include "runtime/resources/ResourceManagerCursor.h"
#include "runtime/resources/ResourceManagerSound.h"
#include "runtime/image/ResourceManagerVersion.h"

namespace {

typedef std::vector<uint8_t> Bytes;

// A stand-in object that the makers hand back.
RuntimeObject gMade;
// At namespace scope because the maker lambda that fills it captures nothing.
std::vector<std::string> gMakerCalls;

TEST(ResourceManager, TheFirstRowOfATypeAndIdWins) {
  ResourceManagerElf manager;
  static const uint8_t first[] = "first", second[] = "second", other[] = "other";
  manager.Add(kResourceText, 5, first, 5, 100);
  manager.Add(kResourceText, 5, second, 6, 200);
  manager.Add(kResourceText, 6, other, 5, 300);
  EXPECT_EQ(manager.GetCount(), 3);
  ResourceRow row = manager.Find(kResourceText, 5);
  EXPECT_EQ(row.data, first);
  EXPECT_EQ(row.fileOffset, 100u);
  EXPECT_EQ(manager.Find(kResourceText, 6).data, other);
  ResourceRow none = manager.Find(kResourceSound, 5);
  EXPECT_EQ(none.data, nullptr);
  EXPECT_EQ(none.size, 0u);
  // GetIndexed counts rows in the order they were added, so the duplicate that Find passes over is
  // still reachable at index 1.
  EXPECT_EQ(manager.GetIndexed(1).data, second);
}

TEST(ResourceManager, BitmapsAreTypedWithTheTrailingBlank) {
  // The codes are four characters with the first in the highest byte: 'B', 'M', 'P' and a blank
  // are 42 4D 50 20.
  EXPECT_EQ(kResourceBitmap, 0x424D5020u);
  EXPECT_EQ(kResourceSound, 0x57415645u);
  ResourceManagerElf manager;
  static const uint8_t bytes[] = "BM";
  manager.Add(0x424D5000u, 1, bytes, 2, 0);  // 'BMP' and a zero byte
  EXPECT_EQ(manager.Find(kResourceBitmap, 1).data, nullptr);
}

TEST(ResourceManager, AnIndexOutOfRangeIsReported) {
  FailureCapture failures;
  ResourceManagerElf manager;
  // Both calls report a failure and still return an empty row; -1 is reported under the same
  // condition text as 0.
  EXPECT_EQ(manager.GetIndexed(0).data, nullptr);
  EXPECT_EQ(manager.GetIndexed(-1).data, nullptr);
  EXPECT_EQ(failures.conditions(),
            (std::vector<std::string>{"index < GetCount()", "index < GetCount()"}));
}

TEST(ResourceManager, TextGetsExactlyTheResourcesBytes) {
  ResourceManagerElf manager;
  // The zero byte in the middle shows that the length comes from the row's size, not from a
  // terminator.
  static const uint8_t text[] = {'a', 0, 0xE9, '\n', 'z', 'X'};
  manager.Add(kResourceText, 128, text, 5, 0);  // the sixth byte is not the resource's
  string got = manager.GetTextFile(128);
  ASSERT_EQ(got.Length(), 5);
  EXPECT_EQ(Bytes(got.CString(), got.CString() + 5), Bytes(text, text + 5));
  EXPECT_EQ(got.Encoding(), GetSystemEncoding());
  EXPECT_TRUE(manager.GetTextFile(129).IsEmpty());
}

TEST(ResourceManager, GettersWithoutTheirValueClassAnswerNil) {
  ResourceManagerElf manager;
  // 80 bytes are more than the 68 a cursor needs, so its nil comes from the missing maker and not
  // from a short row.
  static const uint8_t bytes[80] = {};
  for (uint32_t type : {kResourceBitmap, kResourceCursor, kResourceSound, kResourceDatabase})
    manager.Add(type, 1, bytes, sizeof bytes, 14);
  EXPECT_EQ(manager.GetBitmap(1), nullptr);
  EXPECT_EQ(manager.GetCursor(1), nullptr);
  EXPECT_EQ(manager.GetSound(1), nullptr);
  EXPECT_EQ(manager.GetDatabase(1), nullptr);
  EXPECT_EQ(manager.GetNothing(1), nullptr);
}

TEST(CursorResource, BitsAreMirroredForGdkAndTheHotSpotIsVerticalFirst) {
  // The layout is 32 bytes of image and 32 of mask, two bytes a row, then the vertical and
  // horizontal hot spot as big-endian 16-bit numbers.
  Bytes data(68, 0);
  data[0] = 0x80;   // leftmost pixel of the first row
  data[1] = 0x01;   // rightmost pixel of the first row
  data[2] = 0xF0;
  data[32] = 0xC3;
  data[33] = 0x12;
  data[64] = 0x00, data[65] = 0x03, data[66] = 0x00, data[67] = 0x05;
  CursorBits bits;
  ASSERT_TRUE(DecodeCursorResource(data.data(), 68, &bits));
  // Bits are reversed within each byte while the bytes keep their places: 0xF0 becomes 0x0F, and
  // 0x12 (00010010) becomes 0x48 (01001000). 0xC3 reads the same both ways.
  EXPECT_EQ(bits.image[0], 0x01);
  EXPECT_EQ(bits.image[1], 0x80);
  EXPECT_EQ(bits.image[2], 0x0F);
  EXPECT_EQ(bits.mask[0], 0xC3);
  EXPECT_EQ(bits.mask[1], 0x48);
  EXPECT_EQ(bits.hotX, 5);
  EXPECT_EQ(bits.hotY, 3);
}

TEST(CursorResource, AShortResourceGivesNilWithoutBeingRead) {
  gMakerCalls.clear();
  // With a maker installed, nil can only come from the size check.
  SetCursorResourceMaker([](void*, uint16_t) -> RuntimeObject* {
    gMakerCalls.push_back("cursor");
    return &gMade;
  });
  ResourceManagerElf manager;
  // Only 67 bytes are the resource's; a read of the 68th would be past it.
  Bytes data(67, 0xFF);
  manager.Add(kResourceCursor, 2, data.data(), 67, 0);
  CursorBits bits;
  EXPECT_FALSE(DecodeCursorResource(data.data(), 67, &bits));
  EXPECT_EQ(manager.GetCursor(2), nullptr);
  EXPECT_TRUE(gMakerCalls.empty());
  SetCursorResourceMaker(nullptr);
}

// Needs a display: run the binary under xvfb-run to exercise it.
TEST(CursorResource, AHotSpotOutsideTheCursorIsKeptInside) {
  REQUIRE_DISPLAY();
  CursorBits bits = {};
  // The X server ends the program for a hot spot outside the 16 x 16 pixels.
  for (int16_t spot : {(int16_t)-3, (int16_t)16, (int16_t)300}) {
    bits.hotX = spot;
    bits.hotY = spot;
    GdkCursor* cursor = static_cast<GdkCursor*>(MakeGdkCursor(bits));
    ASSERT_NE(cursor, nullptr);
    // Waits until the server has handled the request, so a refused hot spot would show in this
    // round.
    gdk_flush();
    gdk_cursor_unref(cursor);
  }
}

TEST(DatabaseResource, TheEngineNameAndContentsMustLieInsideTheResource) {
  static std::string engine;
  static Bytes contents;
  SetDatabaseResourceMaker([](const string& name, const uint8_t* bytes, uint32_t length) {
    engine = name.CString();
    contents.assign(bytes, bytes + length);
    return &gMade;
  });
  // Each part is a little-endian 32-bit length followed by its bytes, 4 + 6 + 4 + 3 = 17 in all.
  // The name fills offsets 4 to 9 and the second length 10 to 13, so a size of 8 cuts the name and
  // 12 cuts that length.
  Bytes good = {6, 0, 0, 0, 'd', 'e', 'z', 'e', 'v', 'a', 3, 0, 0, 0, 'x', 'y', 'z'};
  struct Case {
    const char* what;
    uint32_t size;
    bool made;
  } cases[] = {
      {"whole", (uint32_t)good.size(), true},
      {"contents cut short", (uint32_t)good.size() - 1, false},
      {"no contents length", 12, false},
      {"name cut short", 8, false},
      {"no name length", 3, false},
  };
  for (const Case& c : cases) {
    ResourceManagerElf manager;
    manager.Add(kResourceDatabase, 1, good.data(), c.size, 0);
    engine.clear();
    EXPECT_EQ(manager.GetDatabase(1) == &gMade, c.made) << c.what;
    if (c.made) {
      EXPECT_EQ(engine, "dezeva");
      EXPECT_EQ(contents, (Bytes{'x', 'y', 'z'}));
    }
  }
  SetDatabaseResourceMaker(nullptr);
}

Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SoundResource, PlaysFromAPrivateTemporaryFileThatGoesAtShutdown) {
  InstallShutdownWorkRegistrar();  // as start-up does
  static std::vector<std::string> paths;
  static std::vector<uint32_t> offsets;
  paths.clear();
  SetSoundResourceMaker([](const char* path, uint32_t offset) {
    paths.push_back(path);
    offsets.push_back(offset);
    return &gMade;
  });
  ResourceManagerElf manager;
  Bytes wave = {'R', 'I', 'F', 'F', 0, 1, 2, 0xFF};
  manager.Add(kResourceSound, 7, wave.data(), (uint32_t)wave.size(), 1234);
  ASSERT_EQ(manager.GetSound(7), &gMade);
  ASSERT_EQ(manager.GetSound(7), &gMade);
  ASSERT_EQ(paths.size(), 2u);
  // Each call writes a file of its own, even for the same id.
  EXPECT_NE(paths[0], paths[1]);
  // The row's file offset of 1234 is not passed on: the temporary file starts with the resource
  // itself, so the maker gets 0.
  EXPECT_EQ(offsets, (std::vector<uint32_t>{0, 0}));
  for (const std::string& path : paths) {
    EXPECT_NE(path.find("/WAVE"), std::string::npos) << path;
    struct stat info;
    // lstat does not follow links, so a symbolic link at the path would fail the check for a
    // regular file.
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u) << path;
    EXPECT_EQ(ReadAll(path), wave);
  }
  RunShutdownTasks();
  for (const std::string& path : paths) EXPECT_NE(access(path.c_str(), F_OK), 0) << path;
  // A sound after the shutdown gets a new task of its own.
  std::string late = WriteResourceToTemporaryFile(wave.data(), 1);
  EXPECT_FALSE(late.empty());
  RunShutdownTasks();
  EXPECT_NE(access(late.c_str(), F_OK), 0);
  SetSoundResourceMaker(nullptr);
}

// Builds a record of six little-endian 32-bit integers, then three strings, each after a one-byte
// length, so a string may hold at most 255 bytes here. The last integer, 0xFFFFFFFE, is -2 when
// read as signed.
Bytes VersionBytes(const std::string& shortV, const std::string& longV, const std::string& info) {
  Bytes b;
  for (uint32_t v : {1u, 2u, 3u, 4u, 5u, 0xFFFFFFFEu})
    for (int i = 0; i < 4; ++i) b.push_back((uint8_t)(v >> (8 * i)));
  for (const std::string* s : {&shortV, &longV, &info}) {
    b.push_back((uint8_t)s->size());
    b.insert(b.end(), s->begin(), s->end());
  }
  return b;
}

TEST(VersionRecord, NonReleaseIsStoredBeforeTheStageCode) {
  Bytes b = VersionBytes("1.2.3", "Version 1.2.3 \xC3\xA9", "");
  VersionRecord v;
  ASSERT_TRUE(ParseVersionRecord(b.data(), (uint32_t)b.size(), &v));
  EXPECT_EQ(v.major, 1);
  EXPECT_EQ(v.minor, 2);
  EXPECT_EQ(v.bug, 3);
  EXPECT_EQ(v.nonRelease, 4);
  EXPECT_EQ(v.stageCode, 5);
  EXPECT_EQ(v.regionCode, -2);
  EXPECT_STREQ(v.shortVersion.CString(), "1.2.3");
  EXPECT_STREQ(v.longVersion.CString(), "Version 1.2.3 \xC3\xA9");
  EXPECT_EQ(v.longVersion.Encoding(), (uint32_t)kEncodingUTF8);
  EXPECT_TRUE(v.packageInfo.IsEmpty());
}

TEST(VersionRecord, ARecordCutShortAnywhereIsNoRecord) {
  Bytes b = VersionBytes("ab", "cd", "ef");
  VersionRecord v;
  // The full record is 24 + 3 * 3 = 33 bytes, so sizes 0 to 32 are tried, and each leaves some
  // part missing.
  for (uint32_t size = 0; size < b.size(); ++size)
    EXPECT_FALSE(ParseVersionRecord(b.data(), size, &v)) << size;
}

TEST(VersionRecord, WithoutOneTheApplicationReadsMinusOneAndEmpty) {
  // The unit tests load no image, so the process has no version record.
  ASSERT_EQ(ResourceManagerGetVersion(), nullptr);
  for (int32_t index : {0, 3, 5, 6, -1}) EXPECT_EQ(ApplicationVersionInteger(index), -1);
  EXPECT_TRUE(ApplicationVersionString(0).IsEmpty());
}

}  // namespace

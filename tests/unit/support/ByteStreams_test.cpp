// Byte formats of the streams: variable-length integers, scrambling, typed
// values, strings with a byte count, and lines across buffer refills.
#include <gtest/gtest.h>
#include <malloc.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "FailureCapture.h"
#include "support/streams/FileStreams.h"
#include "support/streams/FileTypeList.h"
#include "support/streams/MemoryMechanisms.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the bytes written so far, or gives none while no block exists. It goes by length and not
// by allocated, because the block is larger than its contents.
Bytes Contents(FileHandle& f) {
  const uint8_t* data = f.handle ? (const uint8_t*)*f.handle : nullptr;
  return data ? Bytes(data, data + f.length) : Bytes();
}

// The first byte holds the low six bits, the sign in 0x40 and a continuation mark in 0x80; later
// bytes hold seven bits each, lowest first. For 300 the low six bits are 44, which with the mark
// is 0xAC, and 300 >> 6 leaves 0x04. INT32_MIN goes out without the sign bit, as the magnitude
// 2^31, and reads back as itself.
TEST(VarInt, EncodesTheTableAndReadsItBack) {
  struct Case {
    int32_t value;
    Bytes bytes;
  } cases[] = {
      {0, {0x00}},
      {63, {0x3F}},
      {64, {0x80, 0x01}},
      {-1, {0x41}},
      {-64, {0xC0, 0x01}},
      {300, {0xAC, 0x04}},
      {2147483647, {0xBF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {INT32_MIN, {0x80, 0x80, 0x80, 0x80, 0x10}},
      {-2147483647, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
  };
  for (const Case& c : cases) {
    FileHandle f;
    ASSERT_TRUE(RandomAccessMechanismWriteVarInt(&f, c.value));
    EXPECT_EQ(Contents(f), c.bytes) << c.value;
    f.SetPosition(0);
    // A value that is not in the table, so a read that succeeds without storing anything is
    // noticed.
    int32_t back = 12345;
    ASSERT_TRUE(RandomAccessMechanismReadVarInt(&f, &back)) << c.value;
    EXPECT_EQ(back, c.value);
    // The read must use up exactly the bytes written, or the next value in a stream would start in
    // the wrong place.
    EXPECT_TRUE(f.AtEnd());
  }
}

TEST(VarInt, StopsAtTheFirstFailedReadAndAfterFiveBytes) {
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"cut after the first byte", {0x80}},
      {"cut in the middle", {0x80, 0x80, 0x80}},
      {"a sixth byte announced", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}},
  };
  for (const Case& c : cases) {
    FilePtr p;
    FilePtrSetRange(&p, c.bytes.data(), (int32_t)c.bytes.size());
    int32_t value = 0;
    EXPECT_FALSE(RandomAccessMechanismReadVarInt(&p, &value)) << c.what;
    // Five bytes carry 6 + 4 * 7 = 34 bits, enough for any 32-bit value. A fifth byte that still
    // announces another is an error, and the sixth must not be consumed.
    EXPECT_LE(p.GetPosition(), 5) << c.what;
  }
}

TEST(Scramble, StoresChangedBytesAndReadsThemBack) {
  const std::string text = "Scrambled text, with repeats: aaaa bbbb";
  FileHandle f;
  // The return value is the state before the call: false here, true when it is switched on a
  // second time below.
  EXPECT_FALSE(RandomAccessMechanismSetScramble(&f, true));
  ASSERT_TRUE(f.Write(text.data(), (int32_t)text.size()));
  Bytes stored = Contents(f);
  ASSERT_EQ(stored.size(), text.size());
  EXPECT_NE(std::string(stored.begin(), stored.end()), text);
  // The first byte goes out XOR the initial key; the key then runs on.
  EXPECT_EQ(stored[0], (uint8_t)(text[0] ^ 0x6B));
  // The key for the second byte is the old key XOR the first plain byte. 'S' (0x53) goes out as
  // 0x38, and 'c' (0x63) is then changed with 0x38 and goes out as 0x5B.
  EXPECT_EQ(stored[1], (uint8_t)(text[1] ^ 0x6B ^ text[0]));
  EXPECT_TRUE(f.scrambleUsed);

  // Switching on again while on keeps the running key; off and on restarts.
  uint32_t running = f.key;
  EXPECT_TRUE(RandomAccessMechanismSetScramble(&f, true));
  EXPECT_EQ(f.key, running);
  // Reading from the start needs the key the writing started with, so this restart is also what
  // makes the read below give the text back.
  RandomAccessMechanismSetScramble(&f, false);
  RandomAccessMechanismSetScramble(&f, true);
  EXPECT_EQ(f.key, 0x6Bu);

  f.SetPosition(0);
  std::string back(text.size(), '\0');
  int32_t actual = 0;
  ASSERT_TRUE(f.Read(&back[0], (int32_t)back.size(), &actual));
  EXPECT_EQ(back, text);
  EXPECT_TRUE(f.scrambleUsed);
}

TEST(TypedValues, SwapOnlyWhenAsked) {
  FileHandle f;
  ASSERT_TRUE(RandomAccessMechanismWrite16(&f, 0x0102));
  ASSERT_TRUE(RandomAccessMechanismWrite32(&f, 0x01020304));
  f.SwapBytesOn();
  ASSERT_TRUE(RandomAccessMechanismWrite16(&f, 0x0102));
  ASSERT_TRUE(RandomAccessMechanismWrite32(&f, 0x01020304));
  ASSERT_TRUE(RandomAccessMechanismWriteDouble(&f, 1.0));  // swapDoubles is off
  f.swapDoubles = true;
  ASSERT_TRUE(RandomAccessMechanismWriteDouble(&f, 1.0));
  // The first six bytes are the unswapped pair in little-endian order and the next six the swapped
  // pair. Then come 1.0 as it lies in memory and 1.0 reversed, 28 bytes in all.
  EXPECT_EQ(Contents(f), (Bytes{2, 1, 4, 3, 2, 1, 1, 2, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F,
                                0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
  // Skips the unswapped pair, since swapping is still on and would reverse its values.
  f.SetPosition(6);
  int16_t s = 0;
  int32_t l = 0;
  double d = 0, e = 0;
  ASSERT_TRUE(RandomAccessMechanismRead16(&f, &s));
  ASSERT_TRUE(RandomAccessMechanismRead32(&f, &l));
  // The stream does not record how a double was written, so the flag has to follow the same off
  // and on order as in the writing.
  f.swapDoubles = false;
  ASSERT_TRUE(RandomAccessMechanismReadDouble(&f, &d));
  f.swapDoubles = true;
  ASSERT_TRUE(RandomAccessMechanismReadDouble(&f, &e));
  EXPECT_EQ(s, 0x0102);
  EXPECT_EQ(l, 0x01020304);
  EXPECT_EQ(d, 1.0);
  EXPECT_EQ(e, 1.0);
  uint8_t b = 0;
  EXPECT_FALSE(RandomAccessMechanismRead8(&f, &b));  // at the end
}

// Swapped doubles keep every bit: the byte-swapped form of some ordinary
// numbers is a signalling NaN pattern, which the i386 floating-point unit
// would change on its way through a double.
TEST(TypedValues, SwappedDoublesKeepEveryBit) {
  // Ordinary numbers (a subnormal among them); the first two swap to
  // signalling NaN patterns.
  const uint64_t patterns[] = {0xC149C3A5DFA3F47Full, 0x000000000000F1FFull,
                               0x3FF0000000000000ull, 0x01000000000000F0ull};
  // Reversed, the first pattern is 0x7FF4A3DFA5C349C1: all exponent bits set and the top fraction
  // bit clear, which makes a signalling NaN.
  for (uint64_t bits : patterns) {
    FileHandle f;
    f.SwapBytesOn();
    f.swapDoubles = true;
    double value;
    // Copies the bits; a cast would convert the integer's value to a double instead.
    memcpy(&value, &bits, sizeof value);
    ASSERT_TRUE(RandomAccessMechanismWriteDouble(&f, value));
    ASSERT_EQ(8, f.GetLength());
    uint8_t written[8];
    f.SetPosition(0);
    ASSERT_TRUE(f.Read(written, 8, nullptr));
    // The most significant byte must come first, so the first pattern starts with 0xC1 in the
    // file.
    for (int i = 0; i < 8; i++)
      EXPECT_EQ((uint8_t)(bits >> (8 * (7 - i))), written[i]) << std::hex << bits << " byte " << i;
    f.SetPosition(0);
    double back = 0;
    ASSERT_TRUE(RandomAccessMechanismReadDouble(&f, &back));
    // The comparison is made on the bits, because comparing doubles would not show every change of
    // a bit.
    uint64_t backBits;
    memcpy(&backBits, &back, sizeof backBits);
    EXPECT_EQ(bits, backBits) << std::hex << bits;
  }
}

TEST(TypedValues, PStringsAndLines) {
  FileHandle f;
  std::string long300(300, 'x');
  // The count is a single byte, so of the 300 characters only 255 are written, after a count of
  // 255. The line that follows has no count and ends in one LF.
  ASSERT_TRUE(RandomAccessMechanismWritePString(&f, string(long300.data(), 300)));
  ASSERT_TRUE(RandomAccessMechanismWriteLine(&f, string("line")));
  Bytes bytes = Contents(f);
  ASSERT_EQ(bytes.size(), 1u + 255u + 5u);
  EXPECT_EQ(bytes[0], 255);
  EXPECT_EQ(std::string(bytes.end() - 5, bytes.end()), "line\n");
  f.SetPosition(0);
  string back;
  ASSERT_TRUE(RandomAccessMechanismReadPString(&f, &back));
  EXPECT_EQ(back.Length(), 255);
  // A length byte promising more than is there fails.
  Bytes cut = {10, 'a', 'b'};
  FilePtr p;
  // The count byte promises ten characters and only two follow.
  FilePtrSetRange(&p, cut.data(), 3);
  EXPECT_FALSE(RandomAccessMechanismReadPString(&p, &back));
}

TEST(FileHandleMechanism, GrowsReadsShortAndDetaches) {
  FileHandle f;
  ASSERT_TRUE(f.Write("a", 1));
  // Room is taken ahead of need: one byte written leaves 2049 allocated, and only length tells how
  // much of it is data.
  EXPECT_EQ(f.allocated, 2049);
  EXPECT_EQ(f.length, 1);
  ASSERT_TRUE(f.Write("bcd", 3));
  f.SetPosition(0);
  char buffer[10];
  int32_t actual = -1;
  // A read that gets fewer bytes than asked for succeeds and says how many. It fails only when it
  // wanted bytes and got none, so asking for 0 at the end succeeds too.
  EXPECT_TRUE(f.Read(buffer, 10, &actual));
  EXPECT_EQ(actual, 4);
  EXPECT_FALSE(f.Read(buffer, 10, &actual));
  EXPECT_EQ(actual, 0);
  EXPECT_TRUE(f.Read(buffer, 0, &actual));
  // A position beyond the end is accepted but limited to the length, here 4. Shortening the data
  // below pulls the position back with it.
  EXPECT_TRUE(f.SetPosition(99));
  EXPECT_EQ(f.GetPosition(), 4);
  EXPECT_TRUE(f.SetLength(2));
  EXPECT_EQ(f.GetPosition(), 2);
  // Detaching cuts the block to the two bytes in use and leaves f without a handle. From here on
  // the test owns the block and has to dispose of it.
  QN::Handle h = FileHandleDetach(&f);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(QN::GetHandleSize(h), 2);
  EXPECT_EQ(std::string(*h, 2), "ab");
  EXPECT_EQ(f.handle, nullptr);
  // An attached handle is read and written but stays the caller's.
  FileHandleAttach(&f, h);
  EXPECT_EQ(f.GetLength(), 2);
  ASSERT_TRUE(f.Write("XY", 2));
  // Reset lets go of an attached block without freeing it, so h can still be read and is disposed
  // of here exactly once.
  FileHandleReset(&f);
  EXPECT_EQ(std::string(*h, 2), "XY");
  QN::DisposeHandle(h);
}

TEST(ReadOnlyMechanisms, RefuseWrites) {
  FailureCapture capture;
  const char bytes[] = "abc";
  FilePtr p;
  FilePtrSetRange(&p, bytes, 3);
  EXPECT_FALSE(p.Write("x", 1));
  EXPECT_FALSE(p.SetLength(1));
  // Each refused call on a FilePtr makes a report. The string mechanism below refuses just as
  // firmly but only sets its error code, so the count stays at 2.
  EXPECT_EQ(capture.texts().size(), 2u);

  StringStorageMechanism s;
  s.SetString(string("hello"));
  EXPECT_FALSE(s.Write("x", 1));
  EXPECT_EQ(s.errorCode, kMechanismReadOnlyError);
  EXPECT_EQ(capture.texts().size(), 2u);  // no report
  char buffer[8] = {0};
  int32_t actual = 0;
  ASSERT_TRUE(s.Read(buffer, 8, &actual));
  EXPECT_EQ(std::string(buffer, actual), "hello");
  EXPECT_TRUE(s.Close());
  EXPECT_FALSE(s.Read(buffer, 8, &actual));
}

// A stream over bytes that does not know its length, and that notes the
// most memory in use while it is being read.
class UnknownLength : public FilePtr {
 public:
  // A length of -1 means unknown, so the reader cannot compare a count with the bytes that are
  // left.
  int64_t GetLength() override { return -1; }
  bool Read(void* buffer, int32_t count, int32_t* actual) override {
    // Large blocks are mapped separately by the C library and counted in hblkhd, not in uordblks.
    // Without the second term a huge allocation would go unseen.
    size_t used = mallinfo2().uordblks + mallinfo2().hblkhd;
    if (used > peak) peak = used;
    return FilePtr::Read(buffer, count, actual);
  }
  size_t peak = 0;
};

TEST(StreamStrings, CountsAreCheckedBeforeAnythingIsAllocated) {
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"2^31", {0x80, 0x80, 0x80, 0x80, 0x10, 'a', 'b'}},
      {"2^31 - 1", {0xBF, 0xFF, 0xFF, 0xFF, 0x0F, 'a', 'b'}},
      {"one more than is there", {0x03, 'a', 'b'}},
      {"negative", {0x41, 'a'}},
  };
  for (const Case& c : cases) {
    // With a known length a count can be turned down at once; without one only the reads reveal
    // that the bytes are missing. Both ways must fail and leave the string as it was.
    for (bool knowsLength : {true, false}) {
      UnknownLength unknown;
      FilePtr known;
      FilePtr* m = knowsLength ? &known : &unknown;
      FilePtrSetRange(m, c.bytes.data(), (int32_t)c.bytes.size());
      StreamReader reader{m};
      size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
      string s("unchanged");
      EXPECT_FALSE(StreamReadString(&reader, &s)) << c.what << knowsLength;
      // Allows 1 MiB over the starting level, far below the 2^31 - 1 bytes one case announces.
      // When the length is known the other mechanism is never read and its peak stays 0.
      EXPECT_LT(unknown.peak, before + (1u << 20)) << c.what;
      EXPECT_EQ(s.CompareWithCase("unchanged"), 0);
    }
  }
}

TEST(StreamStrings, RoundTripWithByteCounts) {
  FileHandle f;
  StreamWriter writer{&f};
  // Longer than 65535, so a count kept in 16 bits would not bring it back whole.
  std::string big(70000, 'q');
  ASSERT_TRUE(StreamWriteString(&writer, string("abc")));
  ASSERT_TRUE(StreamWriteString(&writer, string()));
  ASSERT_TRUE(StreamWriteString(&writer, string(big.data(), (int32_t)big.size())));
  ASSERT_TRUE(StreamWriteVarInt(&writer, -5));
  EXPECT_EQ(Contents(f)[0], 3);
  f.SetPosition(0);
  StreamReader reader{&f};
  // The second string starts as "x" so that reading an empty string has to replace it, not just
  // leave it alone.
  string a, empty("x"), b;
  int32_t v = 0;
  ASSERT_TRUE(StreamReadString(&reader, &a));
  ASSERT_TRUE(StreamReadString(&reader, &empty));
  ASSERT_TRUE(StreamReadString(&reader, &b));
  ASSERT_TRUE(StreamReadVarInt(&reader, &v));
  EXPECT_EQ(a.CompareWithCase("abc"), 0);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(std::string(b.CString(), b.Length()), big);
  EXPECT_EQ(v, -5);
}

TEST(StreamLayer, AMissingMechanismIsReported) {
  FailureCapture capture;
  // Without a mechanism the read must report the failure and return false instead of calling
  // through the null pointer.
  StreamReader reader{nullptr};
  int32_t v;
  EXPECT_FALSE(StreamReadVarInt(&reader, &v));
  EXPECT_TRUE(capture.Saw("mechanism"));
}

std::vector<std::string> Lines(const std::string& text) {
  FilePtr p;
  FilePtrSetRange(&p, text.data(), (int32_t)text.size());
  LineReader reader;
  reader.mechanism = &p;
  LineReaderInit(&reader, kEncodingUTF8);
  std::vector<std::string> lines;
  // The guard ends the loop should the reader never reach the end. It also limits the result to
  // 1000 lines, more than any text used here has.
  for (int guard = 0; !LineReaderAtEnd(&reader) && guard < 1000; ++guard) {
    string line = LineReaderReadLine(&reader);
    // An empty line comes back marked as ASCII; only lines with text carry the encoding the reader
    // was set up with.
    EXPECT_EQ(line.IsEmpty() ? kEncodingASCII : kEncodingUTF8, line.Encoding());
    lines.push_back(std::string(line.CString(), line.Length()));
  }
  return lines;
}

TEST(LineReader, EndsLinesAtCrLfAndCrLfAcrossRefills) {
  using L = std::vector<std::string>;
  std::string first(127, 'x');  // the CR is byte 128, the LF the first of the next refill
  // Longer than the 128 bytes of one refill, so a single line has to be put together from two of
  // them.
  std::string second(130, 'y');
  struct Case {
    const char* what;
    std::string text;
    L lines;
  } cases[] = {
      {"CR LF, LF and CR", "ab\r\nc\nd\re", L{"ab", "c", "d", "e"}},
      {"CR LF split by a refill", first + "\r\nz", L{first, "z"}},
      {"CR at the very end of a refill, then a line", first + "\rz", L{first, "z"}},
      {"a line longer than the buffer", second + "\n" + second, L{second, second}},
      {"empty lines", "\n\r\n\r", L{"", "", ""}},
      {"last line unterminated", "only", L{"only"}},
  };
  // An LF seen first in a refill must be dropped when the last one ended in CR, or an extra empty
  // line would appear. In the case of empty lines, LF, CR LF and CR make three ends and so three
  // lines, with none after the last.
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text), c.lines) << c.what;
}

// Damaged streams: random bytes read as strings, integers and Pascal
// strings end every read cleanly, and the line reader gives back every byte
// that is not a line end, in order.
TEST(DamagedStreams, RandomBytesReadCleanly) {
  // A fixed seed gives the same bytes in every run, so a failing round can be repeated.
  std::mt19937 rng(1);
  for (int round = 0; round < 2000; ++round) {
    Bytes bytes(rng() % 600);
    // About a quarter of the bytes become CR or LF, split evenly, so that line ends often meet and
    // often fall on the edge of a refill.
    for (uint8_t& b : bytes) b = (uint8_t)(rng() % 4 == 0 ? (rng() % 2 ? 13 : 10) : rng());
    FilePtr p;
    FilePtrSetRange(&p, bytes.data(), (int32_t)bytes.size());
    StreamReader reader{&p};
    string s;
    int32_t v;
    for (int k = 0; k < 50; ++k) {
      // The results are ignored, since random bytes may or may not make a valid value. What counts
      // is that each call returns and leaves the position within the data.
      switch (rng() % 4) {
        case 0: StreamReadString(&reader, &s); break;
        case 1: StreamReadVarInt(&reader, &v); break;
        case 2: RandomAccessMechanismReadPString(&p, &s); break;
        // Gives positions from -50 to 649, before the start as well as beyond the end of at most
        // 599 bytes.
        default: p.SetPosition((int32_t)(rng() % 700) - 50); break;
      }
      ASSERT_LE(p.GetPosition(), (int32_t)bytes.size());
    }
    std::string expected;
    for (uint8_t b : bytes)
      if (b != 13 && b != 10) expected.push_back((char)b);
    std::string joined;
    // Lines works on a copy with a mechanism of its own, so the position left by the random reads
    // does not matter.
    for (const std::string& line : Lines(std::string(bytes.begin(), bytes.end()))) joined += line;
    ASSERT_EQ(joined, expected);
  }
}

}  // namespace

namespace {

// Joins the four strings of an entry with bars, so that a whole list can be compared and printed
// at once; an empty string shows as two bars side by side.
std::vector<std::string> FileTypeNames() {
  std::vector<std::string> names;
  for (const FileTypeEntry& e : FileTypeList())
    names.push_back(std::string(e.name.CString(), e.name.Length()) + "|" +
                    e.macCreator.CString() + "|" + e.macType.CString() + "|" +
                    e.extensions.CString());
  return names;
}

// A count and four strings per file type; damaged lists stop at their first
// failed read and never make more than the bytes can hold.
TEST(StreamFileTypes, ListsReplaceTheFileTypesAndStopAtTheFirstFailedRead) {
  using N = std::vector<std::string>;
  FileHandle whole;
  StreamWriter writer{&whole};
  // The count is of file types, not strings: 2 announces the eight strings written next, in the
  // order name, creator, type, extensions.
  StreamWriteVarInt(&writer, 2);
  for (const char* s : {"Text", "ttxt", "TEXT", ".txt;.text", "Picture", "", "PNGf", ".png"})
    StreamWriteString(&writer, string(s));
  Bytes good = Contents(whole);
  // Takes three bytes from ".png", whose count still says 4. The first type is complete by then
  // and stays in the list.
  Bytes cutInSecond(good.begin(), good.end() - 3);
  // Announces 2^31 - 1 types but holds only the string "a" and an empty one, so not even the first
  // type is complete.
  Bytes hugeCount = {0xBF, 0xFF, 0xFF, 0xFF, 0x0F, 1, 'a', 0};
  struct Case {
    const char* what;
    Bytes bytes;
    bool ok;
    N after;  // the list afterwards; it starts as {"Old"}
  } cases[] = {
      {"two types", good, true, N{"Text|ttxt|TEXT|.txt;.text", "Picture||PNGf|.png"}},
      {"cut in the second type", cutInSecond, false, N{"Text|ttxt|TEXT|.txt;.text"}},
      {"cut in the first type", Bytes(good.begin(), good.begin() + 4), false, N{"Old|||"}},
      {"a count beyond the bytes", hugeCount, false, N{"Old|||"}},
      {"a negative count", {0x41}, false, N{"Old|||"}},
      {"no types", {0x00}, true, N{"Old|||"}},
  };
  // The old list goes only once a first type has been read whole. A cut before that, a bad count
  // or a count of 0 leaves "Old" in place, and of these only the count of 0 is a success.
  for (const Case& c : cases) {
    for (bool knowsLength : {true, false}) {
      // A successful read changes the shared list, so it is set back before every run.
      FileTypeList().assign(1, FileTypeEntry{string("Old"), {}, {}, {}, 0, 0});
      UnknownLength unknown;
      FilePtr known;
      FilePtr* m = knowsLength ? &known : &unknown;
      FilePtrSetRange(m, c.bytes.data(), (int32_t)c.bytes.size());
      StreamReader reader{m};
      size_t before = mallinfo2().uordblks + mallinfo2().hblkhd;
      EXPECT_EQ(StreamReadFileTypeList(&reader), c.ok) << c.what << knowsLength;
      EXPECT_EQ(FileTypeNames(), c.after) << c.what << knowsLength;
      EXPECT_LT(unknown.peak, before + (1u << 20)) << c.what;
    }
  }
  // The list outlives the test, and later tests in the same process would otherwise find these
  // entries.
  FileTypeList().clear();
}

}  // namespace

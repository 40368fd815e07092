// The text streams and BinaryStream over byte streams in memory: line ends
// across refills, a stream that never reports its end, UTF-16 lines,
// short reads, byte orders, calls after Close, and lines written through a
// file.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "FilesTestSupport.h"
#include "builtins/BuiltinsLayer.h"
#include "builtins/data/MemoryBlock.h"
#include "builtins/encodings/TextEncoding.h"
#include "files/streams/BinaryStream.h"
#include "files/streams/TextInputStream.h"
#include "files/streams/TextOutputStream.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/PropertyAccessors.h"
#include "support/streams/DataFile.h"
#include "support/streams/MemoryMechanisms.h"

namespace {

// A read-only stream over bytes of its own.
class BytesStream : public StringStorageMechanism {
 public:
  explicit BytesStream(const std::string& bytes) { SetString(Str(bytes)); }
};

// A stream that never reports its end: only a read that delivers nothing
// says there is no more.
class EndlessStream : public BytesStream {
 public:
  using BytesStream::BytesStream;
  bool AtEnd() override { return false; }
};

class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBuiltinsLayer();
    // The shared encoding objects live until exit once they are made.
    for (uint32_t code : {(uint32_t)kEncodingUTF8, (uint32_t)kEncodingUTF16,
                          (uint32_t)kEncodingISOLatin1})
      RuntimeUnlockObject(GetTEObjectFromEncoding(code));
    mLive = RuntimeLiveObjectCount();
  }
  void TearDown() override { EXPECT_EQ(mLive, RuntimeLiveObjectCount()) << "objects leaked"; }

  static std::string Take(stringStorage* record) { return Text(string::Adopt(record)); }

 private:
  uint32_t mLive = 0;
};

std::vector<std::string> Lines(RuntimeObject* in, int most = 20) {
  std::vector<std::string> lines;
  while (!TextInputStreamEOF(in) && most-- > 0)
    lines.push_back(Text(string::Adopt(TextInputStreamReadLine(in, nullptr))));
  return lines;
}

TEST_F(StreamTest, LinesEndAtCRLFAndCRLFAlsoAcrossRefills) {
  const std::string before(kTextInputBufferSize - 1, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"all three kinds", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"CR last in the buffer, LF first in the next", before + "\r\nnext", {before, "next"}},
      {"CR last in the buffer, a letter first in the next", before + "\rnext", {before, "next"}},
      {"LF last in the buffer", before + "\n\nnext", {before, "", "next"}},
      {"a line longer than the buffer", std::string(3000, 'y') + "\nz", {std::string(3000, 'y'), "z"}},
      {"a final terminator", "a\n", {"a"}},
  };
  for (const Case& c : cases) {
    RuntimeObject* in = TextInputStreamNew(new BytesStream(c.bytes));
    EXPECT_EQ(c.lines, Lines(in)) << c.what;
    EXPECT_TRUE(TextInputStreamEOF(in)) << c.what;
    EXPECT_EQ("", Take(TextInputStreamReadLine(in, nullptr))) << c.what;
    RuntimeUnlockObject(in);
  }
}

// Lines that go on past the buffer's end are moved to its front by the
// refill; one longer than the whole buffer is gathered apart. Every length
// around those bounds, with each kind of ending, in bytes and in UTF-16
// units, gives its line whole and leaves the position just past its ending.
TEST_F(StreamTest, LinesAroundTheBufferSizeAreWholeAndThePositionFollows) {
  const int32_t n = kTextInputBufferSize;
  const int32_t lengths[] = {0, 1, 7, n / 2, n - 3, n - 2, n - 1, n, n + 1, 2 * n - 1, 2 * n, 2 * n + 1, 5};
  const char* const endings[] = {"\n", "\r", "\r\n"};
  for (int32_t unit : {1, 2}) {
    std::string bytes;
    std::vector<std::string> lines;
    std::vector<int32_t> ends;  // the position past each line's ending
    auto units = [unit](const std::string& text) {
      if (unit == 1) return text;
      std::string wide;
      for (char c : text) wide += std::string{c, '\0'};
      return wide;
    };
    std::string previous;
    for (int round = 0; round < 3; ++round)
      for (size_t i = 0; i < sizeof lengths / sizeof *lengths; ++i) {
        std::string line((size_t)lengths[i], (char)('a' + (i + round) % 26));
        // An empty line behind a CR ends with CR too: its LF would join the CR.
        std::string ending = line.empty() && previous == "\r" ? "\r" : endings[(i + round) % 3];
        previous = ending;
        lines.push_back(units(line));
        bytes += units(line) + units(ending);
        ends.push_back((int32_t)bytes.size());
      }
    RuntimeObject* in = TextInputStreamNew(new BytesStream(bytes));
    RuntimeObject* encoding = GetTEObjectFromEncoding(unit == 1 ? kEncodingUTF8 : kEncodingUTF16);
    for (size_t i = 0; i < lines.size(); ++i) {
      ASSERT_EQ(lines[i], Take(TextInputStreamReadLine(in, encoding))) << "unit " << unit << " line " << i;
      ASSERT_EQ(ends[i], TextInputStreamGetPosition(in, 0)) << "unit " << unit << " line " << i;
    }
    EXPECT_TRUE(TextInputStreamEOF(in));
    RuntimeUnlockObject(encoding);
    RuntimeUnlockObject(in);
  }
}

// Where the next CR lies is remembered for the stream read last: streams
// read in turn, a Read between lines and a position set anew still end
// every line where its own bytes say.
TEST_F(StreamTest, StreamsReadInTurnEachEndTheirLinesAtTheirOwnEndings) {
  std::string crText, lfText, mixed;
  std::vector<std::string> crLines, lfLines;
  for (int i = 0; i < 200; ++i) {
    std::string line = std::string((size_t)(i % 37), (char)('a' + i % 26));
    crText += line + "\r";
    lfText += line + "\n";
    crLines.push_back(line);
    lfLines.push_back(line);
  }
  RuntimeObject* cr = TextInputStreamNew(new BytesStream(crText));
  RuntimeObject* lf = TextInputStreamNew(new BytesStream(lfText));
  RuntimeObject* both = TextInputStreamNew(new BytesStream("one\ntwo\rthree\r\nfour"));
  for (size_t i = 0; i < crLines.size(); ++i) {
    ASSERT_EQ(crLines[i], Take(TextInputStreamReadLine(cr, nullptr))) << i;
    ASSERT_EQ(lfLines[i], Take(TextInputStreamReadLine(lf, nullptr))) << i;
  }
  EXPECT_EQ("one", Take(TextInputStreamReadLine(both, nullptr)));
  EXPECT_EQ("t", Take(TextInputStreamRead(both, 1, nullptr)));
  EXPECT_EQ("wo", Take(TextInputStreamReadLine(both, nullptr)));
  EXPECT_EQ("three", Take(TextInputStreamReadLine(both, nullptr)));
  TextInputStreamSetPosition(both, 0, 4);
  EXPECT_EQ("two", Take(TextInputStreamReadLine(both, nullptr)));
  EXPECT_EQ("three", Take(TextInputStreamReadLine(both, nullptr)));
  EXPECT_EQ("four", Take(TextInputStreamReadLine(both, nullptr)));
  RuntimeUnlockObject(cr);
  RuntimeUnlockObject(lf);
  RuntimeUnlockObject(both);
}

TEST_F(StreamTest, ALineEndsWhenARefillDeliversNothingThoughTheStreamNeverEnds) {
  RuntimeObject* in = TextInputStreamNew(new EndlessStream("last line without end"));
  EXPECT_EQ("last line without end", Take(TextInputStreamReadLine(in, nullptr)));
  EXPECT_EQ("", Take(TextInputStreamReadLine(in, nullptr)));
  RuntimeUnlockObject(in);
}

TEST_F(StreamTest, PositionBIsTheNextUnreadByteThoughTheBufferReadAhead) {
  RuntimeObject* in = TextInputStreamNew(new BytesStream("first\r\nsecond\nthird"));
  EXPECT_EQ("first", Take(TextInputStreamReadLine(in, nullptr)));
  EXPECT_EQ(7, TextInputStreamGetPosition(in, 0));
  EXPECT_EQ("sec", Take(TextInputStreamRead(in, 3, nullptr)));
  EXPECT_EQ(10, TextInputStreamGetPosition(in, 0));
  TextInputStreamSetPosition(in, 0, -5);
  EXPECT_EQ(0, TextInputStreamGetPosition(in, 0));
  EXPECT_EQ("first\r\nsecond\nthird", Take(TextInputStreamReadAll(in, nullptr)));
  RuntimeUnlockObject(in);
}

TEST_F(StreamTest, ReadTakesTheBufferThenTheStreamAndNothingForCountsBelowOne) {
  const std::string bytes = std::string(2000, 'a') + "tail";
  RuntimeObject* in = TextInputStreamNew(new BytesStream(bytes));
  EXPECT_EQ("", Take(TextInputStreamRead(in, 0, nullptr)));
  EXPECT_EQ("", Take(TextInputStreamRead(in, -3, nullptr)));
  EXPECT_EQ("aa", Take(TextInputStreamRead(in, 2, nullptr)));
  // Past the buffer and past the end: what there is.
  EXPECT_EQ(bytes.substr(2), Take(TextInputStreamRead(in, 1 << 30, nullptr)));
  EXPECT_TRUE(TextInputStreamEOF(in));
  RuntimeUnlockObject(in);
}

TEST_F(StreamTest, ResultsCarryTheEncodingAskedForAndUTF16LinesAreReadInUnits) {
  RuntimeObject* in = TextInputStreamNew(new BytesStream("ab\ncd"));
  string line = string::Adopt(TextInputStreamReadLine(in, nullptr));
  EXPECT_EQ(kEncodingUTF8, line.Encoding());
  RuntimeObject* latin = GetTEObjectFromEncoding(kEncodingISOLatin1);
  EXPECT_EQ(kEncodingISOLatin1, string::Adopt(TextInputStreamReadLine(in, latin)).Encoding());
  RuntimeUnlockObject(latin);
  RuntimeUnlockObject(in);

  // "A" CR "B" LF "C" in UTF-16 little-endian units; the byte 0x0A inside
  // the unit 0x010A is no line end.
  const std::string units("A\0\r\0B\0\n\0\x0A\x01" "C\0", 12);
  in = TextInputStreamNew(new BytesStream(units));
  RuntimeObject* utf16 = GetTEObjectFromEncoding(kEncodingUTF16);
  std::vector<std::string> lines;
  for (int i = 0; i < 3; ++i) lines.push_back(Take(TextInputStreamReadLine(in, utf16)));
  EXPECT_EQ((std::vector<std::string>{std::string("A\0", 2), std::string("B\0", 2),
                                      std::string("\x0A\x01" "C\0", 4)}),
            lines);
  RuntimeUnlockObject(utf16);
  RuntimeUnlockObject(in);
}

TEST_F(StreamTest, WriteLineEndsWithTheDelimiterOrThePlatformEnding) {
  auto* file = new FileHandle;
  RuntimeObject* out = TextOutputStreamNew(file);
  TextOutputStreamWriteLine(out, Str("one").Storage());
  TextOutputStreamWriteLine(out, nullptr);
  stringSetter(out, offsetof(TextOutputStreamObject, delimiter),
               string("\xA7|", 2, kEncodingUnknown).Storage());
  TextOutputStreamWriteLine(out, Str("two").Storage());
  TextOutputStreamWrite(out, Str("three").Storage());
  std::string written((const char*)*file->handle, (size_t)file->length);
  EXPECT_EQ(std::string("one\n\ntwo\xA7|three"), written);
  TextOutputStreamClose(out);
  TextOutputStreamWriteLine(out, Str("after").Storage());  // nothing, no crash
  TextOutputStreamFlush(out);
  RuntimeUnlockObject(out);
}

// Through a file the lines go into the stdio buffer directly while it has
// room, and through fwrite when it must go out: every byte arrives, in order,
// whatever the line lengths, the ending and the writes between.
TEST_F(StreamTest, WriteLineThroughAFileKeepsEveryByteInOrder) {
  char path[] = "/tmp/qn_writeline_XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  DataFile* file = NewDataFile();
  ASSERT_TRUE(file->Create(path));
  RuntimeObject* out = TextOutputStreamNew(file);
  std::string expected, ending = "\n";
  for (int i = 0; i < 3000; ++i) {
    if (i == 1000) ending = "\xA7|";
    if (i == 2000) ending = "\r";
    if (i == 1000 || i == 2000)
      stringSetter(out, offsetof(TextOutputStreamObject, delimiter),
                   string(ending.data(), (int32_t)ending.size(), kEncodingUnknown).Storage());
    std::string line((size_t)(i % 7 == 0 ? 0 : (i * 37) % 1500), (char)('a' + i % 26));
    TextOutputStreamWriteLine(out, Str(line).Storage());
    expected += line + ending;
    if (i % 500 == 250) {
      TextOutputStreamWrite(out, Str("between").Storage());
      expected += "between";
    }
  }
  TextOutputStreamClose(out);
  RuntimeUnlockObject(out);
  FILE* in = fopen(path, "rb");
  ASSERT_NE(nullptr, in);
  std::string written;
  char chunk[1 << 16];
  for (size_t n; (n = fread(chunk, 1, sizeof chunk, in)) > 0;) written.append(chunk, n);
  fclose(in);
  unlink(path);
  EXPECT_EQ(expected.size(), written.size());
  EXPECT_TRUE(expected == written);
}

TEST_F(StreamTest, BinaryValuesInBothByteOrders) {
  RuntimeObject* out = BinaryStreamNew(new FileHandle);
  auto* file = static_cast<FileHandle*>(reinterpret_cast<BinaryStreamObject*>(out)->stream);
  BinaryStreamWriteShort(out, 258);
  BinaryStreamWriteLong(out, 0x01020304);
  BinaryStreamWriteDouble(out, -2.0);
  BinaryStreamWriteFloat(out, 1.0);
  BinaryStreamWriteBoolean(out, true);
  reinterpret_cast<BinaryStreamObject*>(out)->littleEndian = 1;
  BinaryStreamWriteShort(out, 258);
  BinaryStreamWriteLong(out, 0x01020304);
  std::string bytes((const char*)*file->handle, (size_t)file->length);
  EXPECT_EQ(std::string("\x01\x02\x01\x02\x03\x04\xC0\0\0\0\0\0\0\0\x3F\x80\0\0\x01\x02\x01\x04\x03\x02\x01", 25),
            bytes);

  BinaryStreamSetPosition(out, 0, 0);
  reinterpret_cast<BinaryStreamObject*>(out)->littleEndian = 0;
  EXPECT_EQ(258, BinaryStreamReadShort(out));
  EXPECT_EQ(0x01020304, BinaryStreamReadLong(out));
  EXPECT_EQ(-2.0, BinaryStreamReadDouble(out));
  EXPECT_EQ(1.0, BinaryStreamReadFloat(out));
  EXPECT_TRUE(BinaryStreamReadBoolean(out));
  RuntimeUnlockObject(out);

  RuntimeObject* in = BinaryStreamNew(new BytesStream("\xFF\xFE\xFF"));
  EXPECT_EQ(-2, BinaryStreamReadShort(in));
  EXPECT_EQ(255, BinaryStreamReadByte(in));
  EXPECT_FALSE(BinaryStreamReadBoolean(in));  // nothing came
  RuntimeUnlockObject(in);
}

TEST_F(StreamTest, ShortReadsGiveZeroOrTheBytesThatCame) {
  RuntimeObject* in = BinaryStreamNew(new BytesStream("abc"));
  EXPECT_EQ(0, BinaryStreamReadLong(in));
  EXPECT_EQ(3, BinaryStreamGetPosition(in, 0));
  EXPECT_TRUE(BinaryStreamEOF(in));
  RuntimeUnlockObject(in);

  // A length byte of 200 before three bytes: those three, never more.
  in = BinaryStreamNew(new BytesStream(std::string("\xC8xyz")));
  string cut = string::Adopt(BinaryStreamReadPString(in, nullptr));
  EXPECT_EQ("xyz", Text(cut));
  EXPECT_EQ(3, cut.Length());
  RuntimeUnlockObject(in);

  const std::string hundred(100, 'h');
  in = BinaryStreamNew(new BytesStream(hundred));
  BinaryStreamSetPosition(in, 0, 95);
  EXPECT_EQ(5, string::Adopt(BinaryStreamRead(in, 10, nullptr)).Length());
  EXPECT_EQ("", Take(BinaryStreamRead(in, 10, nullptr)));
  BinaryStreamSetPosition(in, 0, 1);
  EXPECT_EQ(99, string::Adopt(BinaryStreamRead(in, INT32_MAX, nullptr)).Length());
  BinaryStreamClose(in);
  EXPECT_EQ(0, BinaryStreamReadLong(in));
  EXPECT_EQ("", Take(BinaryStreamRead(in, 1, nullptr)));
  EXPECT_TRUE(BinaryStreamEOF(in));
  EXPECT_EQ(0, BinaryStreamGetLength(in, 0));
  RuntimeUnlockObject(in);
}

TEST_F(StreamTest, PStringsAreCutAt255Bytes) {
  RuntimeObject* out = BinaryStreamNew(new FileHandle);
  auto* file = static_cast<FileHandle*>(reinterpret_cast<BinaryStreamObject*>(out)->stream);
  BinaryStreamWritePString(out, Str(std::string(300, 'p')).Storage());
  BinaryStreamWritePString(out, nullptr);
  ASSERT_EQ(257, file->length);
  EXPECT_EQ(255, (*file->handle)[0] & 0xFF);
  EXPECT_EQ(0, (*file->handle)[256]);
  RuntimeUnlockObject(out);
}

TEST_F(StreamTest, AStreamOverAMemoryBlockTakesItsByteOrder) {
  RuntimeObject* block = newMemoryBlock(4);
  memorySetLong(block, 0, 0x01020304);  // in the block's own order
  RuntimeObject* in = DefinitionNewInstance(BinaryStreamClassDefinition());
  BinaryStringMemoryBlockCtor(in, block);
  EXPECT_EQ(reinterpret_cast<MemoryBlockObject*>(block)->littleEndian,
            reinterpret_cast<BinaryStreamObject*>(in)->littleEndian);
  EXPECT_EQ(0x01020304, BinaryStreamReadLong(in));
  RuntimeUnlockObject(in);
  RuntimeUnlockObject(block);

  in = DefinitionNewInstance(BinaryStreamClassDefinition());
  BinaryStringStringCtor(in, Str("\x01\x02").Storage());
  EXPECT_EQ(258, BinaryStreamReadShort(in));
  RuntimeUnlockObject(in);
}

}  // namespace

// The style data codec: the records it writes, names too long for their
// length byte, and data cut anywhere, read from memory that ends where the
// data ends.
#include <gtest/gtest.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "controls/editcontrol/StyleData.h"

namespace {

// The bytes at the very end of a readable page, the next page unreadable:
// a read past them faults.
class Fenced {
 public:
  explicit Fenced(const std::string& bytes) {
    size_t page = (size_t)sysconf(_SC_PAGESIZE);
    size_t pages = (bytes.size() + page - 1) / page + 1;
    mMapped = pages * page;
    mMapping = mmap(nullptr, mMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    uint8_t* base = static_cast<uint8_t*>(mMapping);
    mprotect(base + mMapped - page, page, PROT_NONE);
    mData = base + mMapped - page - bytes.size();
    memcpy(mData, bytes.data(), bytes.size());
  }
  ~Fenced() { munmap(mMapping, mMapped); }
  const uint8_t* data() const { return mData; }

 private:
  void* mMapping;
  size_t mMapped;
  uint8_t* mData;
};

CharStyle Style(const char* font, int32_t size, bool bold = false, uint32_t colour = 0) {
  CharStyle s;
  s.font = string(font);
  s.size = size;
  s.bold = bold;
  s.colour = colour;
  return s;
}

TEST(StyleData, RecordsCarryFontsAndColoursOnlyWhereTheyChange) {
  StyleDataWriter plain;
  for (int i = 0; i < 3; ++i) plain.Add(Style("system", 12));  // without case: "System"
  EXPECT_EQ(std::string("\0\x0c\0\x0c\0\x0c", 6), plain.Bytes());

  StyleDataWriter mixed;
  mixed.Add(Style("Serif", 14, true, 0xFF0000));
  mixed.Add(Style("Serif", 14));
  mixed.Add(Style("System", 300));
  EXPECT_EQ(std::string("\x19\x05Serif\xff\0\0\x0e" "\0\x0e" "\x08\x06System\xff", 22),
            mixed.Bytes());
}

TEST(StyleData, ANameLongerThanItsLengthByteIsCutAtACharacter) {
  std::string e150;
  for (int i = 0; i < 150; ++i) e150 += "\xC3\xA9";  // 300 bytes
  StyleDataWriter writer;
  writer.Add(Style(e150.c_str(), 12));
  const std::string& bytes = writer.Bytes();
  ASSERT_EQ(254u + 3, bytes.size());
  EXPECT_EQ(254, (uint8_t)bytes[1]) << "255 would split a character";
  std::vector<StyleSpan> spans;
  Fenced fenced(bytes);
  EXPECT_EQ(1, DecodeStyleData(fenced.data(), (int32_t)bytes.size(), 1, &spans));
  ASSERT_EQ(2u, spans.size());
  EXPECT_EQ(StyleSpan::kFont, spans[0].kind);
  EXPECT_EQ(254, spans[0].font.Length());
}

// Three records of 10, 2 and 2 bytes (a font and a colour, then plain): the
// data cut at every length reads exactly the whole records before the cut.
TEST(StyleData, DataCutAnywhereReadsOnlyWholeRecords) {
  StyleDataWriter writer;
  writer.Add(Style("Mono", 10, true, 0x00FF00));
  writer.Add(Style("Mono", 10, true));
  writer.Add(Style("Mono", 10));
  const std::string full = writer.Bytes();
  ASSERT_EQ(14u, full.size());
  struct Cut {
    int32_t length, records;
  } cuts[] = {{0, 0}, {1, 0},  {2, 0},  {5, 0},  {6, 0},  {7, 0},
              {9, 0}, {10, 1}, {11, 1}, {12, 2}, {13, 2}, {14, 3}};
  for (const Cut& cut : cuts) {
    Fenced fenced(full.substr(0, cut.length));
    std::vector<StyleSpan> spans;
    EXPECT_EQ(cut.records, DecodeStyleData(fenced.data(), cut.length, 3, &spans)) << cut.length;
    for (const StyleSpan& span : spans) {
      EXPECT_LE(0, span.start) << cut.length;
      EXPECT_LT(span.start, span.end) << cut.length;
      EXPECT_LE(span.end, cut.records) << cut.length;
    }
  }
  // A font record whose length byte claims more than is left.
  std::string lying("\x08\xff" "abc", 5);
  Fenced fenced(lying);
  std::vector<StyleSpan> spans;
  EXPECT_EQ(0, DecodeStyleData(fenced.data(), 5, 10, &spans));
  EXPECT_TRUE(spans.empty());
}

TEST(StyleData, SpansCloseWhereTheStyleChangesAndAtTheLastRecord) {
  StyleDataWriter writer;
  writer.Add(Style("System", 12, true));
  writer.Add(Style("System", 12, true, 0xFF0000));
  writer.Add(Style("Mono", 12, false, 0xFF0000));
  const std::string& bytes = writer.Bytes();
  std::vector<StyleSpan> spans;
  // More characters than records: spans end at the last record.
  EXPECT_EQ(3, DecodeStyleData(reinterpret_cast<const uint8_t*>(bytes.data()),
                               (int32_t)bytes.size(), 5, &spans));
  std::string seen;
  for (const StyleSpan& s : spans)
    seen += std::to_string(s.kind) + ":" + std::to_string(s.start) + "-" + std::to_string(s.end) + " ";
  // bold 0-2, the font Mono 2-3, red 1-3, size 12 0-3
  EXPECT_EQ("0:0-2 3:2-3 5:1-3 4:0-3 ", seen);
}

}  // namespace

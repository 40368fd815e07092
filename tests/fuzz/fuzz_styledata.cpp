// The style data that SetTextAndStyle reads (a styled field's TextStyleData,
// from a file or a program): any bytes for any number of characters, and
// data written from random styles, whole or cut anywhere. Reading never
// reads past the bytes (they end where readable memory ends), reads exactly
// the whole records a plain scan finds, makes spans only inside the
// characters those records cover and never two of one style over the same
// character, and brings back every style the writer wrote for them.
#include <stdint.h>

#include <string>
#include <vector>

#include "FuzzEngine.h"
#include "controls/editcontrol/StyleData.h"

namespace {

// The whole records in the bytes, for at most characters of them: the
// reader's count, found without its open runs.
int32_t WholeRecords(const std::string& bytes, int32_t characters) {
  size_t at = 0;
  int32_t records = 0;
  while (records < characters && at < bytes.size()) {
    uint8_t flags = (uint8_t)bytes[at];
    size_t need = 2;  // the flag and size bytes
    if (flags & 8) {
      if (at + 1 >= bytes.size()) break;
      need += 1 + (uint8_t)bytes[at + 1];
    }
    if (flags & 16) need += 3;
    if (at + need > bytes.size()) break;
    at += need;
    ++records;
  }
  return records;
}

std::vector<StyleSpan> Decode(const std::string& bytes, int32_t characters, int32_t* records) {
  fuzz::FencedBytes fenced(bytes);
  std::vector<StyleSpan> spans;
  *records = DecodeStyleData(fenced.data(), (int32_t)fenced.size(), characters, &spans);
  return spans;
}

void CheckSpans(const std::vector<StyleSpan>& spans, int32_t records) {
  std::vector<std::vector<bool>> covered(6, std::vector<bool>(records, false));
  for (const StyleSpan& s : spans) {
    FUZZ_CHECK(s.kind >= StyleSpan::kBold && s.kind <= StyleSpan::kColour, "a span of no kind");
    FUZZ_CHECK(0 <= s.start && s.start < s.end && s.end <= records,
               "a span " + std::to_string(s.start) + "-" + std::to_string(s.end) + " outside " +
                   std::to_string(records) + " records");
    for (int32_t i = s.start; i < s.end; ++i) {
      FUZZ_CHECK(!covered[s.kind][i], "two spans of one style over a character");
      covered[s.kind][i] = true;
    }
    if (s.kind == StyleSpan::kSize) FUZZ_CHECK(s.value <= 255, "a size no byte held");
    if (s.kind == StyleSpan::kColour) FUZZ_CHECK(s.value <= 0xFFFFFF, "a colour beyond 24 bits");
    if (s.kind == StyleSpan::kFont) FUZZ_CHECK(s.font.Length() <= 255, "a name longer than its byte");
  }
}

void RunRaw(fuzz::Reader& r) {
  int32_t characters = r.Byte();
  std::string bytes = r.Rest();
  int32_t records = 0;
  std::vector<StyleSpan> spans = Decode(bytes, characters, &records);
  FUZZ_CHECK(records == WholeRecords(bytes, characters),
             "read " + std::to_string(records) + " records of " + fuzz::Printable(bytes));
  CheckSpans(spans, records);
  fuzz::Feature(1, (uint32_t)(records > 8 ? 8 : records) + 16 * (records == characters));
}

// Fonts the writer is given: the system font under other cases, names
// beyond ASCII, and names too long for a length byte (cut at a character).
std::string FontName(uint8_t choice) {
  switch (choice % 6) {
    case 0: return "System";
    case 1: return "system";
    case 2: return "Mono";
    case 3: return "S\xC3\xA9rif";
    case 4: return std::string(300, 'L');
    default: {
      std::string e;
      for (int i = 0; i < 140; ++i) e += "\xC3\xA9";
      return e;
    }
  }
}

// The name a record keeps of a font: its first 255 bytes, back to a
// character's first byte.
std::string Kept(const std::string& name) {
  if (name.size() <= 255) return name;
  size_t cut = 255;
  while (cut > 0 && ((uint8_t)name[cut] & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

void RunWritten(fuzz::Reader& r) {
  int32_t count = r.Byte() % 40;
  StyleDataWriter writer;
  std::vector<CharStyle> styles;
  std::vector<std::string> fonts;
  for (int32_t i = 0; i < count; ++i) {
    uint8_t flags = r.Byte();
    CharStyle s;
    s.bold = flags & 1;
    s.italic = flags & 2;
    s.underline = flags & 4;
    std::string font = FontName(r.Byte());
    s.font = string(font.data(), (int32_t)font.size(), kEncodingUTF8);
    s.size = (int32_t)(int16_t)r.U16();
    s.colour = (flags & 8) ? (r.U32() & 0xFFFFFF) : 0;
    writer.Add(s);
    styles.push_back(s);
    fonts.push_back(font);
  }
  std::string bytes = writer.Bytes();
  if (r.Bool()) bytes.resize(r.U16() % (bytes.size() + 1));
  int32_t records = 0;
  std::vector<StyleSpan> spans = Decode(bytes, count, &records);
  FUZZ_CHECK(records == WholeRecords(bytes, count), "read another number of records");
  CheckSpans(spans, records);
  // Each character of a whole record gets back what was written for it.
  std::vector<CharStyle> back(records);
  std::vector<std::string> backFonts(records, "System");
  for (CharStyle& c : back) c.size = -1;
  for (const StyleSpan& s : spans)
    for (int32_t i = s.start; i < s.end; ++i) switch (s.kind) {
        case StyleSpan::kBold: back[i].bold = true; break;
        case StyleSpan::kItalic: back[i].italic = true; break;
        case StyleSpan::kUnderline: back[i].underline = true; break;
        case StyleSpan::kSize: back[i].size = (int32_t)s.value; break;
        case StyleSpan::kColour: back[i].colour = s.value; break;
        case StyleSpan::kFont:
          backFonts[i] = std::string(s.font.IsEmpty() ? "" : s.font.CString(), s.font.Length());
          break;
      }
  for (int32_t i = 0; i < records; ++i) {
    const CharStyle& w = styles[i];
    int32_t size = w.size < 0 ? 0 : w.size > 255 ? 255 : w.size;
    FUZZ_CHECK(back[i].bold == w.bold && back[i].italic == w.italic &&
                   back[i].underline == w.underline,
               "the flags of character " + std::to_string(i));
    FUZZ_CHECK(back[i].size == size, "the size of character " + std::to_string(i));
    FUZZ_CHECK(back[i].colour == w.colour, "the colour of character " + std::to_string(i));
    bool system = string(fonts[i].c_str()).Compare(string("System")) == 0;
    FUZZ_CHECK(system ? string(backFonts[i].c_str()).Compare(string("System")) == 0
                      : backFonts[i] == Kept(fonts[i]),
               "the font of character " + std::to_string(i) + ": " + fuzz::Printable(backFonts[i]));
  }
  fuzz::Feature(2, (uint32_t)(records == count) + 2 * (uint32_t)(count > 8 ? 8 : count));
}

void Run(fuzz::Reader& r) {
  if (r.Byte() & 1)
    RunWritten(r);
  else
    RunRaw(r);
}

void Generate(fuzz::Random& random, fuzz::Writer& w) {
  w.Byte(1);
  int32_t count = random.Below(40);
  w.Byte((uint8_t)count);
  for (int32_t i = 0; i < count; ++i) {
    w.Byte((uint8_t)random.Below(16));
    w.Byte((uint8_t)random.Below(6));
    w.U16((uint16_t)random.Below(300));
    w.U32(random.Below(2) ? 0xFF0000 : random.Next());
  }
  w.Bool(random.Below(2));
  w.U16((uint16_t)random.Next());
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Harness h;
  h.name = "fuzz_styledata";
  h.generate = Generate;
  h.run = Run;
  h.seeds = {std::string("\x00\x03\x00\x0c\x00\x0c\x00\x0c", 8),
             std::string("\x00\x02\x19\x04Mono\xff\x00\x00\x0e\x00\x0e", 14),
             std::string("\x00\x05\x08\xff" "abc", 7),
             std::string("\x00\x04\x10\xff\xff", 5)};
  h.dictionary = {std::string("\x08\x04Mono", 6), std::string("\x10\xff\x00\x00", 4),
                  std::string("\x00\x0c", 2), std::string("\x08\xff", 2)};
  return fuzz::Main(argc, argv, h);
}

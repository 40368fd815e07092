/*
 * Packs the style of each character into a byte record and unpacks such records into spans. The
 * writer must get the characters in text order, since it writes a font only when it differs from
 * the one it remembers from the call before. The decoder moves a byte offset and a character index
 * forward together, keeps one open run per kind of style, and passes a run to SpanSink when that
 * style changes or the records end. Spans therefore arrive in the order they end, not the order
 * they start.
 */
#include "controls/editcontrol/StyleData.h"

#include <glib.h>

namespace {

enum : uint8_t { kBold = 1, kItalic = 2, kUnderline = 4, kFontRecord = 8, kColourRecord = 16 };
constexpr int32_t kLongestName = 255;

// The name's bytes, cut at a character's border to what a length byte can
// say.
std::string RecordName(const string& font) {
  string utf8 = font.GetUTF8String();
  std::string bytes(utf8.IsEmpty() ? "" : utf8.CString(), utf8.Length());
  if ((int32_t)bytes.size() <= kLongestName) return bytes;
  // bytes[cut] is the first byte left out. With 254 ASCII bytes and then a two-byte character,
  // bytes[255] is that character's second byte, so cut steps back to 254 and the whole character
  // goes.
  size_t cut = kLongestName;
  // Back to the first byte of a character (never one of 10xxxxxx).
  while (cut > 0 && ((uint8_t)bytes[cut] & 0xC0) == 0x80) --cut;
  return bytes.substr(0, cut);
}

// Where one kind of style is open, from which character.
struct OpenRun {
  bool open = false;
  int32_t start = 0;
  uint32_t value = 0;
};

class SpanSink {
 public:
  explicit SpanSink(std::vector<StyleSpan>* spans) : mSpans(spans) {}
  void Add(StyleSpan::Kind kind, int32_t start, int32_t end, uint32_t value = 0,
           const string& font = string()) {
    if (end <= start) return;
    StyleSpan span{kind, start, end, value, font};
    mSpans->push_back(span);
  }

 private:
  std::vector<StyleSpan>* mSpans;
};

// A flag bit that opens a run at the first character with it and closes
// the run at the first without it.
void TrackFlag(SpanSink& sink, OpenRun& run, StyleSpan::Kind kind, bool on, int32_t at) {
  // Bold on characters 2 and 3 but not on 4 gives [2, 4). A run that reaches the last character
  // stays open here, and the caller must close it.
  if (on && !run.open) {
    run.open = true;
    run.start = at;
  } else if (!on && run.open) {
    sink.Add(kind, run.start, at);
    run.open = false;
  }
}

}  // namespace

void StyleDataWriter::Add(const CharStyle& style) {
  bool newFont = style.font.Compare(mPreviousFont) != 0;
  bool coloured = (style.colour & 0xFFFFFF) != 0;
  // A first character in bold red System at 12 points gets flags 1 + 16 = 17, so its record is 11
  // FF 00 00 0C in hex.
  uint8_t flags = (style.bold ? kBold : 0) | (style.italic ? kItalic : 0) |
                  (style.underline ? kUnderline : 0) | (newFont ? kFontRecord : 0) |
                  (coloured ? kColourRecord : 0);
  mBytes += (char)flags;
  if (newFont) {
    std::string name = RecordName(style.font);
    mBytes += (char)(uint8_t)name.size();
    mBytes += name;
    // The uncut name is remembered, so two long names that differ only after the cut still count
    // as different fonts.
    mPreviousFont = style.font;
  }
  if (coloured) {
    mBytes += (char)(uint8_t)(style.colour >> 16);
    mBytes += (char)(uint8_t)(style.colour >> 8);
    mBytes += (char)(uint8_t)style.colour;
  }
  // A size no byte can hold is the largest one can.
  mBytes += (char)(uint8_t)CLAMP(style.size, 0, 255);
}

int32_t DecodeStyleData(const uint8_t* data, int32_t length, int32_t characters,
                        std::vector<StyleSpan>* spans) {
  SpanSink sink(spans);
  OpenRun bold, italic, underline, colour, size;
  string pendingFont;
  int32_t fontStart = 0;
  int32_t at = 0;
  int32_t offset = 0;
  while (data && offset < length && at < characters) {
    // p runs ahead through the record while offset stays put, so a break leaves the count and the
    // open runs as the last whole record left them.
    int32_t p = offset;
    uint8_t flags = data[p++];
    string font;
    uint32_t rgb = 0;
    if (flags & kFontRecord) {
      if (p >= length) break;
      int32_t n = data[p++];
      if (n > length - p) break;
      font = string(data + p, n, kEncodingUTF8);
      p += n;
    }
    if (flags & kColourRecord) {
      if (length - p < 3) break;
      rgb = (uint32_t)data[p] << 16 | (uint32_t)data[p + 1] << 8 | data[p + 2];
      p += 3;
    }
    if (p >= length) break;
    uint32_t points = data[p++];
    offset = p;  // the record is whole

    TrackFlag(sink, bold, StyleSpan::kBold, flags & kBold, at);
    TrackFlag(sink, italic, StyleSpan::kItalic, flags & kItalic, at);
    TrackFlag(sink, underline, StyleSpan::kUnderline, flags & kUnderline, at);
    if (flags & kFontRecord) {
      // No name is pending before the first font record, so characters still in the starting font
      // get no font span.
      if (!pendingFont.IsEmpty()) sink.Add(StyleSpan::kFont, fontStart, at, 0, pendingFont);
      pendingFont = font;
      fontStart = at;
    }
    if (flags & kColourRecord) {
      if (!colour.open || colour.value != rgb) {
        if (colour.open) sink.Add(StyleSpan::kColour, colour.start, at, colour.value);
        colour = OpenRun{true, at, rgb};
      }
    } else if (colour.open) {
      sink.Add(StyleSpan::kColour, colour.start, at, colour.value);
      colour.open = false;
    }
    // Every record has a size, so size spans leave no gaps: sizes 12, 12, 14 give [0, 2) and [2,
    // 3).
    if (!size.open || size.value != points) {
      if (size.open) sink.Add(StyleSpan::kSize, size.start, at, size.value);
      size = OpenRun{true, at, points};
    }
    ++at;
  }
  // Open runs end at the number of records read, which may be less than characters.
  if (bold.open) sink.Add(StyleSpan::kBold, bold.start, at);
  if (italic.open) sink.Add(StyleSpan::kItalic, italic.start, at);
  if (underline.open) sink.Add(StyleSpan::kUnderline, underline.start, at);
  if (!pendingFont.IsEmpty()) sink.Add(StyleSpan::kFont, fontStart, at, 0, pendingFont);
  if (colour.open) sink.Add(StyleSpan::kColour, colour.start, at, colour.value);
  if (size.open) sink.Add(StyleSpan::kSize, size.start, at, size.value);
  return at;
}

// The character styles of a styled GTK text view: the tags of its buffer,
// the selection's and any range's styles, the style runs built from them,
// and the style data that saves and restores the styles of a whole text.
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "builtins/text/StringFunctions.h"
#include "controls/editcontrol/EditControlGTK.h"
#include "controls/editcontrol/StyleData.h"
#include "graphics/fonts/FontMapping.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "support/platform/GLibOwners.h"
#include "support/report/FailureReport.h"
#include "support/strings/StringUtils.h"

namespace {

// A list's links only: the tags belong to the table.
using SListPtr = GLibOwned<GSList, g_slist_free>;

// A tag's name is its prefix with the value written straight after it, so a style can be read back
// from the name alone: 12 points is "fontSize12".
const char kFontPrefix[] = "fontName";
const char kSizePrefix[] = "fontSize";
const char kColourPrefix[] = "foregroundColor";
const char kBlack[] = "000000000000";
// Sizes a tag takes, in GTK points: what a font can be drawn at.
constexpr int32_t kSmallestSize = 1;
constexpr int32_t kLargestSize = 1000;

std::string Bytes(const string& s) {
  string utf8 = s.GetUTF8String();
  return std::string(utf8.IsEmpty() ? "" : utf8.CString(), utf8.Length());
}

// Text as GTK takes it: valid UTF-8 (what is not becomes U+FFFD).
std::string ValidUTF8(const std::string& bytes) {
  // Given a length, g_utf8_validate refuses a zero byte as well, so a text holding one is mended
  // too. The mended copy then has no zero byte inside, and building the result from its bare
  // pointer takes all of it.
  if (g_utf8_validate(bytes.data(), bytes.size(), nullptr)) return bytes;
  GCharPtr mended(g_utf8_make_valid(bytes.data(), bytes.size()));
  return std::string(mended.get());
}

bool HasPrefix(const char* name, const char* prefix) {
  return name && g_ascii_strncasecmp(name, prefix, strlen(prefix)) == 0;
}

// The rest of the name of the character's first tag of the family, or
// null.
const char* CharValue(const GtkTextIter* at, const char* prefix) {
  // ApplyPrefixedTag clears a family's other tags from a range before it applies one, so a
  // character it styled carries one tag of the family and the first match settles the value.
  SListPtr tags(gtk_text_iter_get_tags(at));
  for (GSList* t = tags.get(); t; t = t->next) {
    // The name lives as long as the tag, which the buffer's table keeps.
    const char* name = GTK_TEXT_TAG(t->data)->name;
    if (HasPrefix(name, prefix)) return name + strlen(prefix);
  }
  return nullptr;
}

bool IsFamilyTag(GtkTextTag* tag) {
  return HasPrefix(tag->name, kFontPrefix) || HasPrefix(tag->name, kSizePrefix) ||
         HasPrefix(tag->name, kColourPrefix);
}

// It gathers the tags for later, because the table must not be changed while GTK walks it.
void CollectFamilyTags(GtkTextTag* tag, gpointer data) {
  if (IsFamilyTag(tag)) static_cast<std::vector<GtkTextTag*>*>(data)->push_back(tag);
}

// The tags of the family that characters of [start, end) carry: those of
// the first character and those that begin inside, found from toggle to
// toggle, so the cost follows the range's own style changes.
std::vector<GtkTextTag*> PrefixedTagsIn(GtkTextBuffer* buffer, const char* prefix,
                                        int32_t start, int32_t end) {
  std::vector<GtkTextTag*> found;
  // A tag that stops and starts again inside the range comes up more than once but is listed once.
  // ApplyPrefixedTag may drop a listed tag from the table, and a second entry would then point to
  // a tag that may be gone.
  auto add = [&](GSList* list) {
    SListPtr tags(list);
    for (GSList* t = tags.get(); t; t = t->next) {
      GtkTextTag* tag = GTK_TEXT_TAG(t->data);
      if (HasPrefix(tag->name, prefix) &&
          std::find(found.begin(), found.end(), tag) == found.end())
        found.push_back(tag);
    }
  };
  GtkTextIter at, stop;
  gtk_text_buffer_get_iter_at_offset(buffer, &at, start);
  gtk_text_buffer_get_iter_at_offset(buffer, &stop, end);
  add(gtk_text_iter_get_tags(&at));
  // The search finds toggles after the iterator, so tags at start come from the call above. For
  // the range [3, 8) with tags on [0, 5) and [5, 9), the first is found at 3 and the second by its
  // toggle at 5; a tag beginning at 8 is left out, as end is exclusive.
  while (gtk_text_iter_forward_to_tag_toggle(&at, nullptr) && gtk_text_iter_compare(&at, &stop) < 0)
    add(gtk_text_iter_get_toggled_tags(&at, TRUE));
  return found;
}

// No character of the buffer carries the tag (GTK finds a tag's toggles
// through its own index, without walking the text).
bool TagUnused(GtkTextBuffer* buffer, GtkTextTag* tag) {
  GtkTextIter at;
  gtk_text_buffer_get_start_iter(buffer, &at);
  // The forward search passes over a toggle at the start itself, so a tag beginning on the first
  // character is caught by the separate test there.
  return !gtk_text_iter_has_tag(&at, tag) && !gtk_text_iter_forward_to_tag_toggle(&at, tag);
}

// The dialect's colour as the tag's twelve digits, red first.
std::string ColourDigits(uint32_t colour) {
  // Multiplying by 257 repeats a byte in both halves of sixteen bits, so 0xFF becomes FFFF and
  // 0x102080 gives "101020208080". Twelve digits and the terminator fit the buffer.
  char digits[16];
  snprintf(digits, sizeof digits, "%04X%04X%04X", ((colour >> 16) & 0xFF) * 257,
           ((colour >> 8) & 0xFF) * 257, (colour & 0xFF) * 257);
  return digits;
}

RGBColor ColourOfDigits(const std::string& digits) {
  if (digits.size() < 12) return RGBColor{0, 0, 0};
  return RGBColor{(uint16_t)ParseHexDigits(digits.data(), 4),
                  (uint16_t)ParseHexDigits(digits.data() + 4, 4),
                  (uint16_t)ParseHexDigits(digits.data() + 8, 4)};
}

uint32_t PackedColour(const RGBColor& c) {
  // Undoes the widening of ColourDigits: 0x8080 / 257 is 0x80 again. A channel between two such
  // steps rounds down, and the largest, 0xFFFF, gives 0xFF, so no channel spills into the next.
  return (uint32_t)(c.red / 257) << 16 | (uint32_t)(c.green / 257) << 8 | (uint32_t)(c.blue / 257);
}

}  // namespace

// Tags

void EditControlGTK::SetTag(GtkTextTag* tag, int32_t start, int32_t end, bool on) {
  if (!tag || end <= start) return;
  mStyleRunsStale = true;
  GtkTextIter from, to;
  gtk_text_buffer_get_iter_at_offset(mBuffer.Get(), &from, start);
  gtk_text_buffer_get_iter_at_offset(mBuffer.Get(), &to, end);
  if (on)
    gtk_text_buffer_apply_tag(mBuffer.Get(), tag, &from, &to);
  else
    gtk_text_buffer_remove_tag(mBuffer.Get(), tag, &from, &to);
}

// The character at start has the tag, and the tag runs on to end at least.
bool EditControlGTK::TagCovers(GtkTextTag* tag, int32_t start, int32_t end) {
  if (!tag) return false;
  GtkTextIter at;
  gtk_text_buffer_get_iter_at_offset(mBuffer.Get(), &at, start);
  if (!gtk_text_iter_has_tag(&at, tag)) return false;
  // The character at start has the tag, so the next toggle is where it ends. A tag on [2, 7)
  // covers 2 to 7, since 7 >= 7, but not 2 to 8.
  GtkTextIter toggle = at;
  gtk_text_iter_forward_to_tag_toggle(&toggle, tag);
  return gtk_text_iter_get_offset(&toggle) >= end;
}

// Reads the family's value over [start, end) and reports whether it is the same throughout. A
// character without such a tag counts as having fallback, so untagged text and text tagged with
// the default value agree. With sizes 12, 12 and 14 the third character returns false while *value
// still holds "12", so callers must go by the result. An empty range yields fallback.
bool EditControlGTK::PrefixedValue(const char* prefix, int32_t start, int32_t end,
                                   const std::string& fallback, std::string* value) {
  *value = fallback;
  if (end <= start) return true;
  GtkTextIter at;
  gtk_text_buffer_get_iter_at_offset(mBuffer.Get(), &at, start);
  for (int32_t i = start; i < end && !gtk_text_iter_is_end(&at); ++i) {
    const char* found = CharValue(&at, prefix);
    std::string here = found ? found : fallback;
    if (i == start)
      *value = here;
    else if (here != *value)
      return false;
    gtk_text_iter_forward_char(&at);
  }
  return true;
}

// The tags of the family that the range carries leave it, and those no
// character carries any more leave the table; then the one for suffix
// (made on its first use) covers it. A style costs what its range holds,
// not every value the field ever had.
void EditControlGTK::ApplyPrefixedTag(const char* prefix, const std::string& suffix,
                                      const char* property, const void* value, int32_t start,
                                      int32_t end) {
  // Leaving here keeps an empty range from creating a tag that no character would carry.
  if (end <= start) return;
  mStyleRunsStale = true;
  GtkTextTagTable* table = gtk_text_buffer_get_tag_table(mBuffer.Get());
  std::string name = std::string(prefix) + suffix;
  GtkTextTag* tag = gtk_text_tag_table_lookup(table, name.c_str());
  for (GtkTextTag* old : PrefixedTagsIn(mBuffer.Get(), prefix, start, end)) {
    // The wanted tag may cover part of the range already. It is left alone, as removing it from
    // the table could leave tag pointing to something released; the last SetTag extends it over
    // the rest.
    if (old == tag) continue;
    SetTag(old, start, end, false);
    if (TagUnused(mBuffer.Get(), old)) gtk_text_tag_table_remove(table, old);
  }
  if (!tag) {
    // Comes before the new tag is made: that one covers no character yet, and the sweep would
    // remove it as unused.
    SweepUnusedTags();
    tag = gtk_text_buffer_create_tag(mBuffer.Get(), name.c_str(), nullptr);
    // g_object_set takes the value as an unchecked variable argument, so the property's name
    // decides how value is read: a gint for "size", a GdkColor for "foreground-gdk", a C string
    // otherwise. A property of another type needs its own branch.
    if (!strcmp(property, "size"))
      g_object_set(tag, property, *static_cast<const gint*>(value), nullptr);
    else if (!strcmp(property, "foreground-gdk"))
      g_object_set(tag, property, static_cast<const GdkColor*>(value), nullptr);
    else
      g_object_set(tag, property, static_cast<const char*>(value), nullptr);
  }
  SetTag(tag, start, end, true);
}

// Deleting text can leave tags that no character carries, and ApplyPrefixedTag does not meet those
// in its range. They are looked for once the table has doubled and grown by 64 more: after a sweep
// that left 100 tags, the next one runs at 264. So the walk over the table does not follow each
// new style.
void EditControlGTK::SweepUnusedTags() {
  GtkTextTagTable* table = gtk_text_buffer_get_tag_table(mBuffer.Get());
  if (gtk_text_tag_table_get_size(table) < 2 * mTagsAfterSweep + 64) return;
  std::vector<GtkTextTag*> tags;
  gtk_text_tag_table_foreach(table, CollectFamilyTags, &tags);
  for (GtkTextTag* tag : tags)
    if (TagUnused(mBuffer.Get(), tag)) gtk_text_tag_table_remove(table, tag);
  mTagsAfterSweep = gtk_text_tag_table_get_size(table);
}

std::string EditControlGTK::DefaultFamily() { return Bytes(GTKMapFontName(mFont.name, true)); }

std::string EditControlGTK::DefaultSize() {
  return std::to_string(GTKMapFontSize(mFont.size, true));
}

// A bare caret is widened to the character after it: at 5 the range is [5, 6), so the getters tell
// the style there. At the end of the text no character follows, and PrefixedValue yields the
// default.
void EditControlGTK::StyleRangeOfSelection(int32_t* start, int32_t* end) {
  *start = GetSelStart();
  *end = GetSelEnd();
  if (*end <= *start) *end = *start + 1;
}

// Ranges

void EditControlGTK::SetRangeBold(int32_t start, int32_t length, bool on) {
  if (StylesOn()) SetTag(mBoldTag, start, start + length, on);
}
void EditControlGTK::SetRangeItalic(int32_t start, int32_t length, bool on) {
  if (StylesOn()) SetTag(mItalicTag, start, start + length, on);
}
void EditControlGTK::SetRangeUnderline(int32_t start, int32_t length, bool on) {
  if (StylesOn()) SetTag(mUnderlineTag, start, start + length, on);
}

void EditControlGTK::SetRangeFont(int32_t start, int32_t length, const string& name) {
  if (!StylesOn()) return;
  std::string family = ValidUTF8(Bytes(GTKMapFontName(name, true)));
  ApplyPrefixedTag(kFontPrefix, family, "family", family.c_str(), start, start + length);
}

void EditControlGTK::SetRangeSize(int32_t start, int32_t length, int32_t size) {
  if (!StylesOn()) return;
  // Mapped first and clamped after, so a mapped size of 0 becomes 1. The tag is named by points
  // while GTK's "size" property is in Pango units: 12 points are named "12" and set as 12288.
  gint points = CLAMP(GTKMapFontSize(size, true), kSmallestSize, kLargestSize);
  gint pango = points * PANGO_SCALE;
  ApplyPrefixedTag(kSizePrefix, std::to_string(points), "size", &pango, start, start + length);
}

void EditControlGTK::SetRangeColor(int32_t start, int32_t length, uint32_t colour) {
  if (!StylesOn()) return;
  std::string digits = ColourDigits(colour);
  RGBColor c = ColourOfDigits(digits);
  GdkColor gdk = {0, c.red, c.green, c.blue};
  ApplyPrefixedTag(kColourPrefix, digits, "foreground-gdk", &gdk, start, start + length);
}

// A partly bold range answers false, as TagCovers wants the tag from start through to end without
// a break.
bool EditControlGTK::GetRangeBold(int32_t start, int32_t length) {
  return StylesOn() && TagCovers(mBoldTag, start, start + length);
}
bool EditControlGTK::GetRangeItalic(int32_t start, int32_t length) {
  return StylesOn() && TagCovers(mItalicTag, start, start + length);
}
bool EditControlGTK::GetRangeUnderline(int32_t start, int32_t length) {
  return StylesOn() && TagCovers(mUnderlineTag, start, start + length);
}

string EditControlGTK::GetRangeFont(int32_t start, int32_t length) {
  if (!StylesOn()) return EditControl::GetRangeFont(start, length);
  std::string family;
  if (!PrefixedValue(kFontPrefix, start, start + length, DefaultFamily(), &family))
    return string("");
  return GTKMapFontName(string(family.data(), (int32_t)family.size(), kEncodingUTF8), false);
}

int32_t EditControlGTK::GetRangeSize(int32_t start, int32_t length) {
  if (!StylesOn()) return 0;
  std::string size;
  if (!PrefixedValue(kSizePrefix, start, start + length, DefaultSize(), &size)) return 0;
  return GTKMapFontSize(atoi(size.c_str()), false);
}

uint32_t EditControlGTK::GetRangeColor(int32_t start, int32_t length) {
  if (!StylesOn()) return 0;
  std::string digits;
  // Mixed colours give 0, the same value as black; code that must tell the two apart goes by
  // PrefixedValue's result, as GetSelTextColor does.
  if (!PrefixedValue(kColourPrefix, start, start + length, kBlack, &digits)) return 0;
  return PackedColour(ColourOfDigits(digits));
}

// The selection

void EditControlGTK::SetSelBold(bool on) {
  // With a bare caret nothing is changed or remembered for text typed next, though GetSelBold does
  // answer there, for the character after it.
  if (StylesOn() && HasSelection()) SetTag(mBoldTag, GetSelStart(), GetSelEnd(), on);
}
void EditControlGTK::SetSelItalic(bool on) {
  if (StylesOn() && HasSelection()) SetTag(mItalicTag, GetSelStart(), GetSelEnd(), on);
}
void EditControlGTK::SetSelUnderline(bool on) {
  if (StylesOn() && HasSelection()) SetTag(mUnderlineTag, GetSelStart(), GetSelEnd(), on);
}

// Font, size and colour stay.
void EditControlGTK::SetSelPlain(bool) {
  if (!mTextViewKind || !HasSelection()) return;
  mStyleRunsStale = true;
  for (GtkTextTag* tag : {mBoldTag, mItalicTag, mUnderlineTag})
    SetTag(tag, GetSelStart(), GetSelEnd(), false);
}

void EditControlGTK::SetSelTextFont(const string& name) {
  if (StylesOn() && HasSelection()) SetRangeFont(GetSelStart(), GetSelLength(), name);
}
void EditControlGTK::SetSelTextSize(int32_t size) {
  if (StylesOn() && HasSelection()) SetRangeSize(GetSelStart(), GetSelLength(), size);
}
void EditControlGTK::SetSelTextColor(const RGBColor& colour) {
  // Packing keeps eight bits a channel: a red of 0x1234 becomes 0x12 and is stored as 1212.
  if (StylesOn() && HasSelection())
    SetRangeColor(GetSelStart(), GetSelLength(), PackedColour(colour));
}

bool EditControlGTK::GetSelBold() {
  return StylesOn() && TagCovers(mBoldTag, GetSelStart(), GetSelEnd());
}
bool EditControlGTK::GetSelItalic() {
  return StylesOn() && TagCovers(mItalicTag, GetSelStart(), GetSelEnd());
}
bool EditControlGTK::GetSelUnderline() {
  return StylesOn() && TagCovers(mUnderlineTag, GetSelStart(), GetSelEnd());
}

string EditControlGTK::GetSelTextFont() {
  if (!StylesOn()) return string();
  int32_t start, end;
  StyleRangeOfSelection(&start, &end);
  return GetRangeFont(start, end - start);
}

int32_t EditControlGTK::GetSelTextSize() {
  if (!StylesOn()) return 0;
  int32_t start, end;
  StyleRangeOfSelection(&start, &end);
  return GetRangeSize(start, end - start);
}

// A mixed selection leaves the colour as it was.
void EditControlGTK::GetSelTextColor(RGBColor* colour) {
  if (!StylesOn()) return;
  int32_t start, end;
  StyleRangeOfSelection(&start, &end);
  std::string digits;
  if (PrefixedValue(kColourPrefix, start, end, kBlack, &digits)) *colour = ColourOfDigits(digits);
}

// Style runs

void EditControlGTK::RebuildStyleRuns() {
  // The runs are a cache over the buffer. Code that changes text or styles must set
  // mStyleRunsStale, or indexes and positions would be worked out from the old runs.
  if (!mStyleRunsStale) return;
  mStyleRuns.clear();
  int32_t count = GetTextLength();
  std::string text;
  StyleRunValues run;
  GtkTextIter at;
  gtk_text_buffer_get_start_iter(mBuffer.Get(), &at);
  for (int32_t i = 0; i < count; ++i) {
    StyleRunValues here;
    here.bold = GetRangeBold(i, 1);
    here.italic = GetRangeItalic(i, 1);
    here.underline = GetRangeUnderline(i, 1);
    here.font = GetRangeFont(i, 1);
    here.size = GetRangeSize(i, 1);
    here.colour = GetRangeColor(i, 1);
    // At i = 0 there is no run to compare with yet. For "abC" with a bold C, same is false at the
    // third character: "ab" is stored with the old values, run takes those of C, and the text
    // starts afresh.
    bool same = i > 0 && here.bold == run.bold && here.italic == run.italic &&
                here.underline == run.underline && here.size == run.size &&
                here.colour == run.colour && here.font.Compare(run.font) == 0;
    if (i > 0 && !same) {
      run.text = string(text.data(), (int32_t)text.size(), kEncodingUTF8);
      mStyleRuns.push_back(run);
      text.clear();
    }
    if (!same) run = here;
    char utf8[8];
    text.append(utf8, g_unichar_to_utf8(gtk_text_iter_get_char(&at), utf8));
    gtk_text_iter_forward_char(&at);
  }
  // The last run has no change after it to store it, so it is stored here; an empty text yields no
  // run.
  if (count > 0) {
    run.text = string(text.data(), (int32_t)text.size(), kEncodingUTF8);
    mStyleRuns.push_back(run);
  }
  mStyleRunsStale = false;
}

// Turns a run's index into the offset of its first character by adding the lengths of the runs
// before it: runs of 3, 4 and 5 characters put index 2 at 7. On success the runs are fresh, so the
// caller may index mStyleRuns straight away; on false an exception has been raised and *position
// is not set. allowEnd admits the index just past the last run.
bool EditControlGTK::RunPosition(int32_t index, bool allowEnd, int32_t* position) {
  RebuildStyleRuns();
  int32_t count = (int32_t)mStyleRuns.size();
  if (index < 0 || index > count || (index == count && !allowEnd)) {
    RuntimeRaiseOutOfBoundsException();
    return false;
  }
  *position = 0;
  for (int32_t i = 0; i < index; ++i) *position += StringDBCSLen(mStyleRuns[i].text.Storage());
  return true;
}

int32_t EditControlGTK::GetStyleRunCount() {
  if (!StylesOn()) return 0;
  RebuildStyleRuns();
  return (int32_t)mStyleRuns.size();
}

RuntimeObject* EditControlGTK::GetStyleRun(int32_t index) {
  int32_t position;
  if (!StylesOn() || !RunPosition(index, false, &position)) return nullptr;
  return NewStyleRunObject(mStyleRuns[index]);
}

void EditControlGTK::InsertRunAt(RuntimeObject* run, int32_t position) {
  StyleRunValues values;
  StyleRunValuesOf(run, &values);
  // The length is counted in the mended text, since that is what enters the buffer and the style
  // calls below must cover exactly it.
  std::string text = ValidUTF8(Bytes(values.text));
  int32_t length = (int32_t)g_utf8_strlen(text.data(), text.size());
  GtkTextIter at;
  gtk_text_buffer_get_iter_at_offset(mBuffer.Get(), &at, position);
  mStyleRunsStale = true;
  ApplicationChange change;
  gtk_text_buffer_insert(mBuffer.Get(), &at, text.data(), (gint)text.size());
  // Each style is set whether on or off, because text inserted inside a tagged stretch takes on
  // that tag: a plain run put into bold text must have the bold removed.
  SetRangeBold(position, length, values.bold);
  SetRangeItalic(position, length, values.italic);
  SetRangeUnderline(position, length, values.underline);
  SetRangeFont(position, length, values.font);
  SetRangeSize(position, length, values.size);
  SetRangeColor(position, length, values.colour);
}

void EditControlGTK::InsertStyleRun(RuntimeObject* run, int32_t index) {
  if (!StylesOn()) return;
  if (!run) {
    RuntimeRaiseNilObjectException();
    return;
  }
  int32_t position;
  // The end is allowed, so an index equal to the run count appends, and 0 works in an empty text.
  if (RunPosition(index, true, &position)) InsertRunAt(run, position);
}

void EditControlGTK::AppendStyleRun(RuntimeObject* run) {
  if (!StylesOn()) return;
  if (!run) {
    RuntimeRaiseNilObjectException();
    return;
  }
  InsertRunAt(run, GetTextLength());
}

void EditControlGTK::RemoveStyleRun(int32_t index) {
  int32_t position;
  if (!StylesOn() || !RunPosition(index, false, &position)) return;
  // Read from the cached run while it still matches the buffer; the deletion below makes the cache
  // out of date.
  int32_t length = StringDBCSLen(mStyleRuns[index].text.Storage());
  GtkTextIter from, to;
  gtk_text_buffer_get_iter_at_offset(mBuffer.Get(), &from, position);
  gtk_text_buffer_get_iter_at_offset(mBuffer.Get(), &to, position + length);
  mStyleRunsStale = true;
  ApplicationChange change;
  gtk_text_buffer_delete(mBuffer.Get(), &from, &to);
}

RuntimeObject* EditControlGTK::GetStyleRunRange(int32_t index) {
  int32_t position;
  if (!StylesOn() || !RunPosition(index, false, &position)) return nullptr;
  RuntimeObject* range = NewRangeObject(position, StringDBCSLen(mStyleRuns[index].text.Storage()));
  if (!range) QNReportAssertion(__FILE__, __LINE__, "td");
  return range;
}

// Style data

string EditControlGTK::GetTextStyleData() {
  if (!StylesOn()) return EditControl::GetTextStyleData();
  StyleDataWriter writer;
  int32_t count = GetTextLength();
  for (int32_t i = 0; i < count; ++i) {
    CharStyle style;
    style.bold = GetRangeBold(i, 1);
    style.italic = GetRangeItalic(i, 1);
    style.underline = GetRangeUnderline(i, 1);
    style.font = GetRangeFont(i, 1);
    style.size = GetRangeSize(i, 1);
    style.colour = GetRangeColor(i, 1);
    writer.Add(style);
  }
  const std::string& bytes = writer.Bytes();
  // The bytes are style data, not text, so no encoding is given.
  return string(bytes.data(), (int32_t)bytes.size());
}

void EditControlGTK::SetTextAndStyle(const string& text, const string& style) {
  if (!StylesOn()) {
    EditControl::SetTextAndStyle(text, style);
    return;
  }
  mStyleRunsStale = true;
  // The text goes in first: the spans are offsets into it, and its length is handed to the
  // decoder. Fresh text carries no tags, so the spans need only switch styles on.
  SetText(text);
  std::vector<StyleSpan> spans;
  int32_t read = DecodeStyleData(reinterpret_cast<const uint8_t*>(style.IsEmpty() ? "" : style.CString()),
                                 style.Length(), GetTextLength(), &spans);
  for (const StyleSpan& span : spans) {
    // A span stops before its end offset: [2, 5) is 3 characters. Where two spans of one family
    // overlap, the later replaces the earlier there.
    int32_t length = span.end - span.start;
    switch (span.kind) {
      case StyleSpan::kBold: SetRangeBold(span.start, length, true); break;
      case StyleSpan::kItalic: SetRangeItalic(span.start, length, true); break;
      case StyleSpan::kUnderline: SetRangeUnderline(span.start, length, true); break;
      case StyleSpan::kFont: SetRangeFont(span.start, length, span.font); break;
      case StyleSpan::kSize: SetRangeSize(span.start, length, (int32_t)span.value); break;
      case StyleSpan::kColour: SetRangeColor(span.start, length, span.value); break;
    }
  }
  SetSelStart(read);
}

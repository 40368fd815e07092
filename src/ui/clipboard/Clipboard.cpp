/*
 * Carries text, typed data and pictures between the dialect's Clipboard object and GTK selections.
 * Text is written to and read from the shared clipboard directly. Typed data and pictures are
 * copied into an OwnedSelection, offered under a selection name of their own and found again
 * through the Owned map, so reading them back never waits for another process. GTK holds the same
 * record as callback data, and its clear callback takes the record out of the map and frees it.
 * The Clipboard object stores none of this content.
 */
#include "ui/clipboard/Clipboard.h"

#include <gtk/gtk.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "builtins/text/EndOfLine.h"
#include "graphics/port/DrawablePane.h"
#include "graphics/pictures/Picture.h"
#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/platform/GLibOwners.h"
#include "support/strings/TextEncoding.h"
#include "ui/gtk/GTKHelpers.h"
#include "ui/input/InputHold.h"

namespace {

// What this process offers on one of its own selections: typed data (its
// encoding and bytes) or a picture (RGB rows, 8 bits a channel).
struct OwnedSelection {
  // Both the selection's name and the key in the map, so the clear callback can find its entry
  // from the record alone.
  std::string name;
  uint32_t encoding = 0;
  std::string bytes;
  int32_t width = 0, height = 0, stride = 0;
  // Empty pixels mark the record as typed data. A picture has at least one row of bytes here,
  // because its setter refuses a width or height of zero.
  std::vector<uint8_t> pixels;
};

// The selections this process owns now, by name; an entry leaves when GTK
// clears the selection (replaced, or taken by another owner).
std::map<std::string, OwnedSelection*>& Owned() {
  static std::map<std::string, OwnedSelection*> owned;
  return owned;
}

const char kPictureSelection[] = "_PictureClipboard";

std::string SelectionName(const string& type) {
  string utf8 = type.GetUTF8String();
  // Type "TEXT" becomes "_TEXT". A type named "PictureClipboard" gives the picture's own name, so
  // the readers also check which kind of record they found.
  return "_" + std::string(utf8.Length() > 0 ? utf8.CString() : "", (size_t)utf8.Length());
}

OwnedSelection* FindOwned(const std::string& name) {
  auto it = Owned().find(name);
  return it == Owned().end() ? nullptr : it->second;
}

void PutLittle32(std::string* out, uint32_t value) {
  // Lowest byte first whatever the machine's order: 0x01020304 is written as 04 03 02 01.
  for (int i = 0; i < 4; i++) out->push_back((char)((value >> (8 * i)) & 0xFF));
}

// Another application asking: the bytes themselves, after their
// encoding and length (typed data) or the row stride, height and width
// (a picture), all 32-bit little-endian.
void GetSelection(GtkClipboard*, GtkSelectionData* data, guint, gpointer owner) {
  OwnedSelection* s = static_cast<OwnedSelection*>(owner);
  std::string out;
  // Typed data gets an 8-byte head and a picture a 12-byte one; three bytes of typed data
  // therefore go out as 11 bytes.
  if (s->pixels.empty()) {
    PutLittle32(&out, s->encoding);
    PutLittle32(&out, (uint32_t)s->bytes.size());
    out += s->bytes;
  } else {
    PutLittle32(&out, (uint32_t)s->stride);
    PutLittle32(&out, (uint32_t)s->height);
    PutLittle32(&out, (uint32_t)s->width);
    out.append((const char*)s->pixels.data(), s->pixels.size());
  }
  // Format 8 declares plain bytes, so nothing is swapped on the way. GTK copies them, which lets
  // the buffer be a local.
  gtk_selection_data_set(data, data->target, 8, (const guchar*)out.data(), (gint)out.size());
}

// Runs when the selection is replaced or lost, and is the one place that frees a record GTK
// accepted.
void ClearSelection(GtkClipboard*, gpointer owner) {
  OwnedSelection* s = static_cast<OwnedSelection*>(owner);
  auto it = Owned().find(s->name);
  // The entry goes only if it still names this record; a newer one under the same name must stay.
  if (it != Owned().end() && it->second == s) Owned().erase(it);
  delete s;
}

// Offers the selection's contents under one target; the record is this
// process's until GTK clears it.
void Offer(OwnedSelection* s, GdkAtom target) {
  // From here the record belongs to this function, and a caller must not touch it after the call:
  // it is either freed on failure or left to GTK.
  GtkClipboard* clipboard = GTKGetNamedClipboard(string(s->name.c_str()));
  if (!clipboard) {
    delete s;
    return;
  }
  GCharPtr targetName(gdk_atom_name(target));
  GtkTargetEntry entry = {targetName.get(), 0, 0};
  bool set = gtk_clipboard_set_with_data(clipboard, &entry, 1, GetSelection, ClearSelection, s);
  // When GTK refuses, it ignores the callbacks, so the record has to be freed here.
  if (!set) {
    delete s;
    return;
  }
  // Stored after the call, because setting the selection first clears the previous record of that
  // name, and that callback still has to find its own entry.
  Owned()[s->name] = s;
}

string TextOf(const std::string& bytes, uint32_t encoding) {
  return string(bytes.data(), (int32_t)bytes.size(), encoding);
}

}  // namespace

string ClipboardConvertLineEnds(const string& text) {
  static const string kLinefeed("\n");
  return ReplaceLineEndings(text.GetUTF8String(), kLinefeed);
}

extern "C" {

void ClipboardInitializer(RuntimeObject* clipboard) {
  reinterpret_cast<ClipboardObject*>(clipboard)->open = 1;
}

void ClipboardFinalizer(RuntimeObject* clipboard) { clipboardClose(clipboard); }

// Nothing to release: offered selections belong to the process and not to the object, so they
// outlive it.
void clipboardClose(RuntimeObject*) {}

void clipboardSetText(RuntimeObject*, stringStorage* text) {
  GtkClipboard* clipboard = GTKGetClipboard();
  if (!clipboard) return;
  string utf8 = string(text).GetUTF8String();
  // The length is in bytes of UTF-8. Empty text still replaces what the clipboard held.
  gtk_clipboard_set_text(clipboard, utf8.Length() > 0 ? utf8.CString() : "", utf8.Length());
}

void clipboardTextSetter(RuntimeObject* clipboard, int32_t, stringStorage* text) {
  clipboardSetText(clipboard, text);
}

stringStorage* clipboardTextGetter(RuntimeObject*, int32_t) {
  GtkClipboard* clipboard = GTKGetClipboard();
  if (!clipboard) return nullptr;
  // The owner's answer comes through the event loop; the user's input
  // waits for it, in order.
  InputHold hold;
  // GTK converts whatever the owner offers to UTF-8, hence the fixed encoding below. Null means
  // that no text could be had.
  GCharPtr text(gtk_clipboard_wait_for_text(clipboard));
  if (!text) return nullptr;
  return TextOf(text.get(), kEncodingUTF8).ExtractStringStorage();
}

bool clipboardTextAvailable(RuntimeObject*) {
  GtkClipboard* clipboard = GTKGetClipboard();
  if (!clipboard) return false;
  InputHold hold;
  return gtk_clipboard_wait_is_text_available(clipboard);
}

// Looks only in the map, so no event loop runs and no input has to be held.
bool clipboardMacDataAvailable(RuntimeObject*, stringStorage* type) {
  OwnedSelection* s = FindOwned(SelectionName(string(type)));
  return s && s->pixels.empty();
}

stringStorage* clipboardMacData(RuntimeObject*, stringStorage* type) {
  OwnedSelection* s = FindOwned(SelectionName(string(type)));
  if (!s || !s->pixels.empty()) return nullptr;
  return TextOf(s->bytes, s->encoding).ExtractStringStorage();
}

// Each type has its own selection: adding a second type leaves the first in place, while adding
// the same type again replaces it.
void clipboardAddMacData(RuntimeObject*, stringStorage* type, stringStorage* data) {
  string bytes(data);
  OwnedSelection* s = new OwnedSelection;
  s->name = SelectionName(string(type));
  // Kept beside the bytes so that clipboardMacData can rebuild the string in its original
  // encoding.
  s->encoding = bytes.Encoding();
  if (bytes.Length() > 0) s->bytes.assign(bytes.CString(), (size_t)bytes.Length());
  Offer(s, GDK_TARGET_STRING);
}

void clipboardPictureSetter(RuntimeObject*, int32_t, RuntimeObject* picture) {
  DrawablePane* pane = picture ? PictureGetPane(picture) : nullptr;
  GObjectRef<GdkPixbuf> pixbuf = pane ? pane->RGBPixbuf() : GObjectRef<GdkPixbuf>();
  // A null picture, or one that yields no pixels, leaves the earlier picture on offer.
  if (!pixbuf) return;
  gint width = gdk_pixbuf_get_width(pixbuf.Get()), height = gdk_pixbuf_get_height(pixbuf.Get());
  if (width <= 0 || height <= 0) return;
  OwnedSelection* s = new OwnedSelection;
  s->name = kPictureSelection;
  s->width = width;
  s->height = height;
  // Rows are stored without padding: a width of 5 gives 15 bytes a row. The pixbuf's rows may be
  // longer, so they are copied one at a time, each from its own row stride.
  s->stride = width * 3;
  s->pixels.resize((size_t)s->stride * (size_t)height);
  const guchar* rows = gdk_pixbuf_get_pixels(pixbuf.Get());
  int rowStride = gdk_pixbuf_get_rowstride(pixbuf.Get());
  for (gint y = 0; y < height; y++)
    memcpy(&s->pixels[(size_t)y * (size_t)s->stride], rows + (size_t)y * (size_t)rowStride,
           (size_t)s->stride);
  Offer(s, GDK_TARGET_PIXMAP);
}

RuntimeObject* clipboardPictureGetter(RuntimeObject*, int32_t) {
  OwnedSelection* s = FindOwned(kPictureSelection);
  if (!s || s->pixels.empty()) return nullptr;
  return PictureFromRGBRows(s->width, s->height, s->pixels.data(), s->stride);
}

bool clipboardPictureAvailable(RuntimeObject*) {
  OwnedSelection* s = FindOwned(kPictureSelection);
  return s && !s->pixels.empty();
}

bool ClipboardHasText() {
  // The entry points take an instance, so a temporary one is made and released on return.
  ObjectRef clipboard = ObjectRef::Adopt(DefinitionNewInstance(ClipboardClassDefinition()));
  return clipboardTextAvailable(clipboard.Get());
}

void ClipboardPutText(stringStorage* text, bool convert) {
  ObjectRef clipboard = ObjectRef::Adopt(DefinitionNewInstance(ClipboardClassDefinition()));
  if (!convert) {
    clipboardSetText(clipboard.Get(), text);
    return;
  }
  // The local keeps the converted text alive during the call that reads its storage.
  string converted = ClipboardConvertLineEnds(string(text));
  clipboardSetText(clipboard.Get(), converted.Storage());
}

}  // extern "C"

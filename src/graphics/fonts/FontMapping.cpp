/*
 * Turns font names and sizes into Pango font descriptions and lists the installed families. The
 * system family and size live in two file-wide variables filled from a setting's text; until then
 * the family is empty and the size 0, so "System" maps to an empty name. GTKMakeFontDescription
 * maps the name and size, searches the family list, and falls back to the system family when the
 * result does not load.
 */
#include "graphics/fonts/FontMapping.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <pango/pangocairo.h>

#include <string.h>

#include "objects/exceptions/ExceptionRaise.h"
#include "support/platform/GLibOwners.h"
#include "support/memory/GObjectRef.h"
#include "support/strings/TextEncoding.h"

namespace {

string gSystemFamily;
int32_t gSystemSize = 0;

// The installed families, listed once.
struct FamilyList {
  PangoFontFamily** families = nullptr;
  int count = 0;
};

// Filled on the first call and kept for the rest of the run, so a family's number does not change
// between calls.
const FamilyList& Families() {
  static FamilyList list = [] {
    FamilyList l;
    pango_font_map_list_families(pango_cairo_font_map_get_default(), &l.families, &l.count);
    return l;
  }();
  return list;
}

string FromUTF8(const char* text) {
  return text ? string(text, (int32_t)strlen(text), kEncodingUTF8) : string();
}

// Pango reads the trailing number as the size: "Sans" and 10 are parsed as "Sans 10".
PangoFontDescriptionPtr Parse(const string& family, int32_t size) {
  GCharPtr text(g_strdup_printf("%s %d", family.GetUTF8String().CString(), (int)size));
  return PangoFontDescriptionPtr(pango_font_description_from_string(text.get()));
}

// gdk_pango_context_get needs a display, so without one the context comes from the default Cairo
// font map. Both return a new reference, which Adopt takes over.
bool Loads(const PangoFontDescriptionPtr& description) {
  auto context = GObjectRef<PangoContext>::Adopt(
      gdk_display_get_default()
          ? gdk_pango_context_get()
          : pango_font_map_create_context(pango_cairo_font_map_get_default()));
  auto font =
      GObjectRef<PangoFont>::Adopt(pango_context_load_font(context.Get(), description.get()));
  return font.Get() != nullptr;
}

}  // namespace

void GTKSetSystemFontFromSetting(const char* setting) {
  if (!setting) {
    gSystemFamily = string();
    gSystemSize = 0;
    return;
  }
  PangoFontDescriptionPtr d(pango_font_description_from_string(setting));
  const char* family = pango_font_description_get_family(d.get());
  gSystemFamily = family && *family ? FromUTF8(family) : string("Sans");
  // Pango counts sizes in 1/PANGO_SCALE points and the division drops fractions: "Sans 10.5" gives
  // 10752 / 1024 = 10.
  gSystemSize = pango_font_description_get_size(d.get()) / PANGO_SCALE;
  if (gSystemSize <= 0) gSystemSize = 10;
}

void GTKReadSystemFont() {
  GtkSettings* settings = gdk_display_get_default() ? gtk_settings_get_default() : nullptr;
  gchar* filled = nullptr;
  // g_object_get hands over a newly allocated string, hence the owner below. Without a display it
  // stays null, which clears the system font.
  if (settings) g_object_get(settings, "gtk-font-name", &filled, nullptr);
  GCharPtr name(filled);
  GTKSetSystemFontFromSetting(name.get());
}

const string& GTKSystemFontFamily() { return gSystemFamily; }
int32_t GTKSystemFontSize() { return gSystemSize; }

string GTKMapFontName(const string& name, bool toGTK) {
  if (toGTK) return name.IsEmpty() || name.Compare(string("System")) == 0 ? gSystemFamily : name;
  // The empty system family is ruled out first, or an empty name would come back as "System".
  return !gSystemFamily.IsEmpty() && name.CompareWithCase(gSystemFamily) == 0 ? string("System")
                                                                               : name;
}

// GTK's 10 becomes 12, and 12 goes back as 10. A size below 1 selects the system size, which is
// already in GTK's points and is not reduced.
int32_t GTKMapFontSize(int32_t size, bool toGTK) {
  if (!toGTK) return size + 2;
  return size < 1 ? gSystemSize : size - 2;
}

PangoFontDescription* GTKMakeFontDescription(const FontSpec& font) {
  string family = GTKMapFontName(font.name, true);
  int32_t size = GTKMapFontSize(font.size, true);
  PangoFontDescriptionPtr d;
  const FamilyList& list = Families();
  for (int i = 0; i < list.count && !d; ++i) {
    // Entry 0 is "System", so families[i] has the number i + 1.
    if (GTKFontFamilyName(i + 1).CompareWithCase(family) != 0) continue;
    PangoFontFace** filled = nullptr;
    int faceCount = 0;
    pango_font_family_list_faces(list.families[i], &filled, &faceCount);
    GMemoryPtr<PangoFontFace*> faces(filled);  // the array only: the family owns the faces
    if (faceCount > 0) {
      // A face's description carries no size, so it is set here in Pango units. A family without
      // faces leaves d empty and the text form below is used.
      d.reset(pango_font_face_describe(faces.get()[0]));
      pango_font_description_set_size(d.get(), size * PANGO_SCALE);
    }
  }
  if (!d) d = Parse(family, size);
  if (!d) d = Parse(gSystemFamily, size);
  if (!Loads(d)) d = Parse(gSystemFamily, size);
  // Set last, so that the font's own flags replace whatever style or weight the face or the parsed
  // text brought in.
  pango_font_description_set_style(d.get(), font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_font_description_set_weight(d.get(), font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  return d.release();  // the caller's
}

int32_t GTKFontFamilyCount() { return Families().count + 1; }

string GTKFontFamilyName(int32_t n) {
  if (n == 0) return string("System");
  if (n < 1 || n > Families().count) return string();
  return FromUTF8(pango_font_family_get_name(Families().families[n - 1]));
}

extern "C" int32_t getFontCount() { return GTKFontFamilyCount(); }

extern "C" stringStorage* getFontName(int32_t index) {
  // With 3 installed families the count is 4 and indices 0 to 3 pass. GTKFontFamilyName would
  // answer a bad index with an empty string instead of raising.
  if (index < 0 || index >= getFontCount()) {
    RuntimeRaiseOutOfBoundsException();
    return nullptr;
  }
  return GTKFontFamilyName(index).ExtractStringStorage();
}

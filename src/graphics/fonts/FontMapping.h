// The dialect's fonts on Pango: the system font of the desktop, the
// mapping of font names and sizes between the dialect and GTK ("System"
// and size 0 stand for the system font; the dialect's sizes are 2 points
// above GTK's), font descriptions, and the installed families (entry 0
// stands for the system font).
#pragma once
#include <stdint.h>

#include "graphics/fonts/FontSpec.h"
#include "support/platform/GtkForward.h"
#include "support/strings/String.h"
#include "support/strings/StringRecord.h"

// Reads GTK's "gtk-font-name" setting as a Pango font description: its
// family and size become the system font ("Sans" and 10 take the place of
// a missing family or size). Without the setting the family stays empty
// and the size 0 (GTK then chooses its default font).
void GTKReadSystemFont();
// The same from a setting's text; null is no setting at all.
void GTKSetSystemFontFromSetting(const char* setting);
const string& GTKSystemFontFamily();
int32_t GTKSystemFontSize();

string GTKMapFontName(const string& name, bool toGTK);
int32_t GTKMapFontSize(int32_t size, bool toGTK);
// A Pango description of the font value, the caller's (hold it in a
// PangoFontDescriptionPtr).
PangoFontDescription* GTKMakeFontDescription(const FontSpec& font);

int32_t GTKFontFamilyCount();
// 0: "System"; 1 to count - 1: the installed families; else empty.
string GTKFontFamilyName(int32_t n);

extern "C" {
int32_t getFontCount();
// The family name at the index; any index outside 0 to getFontCount() - 1
// raises OutOfBoundsException.
stringStorage* getFontName(int32_t index);
}

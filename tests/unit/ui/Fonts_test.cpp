// Font values, the system font, and the mapping between the dialect's
// fonts and Pango's.
#include <gtest/gtest.h>
#include <pango/pango.h>

#include "builtins/ValueClassTestSupport.h"
#include "graphics/fonts/FontMapping.h"
#include "graphics/fonts/FontSpec.h"

namespace {

// The size is the number at the end and the family is what stands before it without style words:
// "Sans Bold 9" gives Sans and 9. An empty setting falls back to Sans 10, but a null one leaves
// the family empty and the size 0.
TEST(SystemFont, IsReadAsAPangoFontDescription) {
  GTKSetSystemFontFromSetting("DejaVu Sans 11");
  EXPECT_STREQ("DejaVu Sans", GTKSystemFontFamily().CString());
  EXPECT_EQ(11, GTKSystemFontSize());
  GTKSetSystemFontFromSetting("Sans Bold 9");
  EXPECT_STREQ("Sans", GTKSystemFontFamily().CString());
  EXPECT_EQ(9, GTKSystemFontSize());
  GTKSetSystemFontFromSetting("");  // a setting without family or size
  EXPECT_STREQ("Sans", GTKSystemFontFamily().CString());
  EXPECT_EQ(10, GTKSystemFontSize());
  GTKSetSystemFontFromSetting(nullptr);  // no setting at all
  EXPECT_TRUE(GTKSystemFontFamily().IsEmpty());
  EXPECT_EQ(0, GTKSystemFontSize());
}

TEST(FontMapping, SystemStandsForTheDesktopFontAndSizesAreTwoApart) {
  // The system font is state shared by the tests in this process, so it is set here and not taken
  // from whatever ran before.
  GTKSetSystemFontFromSetting("DejaVu Sans 11");
  EXPECT_STREQ("DejaVu Sans", GTKMapFontName(string("System"), true).CString());
  EXPECT_STREQ("DejaVu Sans", GTKMapFontName(string(), true).CString());
  EXPECT_STREQ("Serif", GTKMapFontName(string("Serif"), true).CString());
  EXPECT_STREQ("System", GTKMapFontName(string("DejaVu Sans"), false).CString());
  // Size 0 stands for the system font's size, 11 here. Other sizes lose two on the way to Pango
  // and gain two on the way back: 12 becomes 10, and 10 becomes 12.
  EXPECT_EQ(11, GTKMapFontSize(0, true));
  EXPECT_EQ(10, GTKMapFontSize(12, true));
  EXPECT_EQ(12, GTKMapFontSize(10, false));

  FontSpec system;
  system.name = string("System");
  system.size = 0;
  PangoFontDescription* d = GTKMakeFontDescription(system);
  EXPECT_STREQ("DejaVu Sans", pango_font_description_get_family(d));
  EXPECT_EQ(11 * PANGO_SCALE, pango_font_description_get_size(d));
  EXPECT_EQ(PANGO_WEIGHT_NORMAL, pango_font_description_get_weight(d));
  pango_font_description_free(d);

  // A new FontSpec has size 12, so Pango gets 10 points, stored as 10 * PANGO_SCALE. The caller
  // owns each description and frees it.
  FontSpec twelve;
  twelve.bold = 1;
  twelve.italic = 1;
  d = GTKMakeFontDescription(twelve);
  EXPECT_EQ(10 * PANGO_SCALE, pango_font_description_get_size(d));
  EXPECT_EQ(PANGO_WEIGHT_BOLD, pango_font_description_get_weight(d));
  EXPECT_EQ(PANGO_STYLE_ITALIC, pango_font_description_get_style(d));
  pango_font_description_free(d);
}

TEST(InstalledFonts, EntryZeroIsTheSystemFont) {
  ASSERT_GT(getFontCount(), 1);
  EXPECT_STREQ("System", GTKFontFamilyName(0).CString());
  EXPECT_FALSE(GTKFontFamilyName(1).IsEmpty());
  EXPECT_TRUE(GTKFontFamilyName(getFontCount()).IsEmpty());
  // Valid numbers run from 0 to the count less one. Outside them getFontName raises an exception,
  // while GTKFontFamilyName answers an empty string.
  string last = string::Adopt(getFontName(getFontCount() - 1));
  EXPECT_FALSE(last.IsEmpty());
  EXPECT_EQ("OutOfBoundsException", RaisedClass([] { getFontName(-1); }));
  EXPECT_EQ("OutOfBoundsException", RaisedClass([] { getFontName(getFontCount()); }));
}

TEST(FontSpec, AssignReportsChangesAndStyleBitsOnlySet) {
  FontSpec a, b;
  EXPECT_EQ(12, a.size);
  // Assign returns whether the target differed from the source; two new specs are equal, so it
  // reports no change.
  EXPECT_FALSE(FontSpecAssign(&a, &b));
  b.name = string("serif");
  a.name = string("Serif");
  EXPECT_TRUE(FontSpecAssign(&a, &b));  // the name's case counts
  EXPECT_STREQ("serif", a.name.CString());
  a.bold = 1;
  // The bits are added to those already there, so bold stays set. Clearing a style takes
  // FontSpecInit, which also empties the name.
  FontSpecSetStyleBits(&a, kFontStyleItalic);
  EXPECT_EQ(kFontStyleBold | kFontStyleItalic, FontSpecGetStyleBits(&a));
  FontSpecInit(&a);
  EXPECT_EQ(0, FontSpecGetStyleBits(&a));
  EXPECT_TRUE(a.name.IsEmpty());
}

}  // namespace

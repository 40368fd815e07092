/*
 * Sets fonts, captions and underlines on GTK widgets. A caption bound for a label may first be cut
 * to what its room can show, is then rewritten from "&" marks to GTK's "_" marks, and is
 * underlined last. The cut is measured with the font the widget already has, so the font must be
 * set before the text.
 */
#include "ui/gtk/GTKLabels.h"

#include <gtk/gtk.h>

#include <string>

#include "graphics/fonts/FontMapping.h"
#include "graphics/port/Graphics.h"
#include "support/platform/GLibOwners.h"
#include "support/strings/TextEncoding.h"

void GTKSetPaneFont(GtkWidget* widget, const FontSpec& font) {
  PangoFontDescriptionPtr description(GTKMakeFontDescription(font));
  gtk_widget_modify_font(widget, description.get());
  if (font.underline && GTK_IS_LABEL(widget)) GTKUnderlineLabel(widget);
}

string GTKMnemonicText(const string& caption) {
  string utf8 = caption.GetUTF8String();
  const char* in = utf8.CString();
  int32_t n = utf8.Length();
  std::string out;
  for (int32_t i = 0; i < n; ++i) {
    // Going byte by byte is sound in UTF-8, since "&" and "_" never occur inside a longer
    // character. "A && &B_c" becomes "A & _B__c".
    char c = in[i];
    if (c == '&') {
      if (i + 1 < n && in[i + 1] == '&') {
        out += '&';
        ++i;
      } else {
        out += '_';
      }
    } else if (c == '_') {
      out += "__";
    } else {
      out += c;
    }
  }
  return string(out.data(), (int32_t)out.size(), kEncodingUTF8);
}

void GTKSetLabelTextWithMnemonic(GtkWidget* label, const string& text, const FontSpec* font) {
  gtk_label_set_text_with_mnemonic(GTK_LABEL(label), GTKMnemonicText(text).CString());
  // The underline pattern is sized from the text the label holds, so it must be set again after
  // each change of text.
  if (font && font->underline) GTKUnderlineLabel(label);
}

namespace {

// Characters and lines a label keeps beyond what its room holds: a text cut
// there is wider and taller than the label either way.
constexpr int32_t kSpareColumns = 4;
constexpr int32_t kSpareLines = 1;

// The narrowest of the thin glyphs in the widget's font and the height of
// a line, in pixels, each at least 1.
void NarrowestGlyph(GtkWidget* widget, int32_t* narrowest, int32_t* lineHeight) {
  *narrowest = 0;
  *lineHeight = 1;
  // These thin characters stand for the worst case: the narrower the glyph, the more characters
  // fit on a line.
  PangoLayout* layout = gtk_widget_create_pango_layout(widget, "' .,:;!|ijlI`");
  if (!layout) {
    *narrowest = 1;
    return;
  }
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    PangoRectangle logical;
    pango_layout_iter_get_cluster_extents(iter, nullptr, &logical);
    int32_t width = logical.width / PANGO_SCALE;
    // Clusters without width are passed over, as they would say nothing about how many characters
    // fit.
    if (logical.width > 0 && (*narrowest == 0 || width < *narrowest)) *narrowest = width;
  } while (pango_layout_iter_next_cluster(iter));
  pango_layout_iter_free(iter);
  int width = 0, height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  // The callers divide by this value, so it must not stay 0 when no cluster gave a whole pixel.
  if (*narrowest < 1) *narrowest = 1;
  if (height > 1) *lineHeight = height;
}

}  // namespace

string GTKLabelShownText(GtkWidget* label, const string& text, int32_t width, int32_t height,
                         bool wraps) {
  if (text.IsEmpty()) return text;
  int32_t narrowest, lineHeight;
  NarrowestGlyph(label, &narrowest, &lineHeight);
  // A width of 100 with a narrowest glyph of 3 gives 33 + 1 + 4 = 38 columns. A negative size
  // counts as 0, which still leaves the spare columns and lines.
  int64_t columns = (int64_t)(width > 0 ? width : 0) / narrowest + 1 + kSpareColumns;
  int64_t lines = (int64_t)(height > 0 ? height : 0) / lineHeight + 1 + kSpareLines;
  return TextShownPart(text, columns, lines, wraps, nullptr);
}

void GTKSetLabelShownText(GtkWidget* label, const string& text, const FontSpec* font,
                          int32_t width, int32_t height, bool wraps) {
  // The font passed here only decides the underline; it is not applied to the label or used for
  // measuring.
  GTKSetLabelTextWithMnemonic(label, GTKLabelShownText(label, text, width, height, wraps), font);
}

void GTKUnderlineLabel(GtkWidget* widget) {
  if (!GTK_IS_LABEL(widget)) return;
  const gchar* text = gtk_label_get_text(GTK_LABEL(widget));
  // The length is in bytes, which is never less than the number of characters, so the pattern
  // reaches the end of the text.
  std::string pattern(text ? strlen(text) : 0, '_');
  gtk_label_set_pattern(GTK_LABEL(widget), pattern.c_str());
}

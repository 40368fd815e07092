#include "ui/gtk/GTKLabels.h"

#include <gtk/gtk.h>

#include <string>

#include "graphics/fonts/FontMapping.h"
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
  if (font && font->underline) GTKUnderlineLabel(label);
}

void GTKUnderlineLabel(GtkWidget* widget) {
  if (!GTK_IS_LABEL(widget)) return;
  const gchar* text = gtk_label_get_text(GTK_LABEL(widget));
  std::string pattern(text ? strlen(text) : 0, '_');
  gtk_label_set_pattern(GTK_LABEL(widget), pattern.c_str());
}

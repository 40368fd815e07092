// Fonts and mnemonic captions on GTK widgets.
#pragma once
#include "graphics/fonts/FontSpec.h"
#include "support/platform/GtkForward.h"
#include "support/strings/String.h"

// The widget's font (and, with underline, a label's underline).
void GTKSetPaneFont(GtkWidget* widget, const FontSpec& font);
// A caption with the dialect's "&" accelerator marks as a GTK mnemonic
// label: "&&" is a literal "&", "&" before another character marks it, a
// lone "&" at the end gives "_", and "_" becomes a literal "__". UTF-8.
string GTKMnemonicText(const string& caption);
void GTKSetLabelTextWithMnemonic(GtkWidget* label, const string& text, const FontSpec* font);
// The part of a text that a label of width x height pixels can show in its
// font (TextShownPart, with as many characters a line as its narrowest
// glyph allows and as many lines as its line height allows, and a few to
// spare): a label handed that lays out and draws what shows, however long
// the text, while its control keeps the whole.
string GTKLabelShownText(GtkWidget* label, const string& text, int32_t width, int32_t height,
                         bool wraps);
// GTKSetLabelTextWithMnemonic with the part of the text that shows.
void GTKSetLabelShownText(GtkWidget* label, const string& text, const FontSpec* font,
                          int32_t width, int32_t height, bool wraps);
// Underlines every character of a GtkLabel (others are left alone).
void GTKUnderlineLabel(GtkWidget* widget);

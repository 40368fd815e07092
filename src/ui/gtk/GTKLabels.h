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
// Underlines every character of a GtkLabel (others are left alone).
void GTKUnderlineLabel(GtkWidget* widget);

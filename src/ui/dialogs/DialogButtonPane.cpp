/*
 * Wraps one GTK button and turns its clicks into a call on a delegate. The constructor builds,
 * sizes and places the button, then connects its signal to Clicked, which goes through Press to
 * the delegate; other code may call Press and take the same path. The destructor cuts the signal,
 * so a button still in its container no longer reaches a deleted pane.
 */
#include "ui/dialogs/DialogButtonPane.h"

#include <gtk/gtk.h>

#include "builtins/text/CaptionAccelerators.h"
#include "support/platform/GLibOwners.h"

DialogButtonPane::DialogButtonPane(const QN::Rect& bounds, GtkWidget* fixed, const string& caption,
                               const char* font, DialogButtonDelegate* delegate)
    : mDelegate(delegate) {
  string shown = CaptionStripAmpersandCopy(caption, nullptr).GetUTF8String();
  GtkWidget* button = gtk_button_new_with_label(shown.IsEmpty() ? "" : shown.CString());
  // A new widget's reference is floating; sinking it gives the pane its own, beside the one the
  // container takes later.
  mButton = GObjectRef<GtkWidget>::Sink(button);
  if (font) {
    PangoFontDescriptionPtr description(pango_font_description_from_string(font));
    // A font set on a GTK button does not reach its label, so the label child gets it.
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(button));
    if (label) gtk_widget_modify_font(label, description.get());
  }
  gtk_widget_set_size_request(button, bounds.right - bounds.left, bounds.bottom - bounds.top);
  gtk_fixed_put(GTK_FIXED(fixed), button, bounds.left, bounds.top);
  g_signal_connect(button, "clicked", G_CALLBACK(Clicked), this);
  gtk_widget_show(button);
}

DialogButtonPane::~DialogButtonPane() {
  if (mButton) g_signal_handlers_disconnect_by_data(mButton.Get(), this);
}

void DialogButtonPane::MakeDefault() {
  // GTK makes a widget the default only if it carries this flag, so the flag comes first. The
  // button must already be in a window.
  GTK_WIDGET_SET_FLAGS(mButton.Get(), GTK_CAN_DEFAULT);
  gtk_widget_grab_default(mButton.Get());
}

void DialogButtonPane::TakeFocus() { gtk_widget_grab_focus(mButton.Get()); }

void DialogButtonPane::Press() {
  if (mDelegate) mDelegate->DialogButtonAction(this);
}

void DialogButtonPane::Clicked(GtkWidget*, void* self) {
  static_cast<DialogButtonPane*>(self)->Press();
}

DialogButtonPane* DialogButtonNew(const QN::Rect& bounds, GtkWidget* fixed, const string& caption,
                              const char* font, DialogButtonDelegate* delegate) {
  return new DialogButtonPane(bounds, fixed, caption, font, delegate);
}

// Placeholder for the MessageDialog class's modal show: a plain GTK message
// dialog, or standard error alone without a display.
#include "ui/dialogs/MessageAlert.h"

#include <gtk/gtk.h>
#include <stdio.h>

namespace {

// Texts of the class library separate lines with "\r"; GTK and a terminal
// want "\n".
string UnixLines(const string& text) {
  string out = text.GetUTF8String();
  for (int32_t i = 0; i < out.Length(); i++)
    if (out.CString()[i] == '\r') *out.MutableChar(i) = '\n';
  return out;
}

}  // namespace

void MessageAlertShow(int32_t icon, const string& message, const string& explanation) {
  string utf8Message = UnixLines(message);
  string utf8Explanation = UnixLines(explanation);
  fprintf(stderr, "%s\n", utf8Message.CString());
  if (!utf8Explanation.IsEmpty()) fprintf(stderr, "%s\n", utf8Explanation.CString());
  fflush(stderr);
  if (!gdk_display_get_default()) return;
  GtkMessageType type = icon == kMessageAlertStop      ? GTK_MESSAGE_ERROR
                        : icon == kMessageAlertCaution ? GTK_MESSAGE_WARNING
                                                       : GTK_MESSAGE_INFO;
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK,
                                             "%s", utf8Message.CString());
  if (!utf8Explanation.IsEmpty())
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s",
                                             utf8Explanation.CString());
  gtk_window_set_title(GTK_WINDOW(dialog), g_get_prgname() ? g_get_prgname() : "");
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

// The runtime's own alerts (the unhandled-exception report) on the message
// dialog, with the text on standard error too: without a display that is
// the whole report.
#include "ui/dialogs/MessageAlert.h"

#include <gtk/gtk.h>
#include <stdio.h>

#include "ui/dialogs/MessageDialog.h"

namespace {

// Texts of the class library separate lines with "\r"; a terminal wants
// "\n".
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
  fprintf(stderr, "%s\n", utf8Message.IsEmpty() ? "" : utf8Message.CString());
  if (!utf8Explanation.IsEmpty()) fprintf(stderr, "%s\n", utf8Explanation.CString());
  fflush(stderr);
  if (!gdk_display_get_default()) return;
  MessageDialogObject* dialog = MessageDialogNew();
  if (!dialog) return;
  // The alert icons are the dialog's: note, caution, stop.
  dialog->icon = icon;
  dialog->message = message.ExtractStringStorage();
  dialog->explanation = explanation.ExtractStringStorage();
  dialog->title = string(g_get_prgname() ? g_get_prgname() : "").ExtractStringStorage();
  MessageDialogRun(dialog);
  RuntimeUnlockObject(&dialog->header);
}

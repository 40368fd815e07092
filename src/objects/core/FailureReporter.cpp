#include "objects/core/FailureReporter.h"

#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>

#include "support/platform/GLibOwners.h"

namespace {

FailurePresenter gPresenter = nullptr;

FailureAnswer ShowFailureDialog(const char* text) {
  // Without a display (gtk_init_check failed, or a console application)
  // there is nobody to ask: the report on standard error is all, and the
  // caller goes on as after OK.
  if (!gdk_display_get_default()) return kFailureContinue;
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                             GTK_BUTTONS_OK_CANCEL, "%s", text);
  gint answer = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  return answer == GTK_RESPONSE_CANCEL ? kFailureQuit : kFailureContinue;
}

void ReportWithDialog(int32_t dialogNumber, int16_t errorNumber, const char* sourcePath,
                      int32_t line, const char* condition, const char* extraText) {
  (void)dialogNumber;  // names the dialog's layout only
  GCharPtr text(FormatFailureReport(errorNumber, sourcePath, line, condition, extraText));
  fprintf(stderr, "%s\n", text.get());
  fflush(stderr);
  FailureAnswer answer = gPresenter ? gPresenter(text.get()) : ShowFailureDialog(text.get());
  text.reset();  // before exit, which does not unwind
  // Quitting here is a failure end, not a normal one: say so in the status.
  if (answer == kFailureQuit) exit(1);
}

}  // namespace

void InstallFailureReporter() { SetFailureReporter(ReportWithDialog); }

void SetFailurePresenter(FailurePresenter presenter) { gPresenter = presenter; }

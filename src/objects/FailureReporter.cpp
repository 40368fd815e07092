#include "objects/FailureReporter.h"

#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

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

const char* OrEmpty(const char* s) { return s ? s : ""; }

}  // namespace

void SetFailurePresenter(FailurePresenter presenter) { gPresenter = presenter; }
FailurePresenter GetFailurePresenter() { return gPresenter; }

extern "C" const char* RuntimeErrorName(int16_t errorNumber) {
  static const char* const kNames[] = {
      nullptr,
      "Plugin TOC Load Failure",
      "Invalid Class Definition",
      "Unknown Class",
      "Failed Assertion",
      "Unable to Write to Handle",
      "CarbonLib 1.1 or Later Required",
      "Cannot Connect to Debugger",
      "Unhandled Exception",
  };
  if (errorNumber < 1 || errorNumber > 8) return nullptr;
  return kNames[errorNumber];
}

char* FormatFailureReport(int16_t errorNumber, const char* sourcePath, int32_t line,
                          const char* condition, const char* extraText) {
  return g_strdup_printf(
      "Runtime Error %d: %s\nPress OK to Continue\nPress Cancel to Quit.\n\n"
      "Please report what caused this error\nalong with the information below.\n\n"
      "%s: %d\nFailure Condition: %s\n%s",
      (int)errorNumber, OrEmpty(RuntimeErrorName(errorNumber)), OrEmpty(sourcePath), (int)line,
      OrEmpty(condition), OrEmpty(extraText));
}

extern "C" void RuntimeReportFailure(int32_t dialogNumber, int16_t errorNumber,
                                     const char* sourcePath, int32_t line, const char* condition,
                                     const char* extraText) {
  (void)dialogNumber;  // names the dialog's layout only
  char* text = FormatFailureReport(errorNumber, sourcePath, line, condition, extraText);
  fprintf(stderr, "%s\n", text);
  fflush(stderr);
  FailureAnswer answer = gPresenter ? gPresenter(text) : ShowFailureDialog(text);
  g_free(text);
  // Quitting here is a failure end, not a normal one: say so in the status.
  if (answer == kFailureQuit) exit(1);
}

void QNReportAssertion(const char* sourceFile, int line, const char* condition,
                       const char* extraText) {
  // Reports name the source path as the build gives it, less its extension.
  char path[512];
  snprintf(path, sizeof path, "%s", sourceFile ? sourceFile : "");
  char* slash = strrchr(path, '/');
  char* dot = strrchr(path, '.');
  if (dot && (!slash || dot > slash)) *dot = 0;
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, path, line, condition, extraText);
}

/*
 * Turns runtime failures into a readable report and hands them to a replaceable reporter.
 * QNReportAssertion trims the source path and calls RuntimeReportFailure, which passes its
 * arguments on unchanged through the hook. Until another reporter is set, the default one formats
 * the text, writes it to standard error and returns.
 */
#include "support/report/FailureReport.h"

#include <glib.h>
#include <stdio.h>
#include <string.h>

#include "support/platform/GLibOwners.h"
#include "support/records/Hook.h"

namespace {

const char* OrEmpty(const char* s) { return s ? s : ""; }

// Without the object model's reporter there is nobody to ask: the report on
// standard error is all, and the caller goes on as after OK.
void WriteReportToStandardError(int32_t dialogNumber, int16_t errorNumber,
                                const char* sourcePath, int32_t line, const char* condition,
                                const char* extraText) {
  (void)dialogNumber;
  GCharPtr text(FormatFailureReport(errorNumber, sourcePath, line, condition, extraText));
  fprintf(stderr, "%s\n", text.get());
  fflush(stderr);
}

// The default is in place from compile time and setting null brings it back, so
// RuntimeReportFailure calls the hook without testing it.
QN_HOOK(FailureReporterFunction, gReporter, "SetFailureReporter", WriteReportToStandardError);

}  // namespace

// The answer is never null, as it may be the default writer; handing it back later restores the
// earlier reporter.
FailureReporterFunction SetFailureReporter(FailureReporterFunction reporter) {
  FailureReporterFunction previous = *gReporter;
  gReporter.Set(reporter);
  return previous;
}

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
  // The error number is the index into the table, whose null entry fills place 0. A name added
  // there needs this upper limit raised too.
  if (errorNumber < 1 || errorNumber > 8) return nullptr;
  return kNames[errorNumber];
}

// The caller owns the returned string and releases it with g_free. Null texts print as empty, and
// so does the name of an unknown number: 9 gives "Runtime Error 9: ".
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
  (*gReporter)(dialogNumber, errorNumber, sourcePath, line, condition, extraText);
}

void QNReportAssertion(const char* sourceFile, int line, const char* condition,
                       const char* extraText) {
  // Reports name the source path as the build gives it, less its extension.
  char path[512];
  // A copy, because the extension is cut off in place; paths beyond 511 bytes are truncated. It
  // lives only until this function returns, so a reporter that keeps the path must copy it.
  snprintf(path, sizeof path, "%s", sourceFile ? sourceFile : "");
  char* slash = strrchr(path, '/');
  char* dot = strrchr(path, '.');
  // Only a dot after the last slash starts an extension: "src/Main.cpp" becomes "src/Main", while
  // "src/a.b/Main" stays whole.
  if (dot && (!slash || dot > slash)) *dot = 0;
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, path, line, condition, extraText);
}

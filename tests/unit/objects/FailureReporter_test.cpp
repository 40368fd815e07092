#include "objects/core/FailureReporter.h"

#include <glib.h>
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gShown;
FailureAnswer gAnswer = kFailureContinue;

FailureAnswer Present(const char* text) {
  gShown.push_back(text);
  return gAnswer;
}

struct Presenter {
  explicit Presenter(FailureAnswer answer) {
    gShown.clear();
    gAnswer = answer;
    SetFailurePresenter(Present);
  }
  ~Presenter() { SetFailurePresenter(nullptr); }
};

const char kEdgeCase[] =
    "Runtime Error 4: Failed Assertion\n"
    "Press OK to Continue\n"
    "Press Cancel to Quit.\n"
    "\n"
    "Please report what caused this error\n"
    "along with the information below.\n"
    "\n"
    "../Common/dump: 105\n"
    "Failure Condition: 0\n"
    "overwrote start of block";

TEST(FailureReporter, ErrorNames) {
  EXPECT_STREQ("Plugin TOC Load Failure", RuntimeErrorName(1));
  EXPECT_STREQ("Invalid Class Definition", RuntimeErrorName(2));
  EXPECT_STREQ("Unknown Class", RuntimeErrorName(3));
  EXPECT_STREQ("Failed Assertion", RuntimeErrorName(4));
  EXPECT_STREQ("Unable to Write to Handle", RuntimeErrorName(5));
  EXPECT_STREQ("CarbonLib 1.1 or Later Required", RuntimeErrorName(6));
  EXPECT_STREQ("Cannot Connect to Debugger", RuntimeErrorName(7));
  EXPECT_STREQ("Unhandled Exception", RuntimeErrorName(8));
  EXPECT_EQ(nullptr, RuntimeErrorName(0));
  EXPECT_EQ(nullptr, RuntimeErrorName(9));
  EXPECT_EQ(nullptr, RuntimeErrorName(-1));
  EXPECT_EQ(nullptr, RuntimeErrorName(-32768));
}

TEST(FailureReporter, ExactTextOfTheEdgeCase) {
  char* text = FormatFailureReport(4, "../Common/dump", 105, "0", "overwrote start of block");
  EXPECT_STREQ(kEdgeCase, text);
  g_free(text);
}

TEST(FailureReporter, ReportShowsAndWritesTheTextAndReturnsOnOK) {
  Presenter presenter(kFailureContinue);
  testing::internal::CaptureStderr();
  RuntimeReportFailure(131, 4, "../Common/dump", 105, "0", "overwrote start of block");
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(1u, gShown.size());
  EXPECT_EQ(kEdgeCase, gShown[0]);
  EXPECT_EQ(std::string(kEdgeCase) + "\n", err);
}

TEST(FailureReporter, UnnamedErrorNumberGivesAnEmptyName) {
  Presenter presenter(kFailureContinue);
  testing::internal::CaptureStderr();
  RuntimeReportFailure(131, 9, "path", 1, "cond", nullptr);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(1u, gShown.size());
  EXPECT_EQ(0u, gShown[0].find("Runtime Error 9: \nPress OK to Continue\n"));
}

TEST(FailureReporter, NegativeErrorNumberIsSignExtended) {
  char* text = FormatFailureReport(-2, "p", 1, "c", nullptr);
  EXPECT_EQ(0, strncmp(text, "Runtime Error -2: \n", 19));
  g_free(text);
}

TEST(FailureReporter, AbsentPartsAreEmpty) {
  char* text = FormatFailureReport(2, nullptr, 7, nullptr, nullptr);
  std::string s(text);
  g_free(text);
  EXPECT_EQ(0u, s.find("Runtime Error 2: Invalid Class Definition\n"));
  const std::string tail = "\n: 7\nFailure Condition: \n";
  ASSERT_GE(s.size(), tail.size());
  EXPECT_EQ(tail, s.substr(s.size() - tail.size()));
}

TEST(FailureReporter, DialogNumberDoesNotChangeTheText) {
  Presenter presenter(kFailureContinue);
  testing::internal::CaptureStderr();
  RuntimeReportFailure(131, 7, "a", 1, "b", "c");
  RuntimeReportFailure(132, 7, "a", 1, "b", "c");
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(2u, gShown.size());
  EXPECT_EQ(gShown[0], gShown[1]);
}

TEST(FailureReporter, AssertionMacroReportsAndGoesOn) {
  Presenter presenter(kFailureContinue);
  testing::internal::CaptureStderr();
  int after = 0;
  QN_ASSERT(1 + 1 == 3);
  after = 1;
  QN_ASSERT(after == 1);  // true: no report
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(1, after);
  ASSERT_EQ(1u, gShown.size());
  EXPECT_NE(std::string::npos, gShown[0].find("Failure Condition: 1 + 1 == 3\n"));
  // The path is the build's, less its extension.
  EXPECT_NE(std::string::npos, gShown[0].find("FailureReporter_test: "));
  EXPECT_EQ(std::string::npos, gShown[0].find("FailureReporter_test.cpp"));
}

TEST(FailureReporter, WithoutADisplayTheReportReturnsAsAfterOK) {
  SetFailurePresenter(nullptr);
  testing::internal::CaptureStderr();
  RuntimeReportFailure(131, 4, "../Common/dump", 105, "0", "overwrote start of block");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::string(kEdgeCase) + "\n", err);
}

// The real dialog, when a display can be opened (run the binary under
// xvfb-run to exercise it; without a display the test is skipped). A timeout
// inside the dialog's own loop answers it.
gboolean AnswerDialog(gpointer response) {
  GList* tops = gtk_window_list_toplevels();
  for (GList* l = tops; l; l = l->next) {
    if (GTK_IS_MESSAGE_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data))) {
      gtk_dialog_response(GTK_DIALOG(l->data), GPOINTER_TO_INT(response));
      g_list_free(tops);
      return FALSE;
    }
  }
  g_list_free(tops);
  return TRUE;  // not shown yet: try again
}

bool OpenDisplay() {
  static int opened = -1;
  if (opened < 0) {
    int argc = 0;
    char** argv = nullptr;
    opened = getenv("DISPLAY") && gtk_init_check(&argc, &argv) ? 1 : 0;
  }
  return opened == 1;
}

// For a forked child: a failed attempt does not settle the answer.
bool OpenDisplayRetrying() {
  int argc = 0;
  char** argv = nullptr;
  static bool opened = false;
  if (!opened) opened = getenv("DISPLAY") && gtk_init_check(&argc, &argv);
  return opened;
}

TEST(FailureReporterDialog, OKAndClosingReturn) {
  if (!OpenDisplay()) GTEST_SKIP() << "no display";
  SetFailurePresenter(nullptr);
  testing::internal::CaptureStderr();
  g_timeout_add(50, AnswerDialog, GINT_TO_POINTER(GTK_RESPONSE_OK));
  RuntimeReportFailure(131, 4, "../Common/dump", 105, "0", "overwrote start of block");
  g_timeout_add(50, AnswerDialog, GINT_TO_POINTER(GTK_RESPONSE_DELETE_EVENT));
  RuntimeReportFailure(131, 4, "../Common/dump", 105, "0", "overwrote start of block");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::string(kEdgeCase) + "\n" + kEdgeCase + "\n", err);
}

// Death tests run before the others, so the parent has no display open yet
// and the child opens its own connection (a connection shared across fork
// would be spoilt for the parent).
TEST(FailureReporterDialogDeathTest, CancelEnds) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
  // The forked child fails to open its display now and then (about one run
  // in twenty, with the whole suite connecting to one X server), so it tries
  // again. The child is forked, not started afresh: under qemu-i386 an i386
  // binary cannot exec itself.
  EXPECT_EXIT(
      {
        for (int attempt = 0; attempt < 10 && !OpenDisplayRetrying(); ++attempt) usleep(100000);
        if (!OpenDisplayRetrying()) exit(1);
        SetFailurePresenter(nullptr);
        g_timeout_add(50, AnswerDialog, GINT_TO_POINTER(GTK_RESPONSE_CANCEL));
        RuntimeReportFailure(131, 4, "../Common/dump", 105, "0", "x");
        exit(0);
      },
      testing::ExitedWithCode(1), "Runtime Error 4: Failed Assertion");
}

TEST(FailureReporterDeathTest, CancelEndsTheProcessWithAFailureStatus) {
  EXPECT_EXIT(
      {
        SetFailurePresenter([](const char*) { return kFailureQuit; });
        RuntimeReportFailure(131, 4, "../Common/dump", 105, "0", "overwrote start of block");
        fprintf(stderr, "went on\n");
        exit(0);
      },
      testing::ExitedWithCode(1), "Runtime Error 4: Failed Assertion");
}

}  // namespace

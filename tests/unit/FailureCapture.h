// Collects the failure reports made while a FailureCapture lives (answering
// each with OK, after writing it to standard error as every report is), so
// tests can check what was reported. It replaces the reporter of the support
// layer, so it works in every test binary; on destruction the reporter that
// was installed before comes back.
#pragma once
#include <glib.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "support/report/FailureReport.h"

class FailureCapture {
 public:
  FailureCapture() {
    Reports().clear();
    mPrevious = SetFailureReporter(&Capture);
  }
  ~FailureCapture() { SetFailureReporter(mPrevious); }
  FailureCapture(const FailureCapture&) = delete;
  FailureCapture& operator=(const FailureCapture&) = delete;

  // The whole texts of the reports, in order.
  static std::vector<std::string>& Reports() {
    static std::vector<std::string> list;
    return list;
  }
  const std::vector<std::string>& texts() const { return Reports(); }

  // The number of reports whose text contains part.
  int Count(const std::string& part) const {
    int n = 0;
    for (const std::string& t : Reports()) n += t.find(part) != std::string::npos;
    return n;
  }

  // The failure-condition lines of the reports, in order.
  std::vector<std::string> conditions() const {
    static const std::string kKey = "Failure Condition: ";
    std::vector<std::string> list;
    for (const std::string& t : Reports()) {
      size_t at = t.find(kKey);
      if (at == std::string::npos) {
        list.push_back("");
        continue;
      }
      size_t start = at + kKey.size();
      list.push_back(t.substr(start, t.find('\n', start) - start));
    }
    return list;
  }
  bool Saw(const std::string& condition) const {
    for (const std::string& c : conditions())
      if (c == condition) return true;
    return false;
  }

 private:
  static void Capture(int32_t, int16_t errorNumber, const char* sourcePath, int32_t line,
                      const char* condition, const char* extraText) {
    char* text = FormatFailureReport(errorNumber, sourcePath, line, condition, extraText);
    fprintf(stderr, "%s\n", text);
    Reports().push_back(text);
    g_free(text);
  }
  FailureReporterFunction mPrevious;
};

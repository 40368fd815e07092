// Collects the failure reports made while a FailureCapture lives (answering
// each with OK), so tests can check what was reported. On destruction the
// presenter that was installed before comes back.
#pragma once
#include <string>
#include <vector>

#include "objects/FailureReporter.h"

class FailureCapture {
 public:
  FailureCapture() : mPrevious(GetFailurePresenter()) {
    Reports().clear();
    SetFailurePresenter(&Present);
  }
  ~FailureCapture() { SetFailurePresenter(mPrevious); }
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
  static FailureAnswer Present(const char* text) {
    Reports().push_back(text);
    return kFailureContinue;
  }
  FailurePresenter mPrevious;
};

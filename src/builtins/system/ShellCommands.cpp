#include "builtins/system/ShellCommands.h"

#include <glib.h>

#include <string>

#include "support/platform/GLibOwners.h"
#include "support/platform/ProgramStart.h"
#include "support/strings/TextEncoding.h"

namespace {

// Where the browser is: "BROWSER" when it holds an absolute path, else the
// first of the known browsers on the search path; empty when none.
const std::string& BrowserPath() {
  static const std::string* browser = [] {
    const char* fromEnvironment = getenv("BROWSER");
    std::string chosen = fromEnvironment && fromEnvironment[0] == '/' ? fromEnvironment : "";
    for (const char* name : {"galeon", "konqueror", "mozilla", "opera"}) {
      if (!chosen.empty()) break;
      GCharPtr found(g_find_program_in_path(name));
      if (found && found.get()[0] == '/') chosen = found.get();
    }
    std::string cleaned;
    for (char c : chosen)
      if (c != '\n') cleaned += c;
    return new std::string(cleaned);
  }();
  return *browser;
}

}  // namespace

string RunShellCommand(const string& command, bool capture) {
  std::string text = command.IsEmpty() ? std::string() : std::string(command.CString());
  std::vector<std::string> argv = {"/bin/bash", "-c", text};
  int32_t error = 0;
  if (capture) {
    std::string out;
    RunCaptured(argv, &out, &error);
    return string(out.data(), (int32_t)out.size(), GetSystemEncoding());
  }
  StartDetached(argv, &error, ProgramOutput::Discarded);
  return string();
}

void OpenURLInBrowser(const string& url) {
  const std::string& browser = BrowserPath();
  if (browser.empty()) return;
  std::string text = url.IsEmpty() ? std::string() : std::string(url.CString());
  // The browser would take a text beginning with "-" for one of its
  // options (another profile, a remote command): no URL begins so.
  if (!text.empty() && text[0] == '-') return;
  int32_t error = 0;
  StartDetached({browser, text}, &error, ProgramOutput::Discarded);
}

extern "C" void GlobalShowURL(stringStorage* url) {
  string held(url);  // kept for the call
  OpenURLInBrowser(held);
}

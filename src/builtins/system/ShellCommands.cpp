#include "builtins/system/ShellCommands.h"

#include <errno.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/TextEncoding.h"

namespace {

const int kReadChunk = 512;

// Between fork and exec the child calls only what is safe there.
[[noreturn]] void ExecInChild(const char* path, char* const argv[], int output) {
  if (output >= 0) {
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    if (output > STDERR_FILENO) close(output);
  }
  execv(path, argv);
  _exit(127);
}

void Reap(pid_t pid) {
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// Starts path with argv, its output to /dev/null, without waiting for it:
// an intermediate child starts it and ends at once, and is reaped here, so
// the program runs on as a child of init and never becomes our zombie.
void StartDetached(const char* path, char* const argv[]) {
  pid_t middle = fork();
  if (middle < 0) return;
  if (middle == 0) {
    int devNull = open("/dev/null", O_RDWR);
    pid_t program = fork();
    if (program == 0) ExecInChild(path, argv, devNull);
    _exit(program < 0 ? 1 : 0);
  }
  Reap(middle);
}

string Captured(const char* path, char* const argv[]) {
  int ends[2];
  if (pipe(ends) != 0) return string();
  pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    ExecInChild(path, argv, ends[1]);
  }
  close(ends[1]);
  std::string out;
  if (child > 0) {
    char chunk[kReadChunk];
    for (;;) {
      ssize_t n = read(ends[0], chunk, sizeof chunk);
      if (n > 0) {
        out.append(chunk, (size_t)n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        break;
      }
    }
  }
  close(ends[0]);
  if (child > 0) Reap(child);
  return string(out.data(), (int32_t)out.size(), GetSystemEncoding());
}

// Where the browser is: "BROWSER" when it holds an absolute path, else the
// first of the known browsers on the search path; empty when none.
const std::string& BrowserPath() {
  static const std::string* browser = [] {
    const char* fromEnvironment = getenv("BROWSER");
    std::string chosen = fromEnvironment && fromEnvironment[0] == '/' ? fromEnvironment : "";
    for (const char* name : {"galeon", "konqueror", "mozilla", "opera"}) {
      if (!chosen.empty()) break;
      gchar* found = g_find_program_in_path(name);
      if (found && found[0] == '/') chosen = found;
      g_free(found);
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
  char* const argv[] = {const_cast<char*>("bash"), const_cast<char*>("-c"),
                        const_cast<char*>(text.c_str()), nullptr};
  if (capture) return Captured("/bin/bash", argv);
  StartDetached("/bin/bash", argv);
  return string();
}

void OpenURLInBrowser(const string& url) {
  const std::string& browser = BrowserPath();
  if (browser.empty()) return;
  std::string text = url.IsEmpty() ? std::string() : std::string(url.CString());
  char* const argv[] = {const_cast<char*>(browser.c_str()), const_cast<char*>(text.c_str()),
                        nullptr};
  StartDetached(browser.c_str(), argv);
}

extern "C" void GlobalShowURL(stringStorage* url) {
  string held(url);  // kept for the call
  OpenURLInBrowser(held);
}

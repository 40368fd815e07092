// Every registration that a lower layer offers is filled once apprunner has
// done what it does before the application image runs: the layers' wiring
// and the runtime's start-up. A registration call left out of the wiring
// leaves its hook unfilled, and the test names it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>

#include "AppRunner.h"
#include "support/records/Hook.h"

namespace {

// Hooks whose filling layer is not built yet. Each leaves this list with
// the layer that fills it: the test fails while a name here is filled.
const std::set<std::string> kAwaitingTheirLayer = {
};

// The hooks that nothing filled, one name a line, in a child process that
// starts as apprunner starts, so that the start-up touches nothing here.
std::set<std::string> UnfilledAfterStartUp() {
  int fds[2];
  if (pipe(fds) != 0) return {"(no pipe)"};
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    char name[] = "apprunner";
    char* argv[] = {name, nullptr};
    StartAppRunner(1, argv);
    std::string names;
    for (const char* hook : UnfilledHooks()) names += std::string(hook) + "\n";
    ssize_t written = write(fds[1], names.data(), names.size());
    _exit(written == (ssize_t)names.size() ? 0 : 1);
  }
  close(fds[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, (size_t)n);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {"(the start-up did not end)"};
  std::set<std::string> names;
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    names.insert(text.substr(at, end - at));
  return names;
}

std::string Lines(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += "  " + name + "\n";
  return text;
}

TEST(Hooks, EveryHookIsFilledBeforeTheImageRuns) {
  std::set<std::string> unfilled = UnfilledAfterStartUp();
  std::set<std::string> missing, filledEarly;
  std::set_difference(unfilled.begin(), unfilled.end(), kAwaitingTheirLayer.begin(),
                      kAwaitingTheirLayer.end(), std::inserter(missing, missing.end()));
  std::set_difference(kAwaitingTheirLayer.begin(), kAwaitingTheirLayer.end(), unfilled.begin(),
                      unfilled.end(), std::inserter(filledEarly, filledEarly.end()));
  EXPECT_TRUE(missing.empty()) << "unfilled after the start-up:\n" << Lines(missing);
  EXPECT_TRUE(filledEarly.empty()) << "filled now, to leave kAwaitingTheirLayer:\n"
                                   << Lines(filledEarly);
}

// The list comes from the linker: hooks of every kind and every layer are
// in it, those declared in headers once.
TEST(Hooks, TheProgramListsItsHooksOfEveryKind) {
  std::multiset<std::string> names;
  for (const HookDecl* hook : ProgramHooks()) names.insert(hook->Name());
  for (const char* name :
       {"SetFailureReporter", "SetTextServices", "RegisterEntryPointTable",
        "RegisterWindowLayerHooks", "SetMenuItemFinder", "RegisterPanePortHooks",
        "RegisterMenuControlHooks", "RegisterDebuggerStopHold(kStopHoldSerialPolls)",
        "RegisterDebuggerStopHold(kStopHoldRadioGroups)",
        "System.MouseX", "System.SerialPort(path)"})
    EXPECT_EQ(1u, names.count(name)) << name;
}

}  // namespace

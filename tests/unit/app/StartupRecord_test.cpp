// What compiled code sees after start-up does not depend on when the
// runtime does its work: classes are built when first looked up, in
// whatever order the application looks them up, and must come out as they
// do when every class is built at registration, in list order (as start-up
// does without the record the build makes).
//
// QN_STARTUP_RECORD=<path> also writes the record (<path>.table and
// <path>.classes), to compare two builds of the runtime.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "ClassLibrary.h"
#include "StartupRecord.h"
#include "objects/classes/ClassSpec.h"
#include "objects/classes/IntrinsicClassRegistry.h"
#include "runtime/startup/RuntimeStartup.h"

namespace {

std::string ReadAll(int fd) {
  std::string text;
  char buffer[65536];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, (size_t)n);
  return text;
}

void WriteAll(int fd, const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    ssize_t n = write(fd, text.data() + at, text.size() - at);
    if (n <= 0) return;
    at += (size_t)n;
  }
}

// The classes in the reverse of their list order, each looked up as
// compiled code would.
void BuildInReverse() {
  std::vector<const ClassSpec*> classes;
  ForEachClass([](const ClassSpec& c, void* list) {
    static_cast<std::vector<const ClassSpec*>*>(list)->push_back(&c);
  }, &classes);
  for (auto c = classes.rbegin(); c != classes.rend(); ++c)
    if (!FindIntrinsicClass(string((*c)->name))) (*c)->definition();
}

}  // namespace

TEST(StartupRecord, ClassesBuiltOnFirstUseAreTheClassesBuiltAtRegistration) {
  int pipeEnds[2];
  ASSERT_EQ(0, pipe(pipeEnds));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    UseBuiltClassRegistration(nullptr);
    RuntimeInitExternalClasses();
    WriteAll(pipeEnds[1], RecordClasses());
    _exit(0);
  }
  close(pipeEnds[1]);
  RuntimeInitExternalClasses();
  BuildInReverse();
  std::string reversed = RecordClasses();
  std::string inOrder = ReadAll(pipeEnds[0]);
  close(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_FALSE(inOrder.empty());
  EXPECT_TRUE(inOrder == reversed) << "classes built on first use differ";
  if (inOrder != reversed) {
    // The first line that differs.
    size_t at = 0;
    while (at < inOrder.size() && at < reversed.size() && inOrder[at] == reversed[at]) ++at;
    size_t line = inOrder.rfind('\n', at);
    line = line == std::string::npos ? 0 : line + 1;
    ADD_FAILURE() << "at registration: " << inOrder.substr(line, 200) << "\non first use: "
                  << reversed.substr(line, 200);
  }

  if (const char* path = getenv("QN_STARTUP_RECORD")) {
    std::ofstream(std::string(path) + ".table") << RecordEntryPointTable();
    std::ofstream(std::string(path) + ".classes") << reversed;
  }
}

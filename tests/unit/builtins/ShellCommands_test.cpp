// The shell runner and the caption accelerators.
#include <errno.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "builtins/system/ShellCommands.h"
#include "builtins/text/CaptionAccelerators.h"
#include "support/strings/TextEncoding.h"

namespace {

std::string Text(const string& s) { return s.IsEmpty() ? std::string() : std::string(s.CString(), s.Length()); }

// True when this process has no child left, ended or running.
bool NoChildren() {
  // With WNOHANG, waitpid gives 0 while a child still runs and a process id for one that has
  // ended, so only ECHILD means that none is left. The call reaps an ended child, so asking twice
  // can give two answers.
  return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

// Polls for up to about 10 seconds (200 waits of 50 ms) and gives an empty string on timeout. The
// 20 bytes are two lines of "/dev/null", so a half-written record is read again.
std::string ReadWhenThere(const std::string& path) {
  for (int i = 0; i < 200; ++i) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    if (text.size() >= 20) return text;
    usleep(50000);
  }
  return std::string();
}

TEST(ShellCommands, ACapturedCommandAnswersItsOutputAndIsWaitedFor) {
  struct Case {
    const char* command;
    const char* output;
  } cases[] = {
      {"echo hi", "hi\n"},
      {"echo out; echo err >&2", "out\nerr\n"},
      {"exit 3", ""},
      {"printf '%s' \"$((6 * 7))\"", "42"},
  };
  for (const Case& c : cases) {
    string out = RunShellCommand(string(c.command), true);
    EXPECT_EQ(c.output, Text(out)) << c.command;
    // An empty result, as from "exit 3", is not checked for its encoding.
    if (!out.IsEmpty()) EXPECT_EQ(GetSystemEncoding(), out.Encoding());
    EXPECT_TRUE(NoChildren()) << c.command;
  }
  // More than one chunk of the pipe.
  EXPECT_EQ(5000, RunShellCommand(string("head -c 5000 /dev/zero | tr '\\0' x"), true).Length());
}

TEST(ShellCommands, AnUncapturedCommandWritesToDevNullAndLeavesNoChild) {
  char folder[] = "/tmp/qn-shell-XXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  std::string record = std::string(folder) + "/fds";
  // The sleep keeps the command alive past the return of the call. $$ is the shell's process id,
  // so readlink names the shell's descriptors, not its own output, which goes to the record.
  std::string command = "sleep 0.2; readlink /proc/$$/fd/1 /proc/$$/fd/2 > " + record;
  EXPECT_TRUE(RunShellCommand(string(command.c_str()), false).IsEmpty());
  // The call returned before the command ended, and left nothing to reap.
  EXPECT_TRUE(NoChildren());
  EXPECT_EQ("/dev/null\n/dev/null\n", ReadWhenThere(record));
  unlink(record.c_str());
  rmdir(folder);
}

TEST(CaptionAccelerators, MarksGoAndTheLastMarkedCharacterIsTheAccelerator) {
  struct Case {
    const char* caption;
    const char* shown;
    uint32_t accelerator;
  } cases[] = {
      {"Save &As...", "Save As...", 'A'},
      {"R&&D", "R&D", 0},
      {"End&", "End", 0},
      {"&One &Two", "One Two", 'T'},
      {"&&&x", "&x", 'x'},
      {"plain", "plain", 0},
      {"&", "", 0},
  };
  for (const Case& c : cases) {
    // 99 is no expected result, so a caption without a mark shows that the call itself writes 0.
    uint32_t accelerator = 99;
    string caption(c.caption);
    CaptionStripAmpersand(caption, &accelerator);
    EXPECT_EQ(c.shown, Text(caption)) << c.caption;
    EXPECT_EQ(c.accelerator, accelerator) << c.caption;
    EXPECT_EQ(kEncodingASCII, string(c.caption).Encoding());
  }
  // UTF-8: the decoded code point; the copy leaves the original alone.
  string utf8("&\xC3\xA9t\xC3\xA9", 6, kEncodingUTF8);
  uint32_t accelerator = 0;
  string copy = CaptionStripAmpersandCopy(utf8, &accelerator);
  EXPECT_EQ("\xC3\xA9t\xC3\xA9", Text(copy));
  EXPECT_EQ(0xE9u, accelerator);
  EXPECT_EQ(6, utf8.Length());
  EXPECT_EQ(kEncodingUTF8, copy.Encoding());
  // UTF-16: walked in units.
  const uint16_t units[] = {'N', '&', 'o', '&', '&'};
  string utf16(units, sizeof units, kEncodingUTF16);
  CaptionStripAmpersand(utf16, &accelerator);
  const uint16_t shown[] = {'N', 'o', '&'};
  // Length counts bytes: three units make 6.
  ASSERT_EQ((int32_t)sizeof shown, utf16.Length());
  EXPECT_EQ(0, memcmp(shown, utf16.CString(), sizeof shown));
  // The closing && gives a literal & and leaves the o marked before it as the accelerator.
  EXPECT_EQ((uint32_t)'o', accelerator);
  // A null accelerator pointer is accepted when only the stripped text is wanted.
  CaptionStripAmpersand(utf16, nullptr);
}

}  // namespace

// The command table, and the commands that steer the program: running,
// stepping, breakpoints, exception traps, and the small queries.
#include "runtime/debugger/DebuggerCommands.h"

#include <string.h>

#include "runtime/debugger/DebuggerHex.h"
#include "runtime/debugger/DebuggerSession.h"
#include "support/memory/CString.h"
#include "support/report/FailureReport.h"
#include "support/memory/Memory.h"

namespace {

// Also withdraws a break that Break left pending; the step commands leave breakRequested as it is.
bool Run(const std::string&) {
  gDebugger.stepMode = QN_DEBUG_STEP_NONE;
  gDebugger.breakRequested = false;
  return true;
}

bool Quit(const std::string&) { DebuggerQuit(); }

bool Step(const std::string&) {
  gDebugger.stepMode = QN_DEBUG_STEP_INTO;
  return true;
}

// The frame of the function that was stopped.
FrameRecord* StoppedFunctionFrame() {
  // Null when there is no current frame, and the step commands then store that null as their
  // stepFrame.
  return gDebugger.currentFrame ? gDebugger.currentFrame->savedFrame : nullptr;
}

bool StepOver(const std::string&) {
  gDebugger.stepMode = QN_DEBUG_STEP_OVER;
  gDebugger.stepFrame = StoppedFunctionFrame();
  return true;
}

bool StepOut(const std::string&) {
  gDebugger.stepMode = QN_DEBUG_STEP_OUT;
  gDebugger.stepFrame = StoppedFunctionFrame();
  return true;
}

// Uses the same mode as Step, but forgets the frame of an earlier StepOver or StepOut and raises
// breakRequested, which stays set until something such as Run clears it.
bool Break(const std::string&) {
  gDebugger.stepMode = QN_DEBUG_STEP_INTO;
  gDebugger.stepFrame = nullptr;
  gDebugger.breakRequested = true;
  return true;
}

// Replaces the whole table, so marks set before are lost and the breakpoints have to be sent again
// after a new count. An argument that does not decode leaves the old table in place. The program
// stays stopped in either case.
bool SetBreakpointCount(const std::string& argument) {
  uint32_t count = 0;
  if (!DebuggerHexDecode32(argument, &count)) return false;
  if (gDebugger.breakpoints) OSfree(gDebugger.breakpoints);
  // A count that reads as negative gives an empty table; one that memory
  // cannot hold, or above any program's count of lines, is reported and
  // gives none.
  int32_t length = (int32_t)count > 0 ? (int32_t)count : 0;
  // An empty table still gets one byte, so that a null pointer can only mean failure. For a count
  // of 0xFFFFFFFF, which reads as -1, length is 0: one byte is allocated, breakpointsLength is 0,
  // and every later mark is out of range.
  gDebugger.breakpoints =
      length > kDebuggerMostLines
          ? nullptr
          : static_cast<uint8_t*>(OSalloc(length > 0 ? length : 1, kMemFullReturnNull));
  // Length and pointer change together: without a table the length is 0, so the range check in
  // MarkBreakpoint holds for both.
  gDebugger.breakpointsLength = gDebugger.breakpoints ? length : 0;
  if (gDebugger.breakpoints) memset(gDebugger.breakpoints, 0, (size_t)length);
  else QNReportAssertion(__FILE__, __LINE__, "sBreakpoints");
  return false;
}

bool MarkBreakpoint(const std::string& argument, uint8_t mark) {
  uint32_t line = 0;
  if (!DebuggerHexDecode32(argument, &line)) return false;
  if (gDebugger.breakpoints && (int32_t)line >= 0 && (int32_t)line < gDebugger.breakpointsLength)
    gDebugger.breakpoints[line] = mark;
  else
    QNReportAssertion(__FILE__, __LINE__, "breakline >= 0 && breakline < sBreakpointsLen");
  return false;
}

bool SetBreakpoint(const std::string& argument) { return MarkBreakpoint(argument, 1); }
bool ClearBreakpoint(const std::string& argument) { return MarkBreakpoint(argument, 0); }

// Decodes exactly one byte; if that fails, the earlier setting stays.
bool Trap(const std::string& argument) {
  uint8_t flag = 0;
  if (DebuggerHexDecode(argument, &flag, 1)) gDebugger.trapExceptions = flag;
  return false;
}

bool ProcessId(const std::string&) {
  DebuggerSendReply(QN_DEBUG_REPLY_PID, std::string());
  return false;
}

bool TableOfContents(const std::string&) {
  DebuggerSendReply(QN_DEBUG_REPLY_TOC, DebuggerHex32(gDebugger.toc));
  return false;
}

// Gives SWITCH and HWND an entry in the table without any effect; the answer is the same as for an
// unknown command.
bool Nothing(const std::string&) { return false; }

// The handler's answer goes back to the caller of DebuggerHandleCommand unchanged: true lets the
// program go on, false keeps it stopped.
struct Command {
  const char* name;
  bool (*handler)(const std::string& argument);
};

// In the order in which they are tried.
const Command kCommands[] = {
    {QN_DEBUG_CMD_RUN, Run},
    {QN_DEBUG_CMD_QUIT, Quit},
    {QN_DEBUG_CMD_BR, SetBreakpoint},
    {QN_DEBUG_CMD_BRC, ClearBreakpoint},
    {QN_DEBUG_CMD_BRLA, SetBreakpointCount},
    {QN_DEBUG_CMD_STEP, Step},
    {QN_DEBUG_CMD_STEPOVER, StepOver},
    {QN_DEBUG_CMD_STEPOUT, StepOut},
    {QN_DEBUG_CMD_BREAK, Break},
    {QN_DEBUG_CMD_DB, DebuggerDisplayByte},
    {QN_DEBUG_CMD_DH, DebuggerDisplayHalf},
    {QN_DEBUG_CMD_DW, DebuggerDisplayWord},
    {QN_DEBUG_CMD_DL, DebuggerDisplayLong},
    {QN_DEBUG_CMD_DS, DebuggerDisplayString},
    {QN_DEBUG_CMD_DO, DebuggerDisplayObject},
    {QN_DEBUG_CMD_DV, DebuggerDisplayVariant},
    {QN_DEBUG_CMD_DOC, DebuggerDisplayObjectClass},
    {QN_DEBUG_CMD_SB, DebuggerSetByte},
    {QN_DEBUG_CMD_SH, DebuggerSetHalf},
    {QN_DEBUG_CMD_SW, DebuggerSetWord},
    {QN_DEBUG_CMD_SL, DebuggerSetLong},
    {QN_DEBUG_CMD_SS, DebuggerSetString},
    {QN_DEBUG_CMD_PID, ProcessId},
    {QN_DEBUG_CMD_TOC, TableOfContents},
    {QN_DEBUG_CMD_SC, DebuggerStackCrawl},
    {QN_DEBUG_CMD_OWLS, DebuggerWatchObject},
    {QN_DEBUG_CMD_OWLR, DebuggerUnwatchObject},
    {QN_DEBUG_CMD_DABB, DebuggerDisplayArrayBounds},
    {QN_DEBUG_CMD_AWLS, DebuggerWatchArray},
    {QN_DEBUG_CMD_AWLR, DebuggerUnwatchArray},
    {QN_DEBUG_CMD_DPVB, DebuggerPropertyBoolean},
    {QN_DEBUG_CMD_DPVI, DebuggerPropertyInteger},
    {QN_DEBUG_CMD_DPVF, DebuggerPropertySingle},
    {QN_DEBUG_CMD_DPVD, DebuggerPropertyDouble},
    {QN_DEBUG_CMD_DPVO, DebuggerPropertyObject},
    {QN_DEBUG_CMD_DPVV, DebuggerPropertyVariant},
    {QN_DEBUG_CMD_DPVS, DebuggerPropertyString},
    {QN_DEBUG_CMD_SWITCH, Nothing},
    {QN_DEBUG_CMD_HWND, Nothing},
    {QN_DEBUG_CMD_TRAP, Trap},
};
// Adding or removing an entry stops the build until this number is changed with it.
static_assert(sizeof kCommands / sizeof kCommands[0] == 40, "the link knows 40 commands");

}  // namespace

// Compares whole names without regard to case, so BR does not catch BRC, and the first match ends
// the search.
bool DebuggerHandleCommand(const std::string& command, const std::string& argument) {
  for (const Command& c : kCommands)
    if (ustrcmpi(c.name, command.c_str()) == 0) return c.handler(argument);
  return false;  // unknown commands are ignored
}

// Splits at every separator and keeps empty fields, so n separators give n + 1 fields: "a", two
// separators and "b" give "a", "" and "b". An empty argument gives one empty field, so the result
// is never empty.
std::vector<std::string> DebuggerFields(const std::string& argument) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t blank = argument.find((char)QN_DEBUG_SEPARATOR, start);
    // Without a further separator blank is npos, and the huge count that results makes substr take
    // everything up to the end.
    fields.push_back(argument.substr(start, blank - start));
    if (blank == std::string::npos) return fields;
    // After a trailing separator start equals the size, which substr still accepts; the last field
    // is then empty.
    start = blank + 1;
  }
}

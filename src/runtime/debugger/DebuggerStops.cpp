// Where the program stops: before a statement (a step or a breakpoint), on
// a break request, and when an exception is raised.
#include "runtime/debugger/DebuggerEntryPoints.h"
#include "runtime/debugger/DebuggerHex.h"
#include "runtime/debugger/DebuggerSession.h"
#include "support/CString.h"

uint8_t* sBreakpoints = nullptr;
int32_t sBreakpointsLen = 0;
int32_t sStepMode = QN_DEBUG_STEP_NONE;
FrameRecord* sStepFrame = nullptr;
FrameRecord* sCurrentFrame = nullptr;

namespace {

// Frame positions compare as signed 32-bit values; the stack grows down,
// so a caller's frame lies above its callee's.
int32_t Position(const FrameRecord* frame) { return (int32_t)(uintptr_t)frame; }

bool StopsAt(int32_t line, const FrameRecord* calling) {
  switch (sStepMode) {
    case QN_DEBUG_STEP_INTO:
      return true;
    case QN_DEBUG_STEP_OVER:
      if (Position(calling) >= Position(sStepFrame)) return true;
      break;
    case QN_DEBUG_STEP_OUT:
      if (Position(calling) > Position(sStepFrame)) return true;
      break;
  }
  // Lines outside the table have no breakpoint.
  return sBreakpoints && line >= 0 && line < sBreakpointsLen && sBreakpoints[line] != 0;
}

void StopAtLine(int32_t line) {
  DebuggerSendReply(QN_DEBUG_MSG_BREAK, DebuggerHex32((uint32_t)line));
  DebuggerStopLoop();
}

}  // namespace

extern "C" __attribute__((noinline)) void RuntimeDebuggerEntry(int32_t line) {
  if (sDebuggerGuard) return;
  sDebuggerGuard = true;
  sCurrentFrame = static_cast<FrameRecord*>(__builtin_frame_address(0));
  if (!sDebugClientSocket) {
    // The first statement opens the link and waits there, so that the
    // environment can set its breakpoints before the program runs.
    DebuggerAttach();
    StopAtLine(line);
  } else if (StopsAt(line, sCurrentFrame->savedFrame)) {
    sStepMode = QN_DEBUG_STEP_NONE;
    StopAtLine(line);
  }
  sDebuggerGuard = false;
}

extern "C" __attribute__((noinline)) void RuntimeDebuggerBreak() {
  if (sDebuggerGuard) return;
  sDebuggerGuard = true;
  sCurrentFrame = static_cast<FrameRecord*>(__builtin_frame_address(0));
  if (sDebugClientSocket) {
    DebuggerSendReply(QN_DEBUG_MSG_BREAK, std::string());
    DebuggerStopLoop();
  }
  sDebuggerGuard = false;
}

__attribute__((noinline)) void DebuggerTrap(RuntimeObject* exception) {
  if (!sTrapExceptions || !sDebugClientSocket) return;
  std::string name;
  DebuggerClassName(exception, &name);
  if (ustrcmpi(name.c_str(), QN_DEBUG_UNTRAPPED_CLASS) == 0) return;
  if (sDebuggerGuard) return;
  sDebuggerGuard = true;
  sCurrentFrame = static_cast<FrameRecord*>(__builtin_frame_address(0));
  DebuggerSendReply(QN_DEBUG_MSG_TRAP, name);
  DebuggerStopLoop();
  sDebuggerGuard = false;
}

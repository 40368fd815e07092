// Where the program stops: before a statement (a step or a breakpoint), on
// a break request, and when an exception is raised.
#include "runtime/debugger/DebuggerEntryPoints.h"
#include "runtime/debugger/DebuggerHex.h"
#include "runtime/debugger/DebuggerSession.h"
#include "support/memory/CString.h"

namespace {

// Frame positions compare as signed 32-bit values; the stack grows down,
// so a caller's frame lies above its callee's.
int32_t Position(const FrameRecord* frame) { return (int32_t)(uintptr_t)frame; }

bool StopsAt(int32_t line, const FrameRecord* calling) {
  switch (gDebugger.stepMode) {
    case QN_DEBUG_STEP_INTO:
      return true;
    case QN_DEBUG_STEP_OVER:
      if (Position(calling) >= Position(gDebugger.stepFrame)) return true;
      break;
    case QN_DEBUG_STEP_OUT:
      if (Position(calling) > Position(gDebugger.stepFrame)) return true;
      break;
  }
  // Lines outside the table have no breakpoint.
  return gDebugger.breakpoints && line >= 0 && line < gDebugger.breakpointsLength &&
         gDebugger.breakpoints[line] != 0;
}

void StopAtLine(int32_t line) {
  DebuggerSendReply(QN_DEBUG_MSG_BREAK, DebuggerHex32((uint32_t)line));
  DebuggerStopLoop();
}

}  // namespace

extern "C" __attribute__((noinline)) void RuntimeDebuggerEntry(int32_t line) {
  if (gDebugger.guard) return;
  gDebugger.guard = true;
  gDebugger.currentFrame = static_cast<FrameRecord*>(__builtin_frame_address(0));
  if (!gDebugger.link) {
    // The first statement opens the link and waits there, so that the
    // environment can set its breakpoints before the program runs.
    DebuggerAttach();
    StopAtLine(line);
  } else if (StopsAt(line, gDebugger.currentFrame->savedFrame)) {
    gDebugger.stepMode = QN_DEBUG_STEP_NONE;
    StopAtLine(line);
  }
  gDebugger.guard = false;
}

extern "C" __attribute__((noinline)) void RuntimeDebuggerBreak() {
  if (gDebugger.guard) return;
  gDebugger.guard = true;
  gDebugger.currentFrame = static_cast<FrameRecord*>(__builtin_frame_address(0));
  if (gDebugger.link) {
    DebuggerSendReply(QN_DEBUG_MSG_BREAK, std::string());
    DebuggerStopLoop();
  }
  gDebugger.guard = false;
}

__attribute__((noinline)) void DebuggerTrap(RuntimeObject* exception) {
  if (!gDebugger.trapExceptions || !gDebugger.link) return;
  std::string name;
  DebuggerClassName(exception, &name);
  if (ustrcmpi(name.c_str(), QN_DEBUG_UNTRAPPED_CLASS) == 0) return;
  if (gDebugger.guard) return;
  gDebugger.guard = true;
  gDebugger.currentFrame = static_cast<FrameRecord*>(__builtin_frame_address(0));
  DebuggerSendReply(QN_DEBUG_MSG_TRAP, name);
  DebuggerStopLoop();
  gDebugger.guard = false;
}

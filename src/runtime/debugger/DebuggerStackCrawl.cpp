// The stack crawl (SC): one SFR per frame of compiled code, nearest first,
// then SC. The walk climbs the frame chain from the frame of the entry that
// stopped, and ends where the chain ends, stops climbing or leaves the
// thread's stack.
#include <stdio.h>

#include "runtime/debugger/DebuggerCommands.h"
#include "runtime/debugger/DebuggerHex.h"
#include "runtime/debugger/DebuggerSession.h"
#include "runtime/debugger/GuardedMemory.h"
#include "runtime/image/ImageLinker.h"

namespace {

bool InCompiledCode(const uint8_t* address) {
  const uint8_t* base = GetImageCodeBase();
  return base && address >= base && (uint32_t)(address - base) < GetImageCodeSize();
}

// The frame's calling frame, the name of the compiled function its return
// address lies in, and the offset in it. Frames that return into the
// runtime are not the program's and send nothing.
void SendFrame(const FrameRecord& record) {
  if (!record.savedFrame || !record.returnAddress || !InCompiledCode(record.returnAddress))
    return;
  std::string name;
  uint32_t offset = 0;
  if (!FindImageSymbol(record.returnAddress, &name, &offset))
    offset = (uint32_t)(record.returnAddress - GetImageCodeBase());
  DebuggerSendReply(QN_DEBUG_MSG_FRAME, DebuggerHex32((uint32_t)(uintptr_t)record.savedFrame) +
                                            " " + DebuggerEncodeString(string(name.c_str())) +
                                            " " + DebuggerHex32(offset));
}

}  // namespace

bool DebuggerStackCrawl(const std::string&) {
  StackWindow stack = CurrentStackWindow();
  FrameRecord* frame = gDebugger.currentFrame;
  FrameRecord record;
  while (frame && (uintptr_t)frame >= (uintptr_t)gDebugger.currentFrame &&
         (uintptr_t)frame >= stack.low && (uintptr_t)frame + sizeof record <= stack.high &&
         GuardedLoad(frame, &record) && record.savedFrame) {
    SendFrame(record);
    // The chain must climb, or the walk could go round for ever.
    if ((uintptr_t)record.savedFrame <= (uintptr_t)frame) break;
    frame = record.savedFrame;
  }
  DebuggerSendReply(QN_DEBUG_MSG_CRAWL_END, std::string());
  return false;
}

// The runtime's side of the debugging session: its process-wide state and
// the operations that the commands, the statement hook and the link share.
// Everything here runs on the thread that holds the baton; nothing locks.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "objects/core/RuntimeObject.h"
#include "objects/exceptions/FrameWalk.h"
#include "runtime/debugger/DebuggerConnection.h"
#include "support/memory/SmartRef.h"
#include "support/strings/String.h"

// The session's whole state, one per process (gDebugger).
struct DebuggerSession {
  // The one link; empty until the first statement opens it.
  SmartRef<DebuggerConnection> link;
  // Set by RemoteDebuggerStartup; empty: the local socket.
  string host;
  // Set by DebugRuntimeInit: the image is a debug build.
  bool debugBuild = false;
  // The environment has answered on the link.
  bool connected = false;
  // A command let the program go on; the stop loop ends.
  bool resume = false;
  // Set by the BREAK command, cleared by RUN and at every stop.
  bool breakRequested = false;
  // Non-zero: raised exceptions stop the program (TRAP).
  uint8_t trapExceptions = 0;
  // Held by each stopping entry for its whole stop: statements that commands
  // run meanwhile (property getters, destructors) never stop again.
  bool guard = false;
  // The start of the loaded data block, taken when the link opens.
  uint32_t toc = 0;
  // One entry per line (non-zero: a breakpoint); null until the first BRLA,
  // which sizes it (up to kDebuggerMostLines).
  uint8_t* breakpoints = nullptr;
  int32_t breakpointsLength = 0;
  int32_t stepMode = QN_DEBUG_STEP_NONE;
  // The stopped function's frame, for STEPOVER and STEPOUT; 0 after STEP
  // and BREAK.
  FrameRecord* stepFrame = nullptr;
  // The frame record of the entry that stopped last; its saved frame is the
  // frame of the compiled function that runs the statement.
  FrameRecord* currentFrame = nullptr;
  // Watched objects and arrays: the environment is told once when one goes
  // (up to kDebuggerMostWatched of each).
  std::vector<RuntimeObject*> watchedObjects;
  std::vector<void*> watchedArrays;
};

extern DebuggerSession gDebugger;

// What the environment may make the session hold: lines of the breakpoint
// table (no program has so many statements), and watched objects or arrays
// of each kind (no view shows so many; each is looked for in the list).
constexpr int32_t kDebuggerMostLines = 1 << 24;
constexpr size_t kDebuggerMostWatched = 4096;

// Opens the link and waits for the environment; ends the process when it
// does not answer in time.
void DebuggerStartup();
// Makes link the session's link, with the session listening to it (empty:
// none).
void DebuggerSetLink(const SmartRef<DebuggerConnection>& link);
// One turn of serving while the GTK loop does not run: the pollables (the
// link among them), the sockets without owner, the background tasks.
void DebuggerServeOnce();
// Waits a little for the link to have something to read.
void DebuggerIdleWait();
// The first statement's work: the link, then the hooks, the break poller
// and the TOC value.
void DebuggerAttach();
// Sends tag, a blank and argument (UTF-8) when the link exists.
void DebuggerSendReply(const char* tag, const std::string& argument);
// Holds the program until a command lets it go on.
void DebuggerStopLoop();
// Runs one command; true when the program is to go on.
bool DebuggerHandleCommand(const std::string& command, const std::string& argument);
// Closes the link and ends the process with the debugger's exit status.
[[noreturn]] void DebuggerQuit();

// The hooks that DebuggerAttach installs.
void DebuggerTrap(RuntimeObject* exception);
void DebuggerObjectDestroyed(RuntimeObject* object);
void DebuggerArrayFreed(void* array);

// The class name of an object read without trusting the address; false
// when the address holds no live object (misaligned ones are not even
// looked at) or its class or name cannot be read.
bool DebuggerClassName(RuntimeObject* object, std::string* name);
// Whether the object is one of the live objects (it may be called into).
bool DebuggerIsLiveObject(RuntimeObject* object);
// The fields of an argument, split at blanks.
std::vector<std::string> DebuggerFields(const std::string& argument);

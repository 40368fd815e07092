// The System module's own members and its object.
#include "builtins/system/SystemModule.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <syslog.h>

#include <string>

#include "objects/classes/DefinitionConverter.h"
#include "runtime/core/RuntimeMain.h"
#include "support/strings/String.h"
#include "support/strings/TextEncoding.h"

namespace {

// Nothing in this system moves a pen: the tablet's state stays at rest.
const float kPenPressure = 0.0f;
const int32_t kPenType = 0;
const uint32_t kPenButtons = 0;

string& CommandLine() {
  static string* line = new string();  // kept to the end of the process
  return *line;
}

}  // namespace

extern "C" {

RuntimeObject* getSystemObject() { return DefinitionNewInstance(SystemClassDefinition()); }

int32_t systemGetKeyScript(RuntimeObject*, int32_t) { return 0; }
void systemSetKeyScript(RuntimeObject*, int32_t, int32_t) {}

RuntimeObject* systemGetQTInstallStatus(RuntimeObject*, int32_t) {
  return DefinitionNewInstance(QuickTimeInstallStatusClassDefinition());
}

// No movie toolkit is present on this platform.
bool QTInstalledGetter(RuntimeObject*, int32_t) { return false; }

float SystemGetPenPressure(RuntimeObject*, int32_t) { return kPenPressure; }
int32_t SystemGetPenType(RuntimeObject*, int32_t) { return kPenType; }

bool SystemGetPenButton(RuntimeObject*, int32_t button) {
  if (button < 0 || button > 31) return false;
  return (kPenButtons >> button) & 1;
}

bool systemGestalt(RuntimeObject*, stringStorage*, int32_t* result) {
  if (result) *result = 0;
  return false;
}

stringStorage* SystemGetCommandLine(RuntimeObject*) {
  string& line = CommandLine();
  if (line.IsEmpty()) {
    std::string joined;
    for (int32_t i = 0; i < RuntimeArgumentCount(); ++i) {
      if (i) joined += ' ';
      joined += RuntimeArgument(i);
    }
    line = string(joined.data(), (int32_t)joined.size(), GetSystemEncoding());
  }
  return line.ExtractStringStorage();
}

// Values come from the C library and carry the system encoding, as other
// text made from C-library output does.
stringStorage* SystemGetEnvVariable(RuntimeObject*, stringStorage* name) {
  if (!name) return nullptr;
  const char* value = getenv(string(name).CString());
  if (!value || !*value) return nullptr;
  return string(value, (int32_t)strlen(value), GetSystemEncoding()).ExtractStringStorage();
}

void SystemSetEnvVariable(RuntimeObject*, stringStorage* name, stringStorage* value) {
  if (!name) return;
  string v(value);
  setenv(string(name).CString(), v.IsEmpty() ? "" : v.CString(), 1);
}

void SystemLogger(RuntimeObject*, int32_t level, stringStorage* message) {
  if (!message) return;
  const char* identity = RuntimeArgumentCount() > 0 ? RuntimeArgument(0) : "apprunner";
  // The text goes to the log as it stands: never read as a format.
  openlog(identity, LOG_PID, LOG_USER);
  syslog(SystemLogPriority(level), "%s", string(message).CString());
  closelog();
}

void SystemDebugLogger(RuntimeObject*, stringStorage* message) {
  if (!message) return;
  fprintf(stderr, "%s\n", string(message).CString());
  fflush(stderr);
}

void SystemGetWindowMetrics(RuntimeObject*, int32_t, int32_t* captionHeight, int32_t* borderWidth,
                            int32_t* borderHeight) {
  if (captionHeight) *captionHeight = 0;
  if (borderWidth) *borderWidth = 0;
  if (borderHeight) *borderHeight = 0;
}

}  // extern "C"

int32_t SystemLogPriority(int32_t level) {
  if (level >= 1000 && level <= 1007) return level - 1000;
  return LOG_INFO;
}


#include "objects/introspection/HeapReport.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "objects/core/RuntimeObject.h"
#include "support/report/FailureReport.h"
#include "support/memory/Memory.h"

extern "C" void debugDumpObjects(stringStorage* path) {
  string name(path);
  FILE* file = name.IsEmpty() ? nullptr : fopen(name.CString(), "w");
  if (!file) {
    // The report is what the caller asked for: say plainly that it was not
    // written rather than failing without a word.
    QNReportAssertion(__FILE__, __LINE__, "file", name.IsEmpty() ? "no path" : strerror(errno));
    return;
  }
  fprintf(file, "%u used in heap1\n", (unsigned)RuntimeDebugMemoryUsed());
  fprintf(file, "%u objects\n", (unsigned)RuntimeLiveObjectCount());
  for (RuntimeObject* o = RuntimeFirstLiveObject(); o; o = o->nextLive) {
    RuntimeClass* c = RuntimeObjectGetClass(o);
    fprintf(file, "%s\n", c ? stringStorage::CString(c->className) : "");
  }
  fclose(file);
}

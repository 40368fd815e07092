#include "objects/introspection/HeapReport.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "objects/core/RuntimeObject.h"
#include "support/memory/Memory.h"
#include "support/report/FailureReport.h"
#include "support/streams/PlantedLinks.h"

namespace {

// The report file, made or emptied; a link another user planted at its
// name or on the way is not followed (the report would land on its target).
FILE* OpenReport(const string& name) {
  if (name.IsEmpty()) {
    errno = ENOENT;
    return nullptr;
  }
  int fd = OpenWithoutPlantedLinks(name.CString(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, "w");
  if (!file) {
    int saved = errno;
    close(fd);
    errno = saved;
  }
  return file;
}

}  // namespace

extern "C" void debugDumpObjects(stringStorage* path) {
  string name(path);
  FILE* file = OpenReport(name);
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
  bool written = !ferror(file);
  if (fclose(file) != 0) written = false;
  if (!written) QNReportAssertion(__FILE__, __LINE__, "file", strerror(errno ? errno : EIO));
}

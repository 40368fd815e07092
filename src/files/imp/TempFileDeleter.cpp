#include "files/imp/TempFileDeleter.h"

#include "files/imp/FolderItemImp.h"

namespace {
constexpr int32_t kRetryTicks = 10;
}  // namespace

TempFileDeleter::TempFileDeleter(FolderItemImp* item) : BackgroundTask(kRetryTicks), item(item) {}

TempFileDeleter::~TempFileDeleter() { delete item; }

void TempFileDeleter::Service() {
  if (!item) return;
  // The error of the attempt that handed the file over stays in lastError
  // whatever later attempts do: the answer of Delete decides, and a file
  // that has gone by itself is done with too.
  if (!item->Delete() && item->Exists()) return;
  delete item;
  item = nullptr;
  delete this;  // leaves the task list
}

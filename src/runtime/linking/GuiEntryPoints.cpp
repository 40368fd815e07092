#include "runtime/linking/GuiEntryPoints.h"

#include <algorithm>
#include <vector>

#include "runtime/core/RuntimeMain.h"
#include "support/platform/GuiLibraries.h"

namespace {

// Sorted, for a binary search per link record until the GUI has started.
std::vector<void*>& GuiFunctions() {
  static std::vector<void*>* functions =
      new std::vector<void*>{(void*)&RuntimeRegisterAppObject};
  return *functions;
}

}  // namespace

void RegisterGuiEntryPoints(void* const* functions, int32_t count) {
  std::vector<void*>& list = GuiFunctions();
  list.clear();
  for (int32_t i = 0; i < count; ++i)
    if (functions[i]) list.push_back(functions[i]);
  list.push_back((void*)&RuntimeRegisterAppObject);
  std::sort(list.begin(), list.end());
}

bool IsGuiEntryPoint(const RelocEntry* entry) {
  const std::vector<void*>& list = GuiFunctions();
  return entry && std::binary_search(list.begin(), list.end(), entry->code);
}

void RequireGuiFor(const RelocEntry* entry) {
  if (!GuiRequired() && IsGuiEntryPoint(entry)) RequireGui();
}

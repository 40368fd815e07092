#include "runtime/linking/GuiEntryPoints.h"

#include <algorithm>
#include <vector>

#include "runtime/core/RuntimeMain.h"
#include "support/platform/GuiLibraries.h"

namespace {

// The GUI layers' functions as handed over (thousands of them), and sorted
// for a binary search once one is asked about.
void* const* gFunctions;
int32_t gFunctionCount;
bool gSorted = true;

// The static rows, and the record of which of them need the GUI.
const RelocEntry* gRows;
int32_t gRowCount;
const uint16_t* gGuiRows;
int32_t gGuiRowCount;

std::vector<void*>& GuiFunctions() {
  static std::vector<void*>* functions =
      new std::vector<void*>{(void*)&RuntimeRegisterAppObject};
  return *functions;
}

const std::vector<void*>& SortedGuiFunctions() {
  std::vector<void*>& list = GuiFunctions();
  if (gSorted) return list;
  gSorted = true;
  list.clear();
  for (int32_t i = 0; i < gFunctionCount; ++i)
    if (gFunctions[i]) list.push_back(gFunctions[i]);
  list.push_back((void*)&RuntimeRegisterAppObject);
  std::sort(list.begin(), list.end());
  return list;
}

}  // namespace

void RegisterGuiEntryPoints(void* const* functions, int32_t count) {
  gFunctions = functions;
  gFunctionCount = count;
  gSorted = false;
}

void RegisterGuiEntryRows(const RelocEntry* rows, int32_t count, const uint16_t* guiRows,
                          int32_t guiRowCount) {
  gRows = rows;
  gRowCount = count;
  gGuiRows = guiRows;
  gGuiRowCount = guiRowCount;
}

bool IsGuiEntryPoint(const RelocEntry* entry) {
  if (!entry) return false;
  // The record stands for the list: without the list, neither is known.
  if (gFunctions && gGuiRows && entry >= gRows && entry < gRows + gRowCount) {
    uint16_t row = (uint16_t)(entry - gRows);
    return std::binary_search(gGuiRows, gGuiRows + gGuiRowCount, row);
  }
  const std::vector<void*>& list = SortedGuiFunctions();
  return std::binary_search(list.begin(), list.end(), entry->code);
}

void RequireGuiFor(const RelocEntry* entry) {
  if (!GuiRequired() && IsGuiEntryPoint(entry)) RequireGui();
}

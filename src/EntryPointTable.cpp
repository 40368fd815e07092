// The one entry-point table that the linker scans: the pinned first rows,
// each layer's entry points that belong to no class, the entry points of
// every class of the class library, and the pinned last row. Every list
// sits beside the code it names; this file only names the lists.
#include "EntryPointTable.h"

#include "ClassLibrary.h"
#include "builtins/BuiltinsEntryPoints.h"
#include "controls/ControlsEntryPoints.h"
#include "database/DatabaseEntryPoints.h"
#include "files/FilesEntryPoints.h"
#include "graphics/GraphicsEntryPoints.h"
#include "net/NetEntryPoints.h"
#include "objects/ObjectsEntryPoints.h"
#include "pane/PaneEntryPoints.h"
#include "runtime/RuntimeEntryPoints.h"
#include "support/SupportEntryPoints.h"
#include "ui/UIEntryPoints.h"

namespace {

constexpr const char* kFirst[] = {"RuntimeReraiseException", "RuntimeInit",
                                  "GetEncodingFromTEObject", "FolderItemGetImp"};

// Lowest layer first.
constexpr const RoutineList* kLayerLists[] = {
    &kSupportEntryPoints,  &kObjectsEntryPoints, &kRuntimeEntryPoints,
    &kBuiltinsEntryPoints, &kPaneEntryPoints,    &kGraphicsEntryPoints,
    &kUIEntryPoints,       &kControlsEntryPoints, &kFilesEntryPoints,   &kNetEntryPoints,
    &kDatabaseEntryPoints,
};

const BuiltEntryPointTable* gBuilt;

EntryPointRows MakeRows() {
  if (gBuilt) {
    EntryPointRows rows = EntryPointRowsFromBuiltTable(EntryPointTableSources(), *gBuilt);
    if (rows.rows) return rows;
  }
  return AssembleEntryPointRows(EntryPointTableSources());
}

}  // namespace

constexpr Rows<const char*> kPinnedFirstEntryPoints = kFirst;
constexpr const char* kPinnedLastEntryPoint = "GetControlBounds";

EntryPointSources EntryPointTableSources() {
  return {kPinnedFirstEntryPoints, kPinnedLastEntryPoint, kLayerLists, AppendClassRoutines};
}

void UseBuiltEntryPointTable(const BuiltEntryPointTable* table) { gBuilt = table; }

const EntryPointRows& StaticEntryPoints() {
  static const EntryPointRows rows = MakeRows();
  return rows;
}

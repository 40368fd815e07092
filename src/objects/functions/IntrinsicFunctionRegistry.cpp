#include "objects/functions/IntrinsicFunctionRegistry.h"

#include "objects/core/EntryPointHooks.h"
#include "objects/classes/TypeDescriptor.h"
#include "objects/functions/IntrinsicFunctionSpec.h"
#include "support/memory/CString.h"
#include "support/report/FailureReport.h"
#include "support/containers/SimpleVector.h"

namespace {

SimpleVector<const MemberRow*>& Registry() {
  static SimpleVector<const MemberRow*> rows;
  return rows;
}

bool gBuilt;

// A row takes the routine that its link name stands for in the entry-point
// table: the layer that implements a global function adds its entry point,
// and the row follows without naming the layer.
void* RoutineOfLinkName(const char* linkName) {
  return FindEntryPointCode(linkName);
}

MemberRow* BuildRows() {
  static MemberRow* rows = new MemberRow[kIntrinsicFunctionSpecCount];
  for (int32_t i = 0; i < kIntrinsicFunctionSpecCount; i++) {
    const IntrinsicFunctionSpec& spec = kIntrinsicFunctionSpecs[i];
    MemberRow& row = rows[i];
    row = MemberRow();
    row.name = spec.name;
    row.resultType = ResolveIntrinsicType(spec.resultType);
    row.parameters = IntrinsicParameters(spec.parameters, &row.parameterCount);
    row.linkName = spec.linkName;
    row.routine = RoutineOfLinkName(spec.linkName);
    row.extendsAssigns = spec.extendsMarker;
    row.flags = spec.flags;
  }
  return rows;
}

// Split and SplitB split at a space when no delimiter is given.
void SetSplitDefaults(MemberRow* rows) {
  static stringStorage* space = string(" ").ExtractStringStorage();
  for (int32_t i = 0; i < kIntrinsicFunctionSpecCount; i++) {
    MemberRow& row = rows[i];
    if (ustrcmpi(row.name, "Split") != 0 && ustrcmpi(row.name, "SplitB") != 0) continue;
    for (int32_t p = 0; p < row.parameterCount; p++)
      if (ustrcmpi(row.parameters[p].name, "Delimiter") == 0)
        row.parameters[p].defaultValue = (intptr_t)space;
  }
}

}  // namespace

void BuildIntrinsicFunctionTable() {
  if (gBuilt) return;
  gBuilt = true;
  MemberRow* rows = BuildRows();
  SetSplitDefaults(rows);
  AddIntrinsicFunctions(rows, kIntrinsicFunctionSpecCount);
}

void AddIntrinsicFunctions(const MemberRow* rows, int32_t count) {
  for (int32_t i = 0; i < count; i++) AddIntrinsicFunction(&rows[i]);
}

void AddIntrinsicFunction(const MemberRow* row) {
  // The built-in functions come first, whenever the table is first asked for.
  BuildIntrinsicFunctionTable();
  if (!row) {
    QNReportAssertion(__FILE__, __LINE__, "item");
    return;
  }
  Registry().Append(row);
  if (row->linkName) AddEntryPoint(row->linkName, row->routine);
  if (row->setterLinkName) AddEntryPoint(row->setterLinkName, row->setter);
}

int32_t IntrinsicFunctionCount() {
  BuildIntrinsicFunctionTable();
  return (int32_t)Registry().Count();
}

const MemberRow* IntrinsicFunctionAt(int32_t index) {
  BuildIntrinsicFunctionTable();
  if (index < 0 || (uint32_t)index >= Registry().Count()) return nullptr;
  return Registry()[(uint32_t)index];
}

const MemberRow* FindIntrinsicFunction(const char* name) {
  BuildIntrinsicFunctionTable();
  if (!name) return nullptr;
  for (uint32_t i = 0; i < Registry().Count(); i++)
    if (ustrcmpi(Registry()[i]->name, name) == 0) return Registry()[i];
  return nullptr;
}

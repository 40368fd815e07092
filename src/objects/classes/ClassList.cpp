/*
 * Flattens lists of class rows, where a row is a class, a module or a group of classes, and hands
 * the result on. Registration walks one list directly, repeats included, while the visiting and
 * routine-collecting functions first reduce several lists to distinct classes through Classes.
 */
#include "objects/classes/ClassList.h"

#include <unordered_set>
#include <vector>

#include "objects/classes/ClassSpec.h"
#include "objects/classes/IntrinsicClassRegistry.h"

namespace {

// The set only detects repeats, by address; the vector keeps the order of first appearance. Rows
// A, group {B, A}, C give A, B, C.
std::vector<const ClassSpec*> Classes(Rows<Rows<ClassRow>> lists) {
  std::vector<const ClassSpec*> once;
  std::unordered_set<const ClassSpec*> seen;
  once.reserve(256);
  seen.reserve(512);
  auto add = [&](const ClassSpec* c) {
    if (seen.insert(c).second) once.push_back(c);
  };
  for (Rows<ClassRow> rows : lists) {
    for (const ClassRow& row : rows) {
      if (row.kind != ClassRow::kGroup) add(row.spec);
      else for (const ClassSpec* c : *row.group) add(c);
    }
  }
  return once;
}

}  // namespace

void RegisterClassRows(Rows<ClassRow> rows) {
  for (const ClassRow& row : rows) {
    switch (row.kind) {
      case ClassRow::kClass: RegisterIntrinsicClassSpec(*row.spec); break;
      case ClassRow::kModule: RegisterIntrinsicModule(row.spec->definition()); break;
      case ClassRow::kGroup:
        for (const ClassSpec* spec : *row.group) RegisterIntrinsicClassSpec(*spec);
        break;
    }
  }
}

void ForEachClassOfRows(Rows<Rows<ClassRow>> lists,
                        void (*visit)(const ClassSpec& spec, void* context), void* context) {
  for (const ClassSpec* c : Classes(lists)) visit(*c, context);
}

void AppendRoutinesOfRows(Rows<Rows<ClassRow>> lists, std::vector<Routine>* routines) {
  for (const ClassSpec* c : Classes(lists)) ClassSpecRoutines(*c, routines);
}

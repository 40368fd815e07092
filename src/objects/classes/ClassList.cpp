#include "objects/classes/ClassList.h"

#include <algorithm>
#include <vector>

#include "objects/classes/ClassSpec.h"
#include "objects/classes/IntrinsicClassRegistry.h"

namespace {

std::vector<const ClassSpec*> Classes(Rows<Rows<ClassRow>> lists) {
  std::vector<const ClassSpec*> classes;
  for (Rows<ClassRow> rows : lists) {
    for (const ClassRow& row : rows) {
      if (row.kind != ClassRow::kGroup) classes.push_back(row.spec);
      else classes.insert(classes.end(), row.group->begin(), row.group->end());
    }
  }
  std::vector<const ClassSpec*> once;
  for (const ClassSpec* c : classes)
    if (std::find(once.begin(), once.end(), c) == once.end()) once.push_back(c);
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

void ForEachRoutineOfRows(Rows<Rows<ClassRow>> lists,
                          void (*visit)(const Routine& routine, void* context), void* context) {
  std::vector<Routine> routines;
  for (const ClassSpec* c : Classes(lists)) ClassSpecRoutines(*c, &routines);
  for (const Routine& r : routines) visit(r, context);
}

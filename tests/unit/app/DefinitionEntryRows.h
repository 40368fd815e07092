// Compiled code binds the members of a built-in class by their link names:
// checks that each routine of a definition stands in the entry-point table
// under its link name, with the same function.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "objects/classes/ObjectDefinition.h"
#include "runtime/linking/RelocEntry.h"

inline void ExpectEntry(const char* linkName, void* routine, const std::string& where) {
  if (!linkName && !routine) return;
  ASSERT_NE(nullptr, linkName) << where;
  RelocEntry* entry = FindRelocEntry(linkName);
  ASSERT_NE(nullptr, entry) << linkName << " in " << where;
  EXPECT_EQ(routine, entry->code) << linkName << " in " << where;
}

inline void ExpectEveryRoutineInTable(const ObjectDefinition* d) {
  std::string name = d->className.CString();
  ExpectEntry(d->initializer.linkName, d->initializer.toc, name + " initializer");
  ExpectEntry(d->finalizer.linkName, d->finalizer.toc, name + " finalizer");
  for (ObjectMethod* m = d->methods; m; m = m->Next()) {
    ExpectEntry(m->row.linkName, m->row.routine, name + "." + m->row.name);
    ExpectEntry(m->row.setterLinkName, m->row.setter, name + "." + m->row.name + " setter");
  }
  for (InstanceVariable* p = d->properties; p; p = p->Next()) {
    ExpectEntry(p->getterName, p->getter, name + "." + p->name.CString());
    ExpectEntry(p->setterName, p->setter, name + "." + p->name.CString() + " setter");
  }
}

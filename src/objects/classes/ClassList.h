// The rows of the class library's lists (src/ClassLibrary.cpp): a class
// registered by name, a module, or a group of classes that registers
// through its own list. The class library names classes of every layer;
// what it does with its rows is done here.
#pragma once
#include <stdint.h>

#include "objects/classes/ObjectDefinition.h"
#include "support/records/Routine.h"

struct ClassRow {
  enum Kind : uint8_t { kClass, kModule, kGroup };

  constexpr ClassRow(const ClassSpec& spec) : kind(kClass), spec(&spec) {}
  constexpr ClassRow(Kind kind, const ClassSpec* spec, const ClassSpecList* group)
      : kind(kind), spec(spec), group(group) {}

  Kind kind;
  const ClassSpec* spec = nullptr;
  const ClassSpecList* group = nullptr;
};

constexpr ClassRow Module(const ClassSpec& spec) {
  return ClassRow(ClassRow::kModule, &spec, nullptr);
}
constexpr ClassRow Group(const ClassSpecList& group) {
  return ClassRow(ClassRow::kGroup, nullptr, &group);
}

// Builds and registers the classes of the rows, in order.
void RegisterClassRows(Rows<ClassRow> rows);

// Every class of the lists, each once, in order; and the entry points they
// name (ClassSpecRoutines), in that order.
void ForEachClassOfRows(Rows<Rows<ClassRow>> lists,
                        void (*visit)(const ClassSpec& spec, void* context), void* context);
void ForEachRoutineOfRows(Rows<Rows<ClassRow>> lists,
                          void (*visit)(const Routine& routine, void* context), void* context);

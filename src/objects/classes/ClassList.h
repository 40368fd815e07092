// The rows of the class library's lists (src/ClassLibrary.cpp): a class
// registered by name, a module, a group of classes that registers through
// its own list, or the placeholder of a class not built yet. The class
// library names classes of every layer; what it does with its rows is done
// here.
//
// A row names the description and declares it too, so a list needs no
// include of the classes it names:
//
//   QN_CLASS(kTimerClass)          a class (or interface): extern const ClassSpec
//   QN_MODULE(kBitwiseModule)      a module: extern const ClassSpec
//   QN_GROUP(kExceptionClasses)    a group: extern const ClassSpecList
//   QN_PLACEHOLDER("PushButton")   the least definition that carries the
//                                  name, until the class is built; its row
//                                  then becomes QN_CLASS(kPushButtonClass)
//
// The declaration is made where the row stands, so a list of such rows
// stands at global scope: in a namespace the row would look for the
// description in that namespace (and the link would fail).
#pragma once
#include <stdint.h>

#include <vector>

#include "objects/classes/ClassSpec.h"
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

// The description of a placeholder class: its name alone. Tag gives the
// name (Tag::Name()) and makes each placeholder a class of its own.
template <typename Tag>
struct PlaceholderClass {
  static ObjectDefinition* Definition() { return DefinitionOf<spec>(); }
  static constexpr ClassSpec spec = ClassSpec(Tag::Name(), Definition);
};

#define QN_CLASS(spec) \
  ClassRow([]() -> const ClassSpec& { extern const ClassSpec spec; return spec; }())
#define QN_MODULE(spec) \
  Module([]() -> const ClassSpec& { extern const ClassSpec spec; return spec; }())
#define QN_GROUP(list) \
  Group([]() -> const ClassSpecList& { extern const ClassSpecList list; return list; }())
#define QN_PLACEHOLDER(name)                                         \
  ClassRow([]() -> const ClassSpec& {                                \
    struct Tag {                                                     \
      static constexpr const char* Name() { return name; }           \
    };                                                               \
    return PlaceholderClass<Tag>::spec;                              \
  }())

// Registers the classes of the rows, in order; modules are built at once,
// classes when first looked up (RegisterIntrinsicClassSpec).
void RegisterClassRows(Rows<ClassRow> rows);

// Every class of the lists, each once, in order; and the entry points they
// name (ClassSpecRoutines), in that order.
void ForEachClassOfRows(Rows<Rows<ClassRow>> lists,
                        void (*visit)(const ClassSpec& spec, void* context), void* context);
void AppendRoutinesOfRows(Rows<Rows<ClassRow>> lists, std::vector<Routine>* routines);

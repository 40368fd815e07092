// How a built-in class is described: one vocabulary for every class of
// every layer. A class's XClass.cpp holds its description as constant rows,
// built at compile time, and its definition getter:
//
//   constexpr ParameterSpec kReceiver[] = {{"receiver", ObjectClassDefinition}};
//   constexpr PropertySpec kProperties[] = {
//       FieldProperty("Mode", gIntegerType, offsetof(TimerInstance, mode))
//           .Setter(QN_ROUTINE(timerModeSetter)),
//   };
//   constexpr MethodSpec kMethods[] = {
//       Sub("Reset", QN_ROUTINE(RuntimeTimerReset)),
//       Sub("addActionNotificationReceiver", kReceiver,
//           QN_ROUTINE(TimerAddActionNotificationReceiver)),
//   };
//   EventDecl* const kEvents[] = {&TimerActionEvent};
//   constexpr ClassSpec kTimerClass =
//       ClassSpec("Timer", TimerClassDefinition, sizeof(TimerInstance))
//           .ConsoleSafe().Initializer(QN_ROUTINE(RuntimeTimerConstructor))
//           .Properties(kProperties).Methods(kMethods).Events(kEvents);
//   ObjectDefinition* TimerClassDefinition() { return DefinitionOf<kTimerClass>(); }
//
// Routines are always named by the function itself (QN_ROUTINE), counts are
// taken from the arrays, types are built-in type records or the getters of
// class definitions (resolved when the definition is built, so a class may
// name itself or a class built later). The same rows give the entry-point
// table its rows for the class (ClassSpecRoutines): compiled code links
// against every routine a description names.
//
// The rows are the source form; the builders of ObjectDefinition.h get the
// binary rows of DefinitionRows.h (shared with plug-ins) made from them.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <array>
#include <cstddef>
#include <vector>

#include "objects/classes/DefinitionRows.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "objects/classes/PropertyAccessors.h"
#include "objects/classes/TypeDescriptor.h"
#include "support/records/Routine.h"

typedef ObjectDefinition* (*DefinitionGetter)();

// A type as a description names it.
class TypeRef {
 public:
  constexpr TypeRef() = default;  // none: a Sub's result
  constexpr TypeRef(std::nullptr_t) {}
  constexpr TypeRef(const BuiltInType& type) : kind_(kBuiltIn), record_(&type), builtIn_(&type) {}
  constexpr TypeRef(const ArrayType& type) : kind_(kArray), record_(&type) {}
  // A class: its definition getter.
  constexpr TypeRef(DefinitionGetter getter) : kind_(kClass), getter_(getter) {}
  // A class of a layer above the describing one, found by name when the
  // definition is built; Object until that class is registered.
  static constexpr TypeRef Named(const char* className) {
    TypeRef type;
    type.kind_ = kNamedClass;
    type.name_ = className;
    return type;
  }

  // The type descriptor, or null for none.
  const void* Resolve() const;

  // By name: built-in type names are unique, and the records' contents are
  // constants where their addresses are not comparable.
  constexpr bool Is(const BuiltInType& type) const {
    if (kind_ != kBuiltIn) return false;
    const char* a = builtIn_->name;
    const char* b = type.name;
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
  }
  constexpr bool IsClass() const { return kind_ == kClass || kind_ == kNamedClass; }
  constexpr bool IsArray() const { return kind_ == kArray; }

 private:
  enum Kind : uint8_t { kNone, kBuiltIn, kArray, kClass, kNamedClass };
  Kind kind_ = kNone;
  const void* record_ = nullptr;
  const BuiltInType* builtIn_ = nullptr;
  DefinitionGetter getter_ = nullptr;
  const char* name_ = nullptr;
};

// A copy of a row with one field changed: the chained setters of the rows
// below are made of it.
template <typename Row, typename Field, typename Value>
constexpr Row With(Row row, Field Row::*field, Value value) {
  row.*field = value;
  return row;
}

// The flags of a row that gives none: the class's row flags.
enum : uint32_t { kClassRowFlags = 0xFFFFFFFFu };

// A parameter of a method.
struct ParameterSpec {
  const char* name;
  TypeRef type;
  uint32_t flags = 0;  // kParamOptional; the low byte: by reference
  intptr_t defaultValue = 0;
  uint32_t paramArray = 0;  // the low byte: a parameter array

  constexpr ParameterSpec(const char* name, TypeRef type, uint32_t flags = 0,
                          intptr_t defaultValue = 0)
      : name(name), type(type), flags(flags), defaultValue(defaultValue) {}
};
constexpr ParameterSpec Optional(const char* name, TypeRef type, intptr_t defaultValue = 0) {
  return ParameterSpec(name, type, kParamOptional, defaultValue);
}
constexpr ParameterSpec ByRef(const char* name, TypeRef type) { return ParameterSpec(name, type, 1); }
// The last parameter collects the remaining arguments into an array.
constexpr ParameterSpec ParamArray(const char* name, TypeRef type) {
  ParameterSpec p(name, type);
  p.paramArray = 1;
  return p;
}

// A property: a getter and, unless it is read-only, a setter; both get the
// row's parameter.
struct PropertySpec {
  const char* name = nullptr;
  TypeRef type;
  Routine getter, setter;
  int32_t parameter = 0;
  uint32_t flags = kClassRowFlags;
  int32_t value = 0;  // the row's last word

  constexpr PropertySpec Setter(Routine v) const { return With(*this, &PropertySpec::setter, v); }
  constexpr PropertySpec ReadOnly() const { return Setter(Routine()); }
  constexpr PropertySpec Parameter(int32_t v) const {
    return With(*this, &PropertySpec::parameter, v);
  }
  constexpr PropertySpec Flags(uint32_t v) const { return With(*this, &PropertySpec::flags, v); }
  constexpr PropertySpec Value(int32_t v) const { return With(*this, &PropertySpec::value, v); }
};

constexpr PropertySpec Property(const char* name, TypeRef type, Routine getter,
                                Routine setter = Routine()) {
  return PropertySpec{name, type, getter, setter};
}

// A property stored in a field of the instance, read and written by the
// generic accessors of its type with the field's offset as parameter.
constexpr PropertySpec FieldProperty(const char* name, TypeRef type, size_t offset) {
  Routine getter = QN_ROUTINE(intGetter), setter = QN_ROUTINE(intSetter);
  if (type.IsClass()) {
    getter = QN_ROUTINE(objGetter), setter = QN_ROUTINE(objSetter);
  } else if (type.IsArray()) {
    getter = QN_ROUTINE(arrayGetter), setter = QN_ROUTINE(arraySetter);
  } else if (type.Is(gStringType)) {
    getter = QN_ROUTINE(stringGetter), setter = QN_ROUTINE(stringSetter);
  } else if (type.Is(gBooleanType)) {
    getter = QN_ROUTINE(boolGetter), setter = QN_ROUTINE(boolSetter);
  } else if (type.Is(gDoubleType)) {
    getter = QN_ROUTINE(doubleGetter), setter = QN_ROUTINE(doubleSetter);
  } else if (type.Is(gSingleType)) {
    getter = QN_ROUTINE(singleGetter), setter = QN_ROUTINE(singleSetter);
  } else if (type.Is(gShortType)) {
    getter = QN_ROUTINE(shortGetter), setter = QN_ROUTINE(shortSetter);
  }
  return Property(name, type, getter, setter).Parameter((int32_t)offset);
}

// A method: a Sub or a Function; a setter makes it a getter and setter pair
// (the setter alone: an assignable member without a getter).
struct MethodSpec {
  const char* name = nullptr;
  TypeRef result;
  Rows<ParameterSpec> parameters;
  Routine routine, setter;
  int32_t extendsAssigns = 0;  // kMemberExtends | kMemberAssigns
  uint32_t flags = kClassRowFlags;

  constexpr MethodSpec Setter(Routine v) const { return With(*this, &MethodSpec::setter, v); }
  constexpr MethodSpec Flags(uint32_t v) const { return With(*this, &MethodSpec::flags, v); }
  // The first parameter is the extended type ("Extends"); the last receives
  // an assigned value ("Assigns").
  constexpr MethodSpec Extends() const { return Marked(kMemberExtends); }
  constexpr MethodSpec Assigns() const { return Marked(kMemberAssigns); }
  constexpr MethodSpec Marked(int32_t mark) const {
    return With(*this, &MethodSpec::extendsAssigns, extendsAssigns | mark);
  }
};

constexpr MethodSpec Function(const char* name, TypeRef result, Rows<ParameterSpec> parameters,
                              Routine routine) {
  return MethodSpec{name, result, parameters, routine, Routine()};
}
constexpr MethodSpec Function(const char* name, TypeRef result, Routine routine) {
  return Function(name, result, Rows<ParameterSpec>(), routine);
}
constexpr MethodSpec Sub(const char* name, Rows<ParameterSpec> parameters, Routine routine) {
  return Function(name, TypeRef(), parameters, routine);
}
constexpr MethodSpec Sub(const char* name, Routine routine) {
  return Function(name, TypeRef(), Rows<ParameterSpec>(), routine);
}
// An assignable member without a getter.
constexpr MethodSpec SetterOnly(const char* name, Rows<ParameterSpec> parameters,
                                Routine setter) {
  return Sub(name, parameters, Routine()).Setter(setter);
}

// A handler that the class gives to an event of one of its super classes.
struct HookInstanceSpec {
  const char* eventName;
  Routine handler;
};
constexpr HookInstanceSpec HookInstance(const char* eventName, Routine handler) {
  return HookInstanceSpec{eventName, handler};
}

// A whole class (or module, or interface).
struct ClassSpec {
  const char* name;
  DefinitionGetter definition;  // the class's getter (DefinitionOf below)
  int32_t objectSize;
  DefinitionGetter super = ObjectClassDefinition;
  uint8_t consoleSafe = 0;
  uint8_t consoleOnly = 0;
  uint8_t isInterface = 0;
  uint8_t flag1 = 0;
  uint8_t flag2 = 0;
  uint32_t targetMask = 0;
  uint32_t rowFlags = 0;  // of the rows that give none
  Routine initializer, finalizer;
  Rows<PropertySpec> properties;
  Rows<MethodSpec> methods;
  Rows<EventDecl*> events;
  Rows<HookInstanceSpec> hookInstances;
  Rows<DefinitionGetter> interfaces;
  // The class's entry points that none of its rows names.
  RoutineList entryPoints;
  // Entry points the class adds to the table, by name, when its definition
  // is built (not rows of the static table).
  RoutineList buildEntryPoints;
  // Further work once the rows are in (null for none).
  void (*atBuild)(ObjectDefinition*) = nullptr;

  // A class whose instances have objectSize bytes, the object header
  // included; a subclass of Object unless Super or NoSuper says otherwise.
  constexpr ClassSpec(const char* name, DefinitionGetter definition, size_t objectSize = 24)
      : name(name), definition(definition), objectSize((int32_t)objectSize) {}

  constexpr ClassSpec Super(DefinitionGetter v) const { return With(*this, &ClassSpec::super, v); }
  constexpr ClassSpec NoSuper() const { return Super(nullptr); }
  // Usable without a graphical interface; its rows carry kRowConsoleSafe.
  constexpr ClassSpec ConsoleSafe() const {
    ClassSpec c = *this;
    c.consoleSafe = 1;
    c.rowFlags = kRowConsoleSafe;
    return c;
  }
  // Only without a graphical interface; its rows carry the console-only
  // flags.
  constexpr ClassSpec ConsoleOnly() const {
    ClassSpec c = ConsoleSafe();
    c.consoleOnly = 1;
    c.rowFlags = kRowConsoleSafe | kRowConsoleOnly;
    return c;
  }
  constexpr ClassSpec RowFlags(uint32_t v) const { return With(*this, &ClassSpec::rowFlags, v); }
  constexpr ClassSpec TargetMask(uint32_t v) const {
    return With(*this, &ClassSpec::targetMask, v);
  }
  constexpr ClassSpec FirstFlag() const { return With(*this, &ClassSpec::flag1, 1); }
  constexpr ClassSpec SecondFlag() const { return With(*this, &ClassSpec::flag2, 1); }
  constexpr ClassSpec Initializer(Routine v) const {
    return With(*this, &ClassSpec::initializer, v);
  }
  constexpr ClassSpec Finalizer(Routine v) const { return With(*this, &ClassSpec::finalizer, v); }
  constexpr ClassSpec Properties(Rows<PropertySpec> v) const {
    return With(*this, &ClassSpec::properties, v);
  }
  constexpr ClassSpec Methods(Rows<MethodSpec> v) const {
    return With(*this, &ClassSpec::methods, v);
  }
  constexpr ClassSpec Events(Rows<EventDecl*> v) const {
    return With(*this, &ClassSpec::events, v);
  }
  constexpr ClassSpec HookInstances(Rows<HookInstanceSpec> v) const {
    return With(*this, &ClassSpec::hookInstances, v);
  }
  constexpr ClassSpec Interfaces(Rows<DefinitionGetter> v) const {
    return With(*this, &ClassSpec::interfaces, v);
  }
  constexpr ClassSpec EntryPoints(RoutineList v) const {
    return With(*this, &ClassSpec::entryPoints, v);
  }
  constexpr ClassSpec BuildEntryPoints(RoutineList v) const {
    return With(*this, &ClassSpec::buildEntryPoints, v);
  }
  constexpr ClassSpec AtBuild(void (*work)(ObjectDefinition*)) const {
    ClassSpec c = *this;
    c.atBuild = work;
    return c;
  }
};

// A module: members only, no instances of its own, no super class.
constexpr ClassSpec Module(const char* name, DefinitionGetter definition) {
  return ClassSpec(name, definition, 0).NoSuper();
}
// An interface: methods without routines, found in the implementing class.
constexpr ClassSpec Interface(const char* name, DefinitionGetter definition) {
  ClassSpec c = ClassSpec(name, definition).NoSuper();
  c.isInterface = 1;
  return c;
}

// Builds the definition from the description on its first call; later
// calls return it as it is.
ObjectDefinition* BuildDefinition(ObjectDefinition* definition, const ClassSpec& spec);

// The definition of a described class: constructed on the first call,
// destroyed at exit.
template <const ClassSpec& Spec>
ObjectDefinition* DefinitionOf() {
  static ObjectDefinition definition;
  return BuildDefinition(&definition, Spec);
}

// The entry points of a class for the entry-point table: its initializer
// and finalizer, the routines its properties, methods and hook instances
// name, and its further entry points (late routines, which a higher layer
// lists, and the entry points added when it is built are not among them).
void ClassSpecRoutines(const ClassSpec& spec, std::vector<Routine>* routines);

// A routine that a lower layer names and a higher one provides through a
// service it installs: code answers the function when the definition is
// built.
constexpr Routine LateRoutine(const char* name, void* (*code)()) { return Routine{name, code, true}; }

namespace join_rows {
// The row type and count of a constant array or a std::array of rows.
template <typename Array>
struct Source;
template <typename T, size_t N>
struct Source<T[N]> {
  using Row = T;
  static constexpr size_t kCount = N;
};
template <typename T, size_t N>
struct Source<std::array<T, N>> {
  using Row = T;
  static constexpr size_t kCount = N;
};
}  // namespace join_rows

// Row arrays one after the other, each a constant array or a std::array
// (made by a builder): rows that several classes share and a class's own,
// or a class's rows around a builder's.
template <typename First, typename... More>
constexpr auto JoinRows(const First& first, const More&... more) {
  using Row = typename join_rows::Source<First>::Row;
  constexpr size_t kCount =
      (join_rows::Source<First>::kCount + ... + join_rows::Source<More>::kCount);
  std::array<Row, kCount> rows{};
  size_t next = 0;
  for (const Row& row : first) rows[next++] = row;
  ((void)[&] {
    for (const Row& row : more) rows[next++] = row;
  }(), ...);
  return rows;
}

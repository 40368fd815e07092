// Typed events. An event of a built-in class is declared once, with the C
// signature its handlers have in compiled code:
//
//   inline Event<bool(RuntimeObject*, RuntimeObject*)> AppUnhandledExceptionEvent{
//       ApplicationClassDefinition, "UnhandledException", "error As RuntimeException",
//       kRowConsoleSafe};
//
// The declaration gives the class description its event row (the name, the
// parameter text and the result type's name, taken from the signature) and
// gives the code that raises the event the handler's type: Raise finds the
// object's handler and calls it with the right type, so no caller casts a
// handler. The first argument of every handler is the object itself.
#pragma once
#include <stdint.h>

struct RuntimeObject;
struct ObjectDefinition;
struct RuntimeArray;
struct stringStorage;
class ObjectHook;

// What every event declaration holds, whatever its signature: the row of
// the class description and the event's hook once the class is built.
struct EventDecl {
  const char* name;
  const char* parameterText;   // in declaration syntax: "item As FolderItem"
  const char* resultTypeName;  // empty for an event without a result
  uint32_t flags;              // row flags (kRowConsoleSafe ...)
  int32_t arity;               // the handler's arguments after the object
  ObjectDefinition* (*owner)();  // the getter of the class that declares it
  ObjectHook* hook;              // set when the owner's definition is built

  // The event's hook; builds the owner's definition when it is not built.
  const ObjectHook* Hook();
  // The object's handler of the event, or null (also for a null object).
  void* HandlerOf(RuntimeObject* object);
};

template <typename A, typename B>
constexpr bool kEventSameType = false;
template <typename A>
constexpr bool kEventSameType<A, A> = true;

// The name a handler's C result stands for in the event row.
template <typename R>
constexpr const char* EventResultTypeName() {
  if constexpr (kEventSameType<R, void>) return "";
  else if constexpr (kEventSameType<R, bool>) return "Boolean";
  else if constexpr (kEventSameType<R, int32_t>) return "Integer";
  else if constexpr (kEventSameType<R, double>) return "Double";
  else if constexpr (kEventSameType<R, stringStorage*>) return "String";
  else if constexpr (kEventSameType<R, RuntimeObject*>) return "Object";
  else static_assert(kEventSameType<R, void>, "an event result of another type needs its name");
}

template <typename Signature>
class Event;

template <typename R, typename... Arguments>
class Event<R(RuntimeObject*, Arguments...)> : public EventDecl {
 public:
  using Handler = R (*)(RuntimeObject*, Arguments...);

  constexpr Event(ObjectDefinition* (*owner)(), const char* name, const char* parameterText,
                  uint32_t flags)
      : EventDecl{name,  parameterText, EventResultTypeName<R>(),
                  flags, (int32_t)sizeof...(Arguments), owner,
                  nullptr} {}

  // The object's handler, typed; null when it has none.
  Handler HandlerFor(RuntimeObject* object) {
    return reinterpret_cast<Handler>(HandlerOf(object));
  }
  bool IsHandled(RuntimeObject* object) { return HandlerOf(object) != nullptr; }
  // Calls the object's handler; without one, answers what a zero result
  // stands for (false, 0, nil).
  R Raise(RuntimeObject* object, Arguments... arguments) {
    Handler handler = HandlerFor(object);
    if (!handler) return R();
    return handler(object, arguments...);
  }
};

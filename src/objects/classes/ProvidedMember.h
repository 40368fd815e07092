// Typed provided members. A member of a built-in class that a higher layer
// answers (the pointer of the System module, its serial ports ...) is
// declared once, in the class's header, with the C signature compiled code
// calls it with:
//
//   inline ProvidedMember<int32_t(RuntimeObject*, int32_t)> SystemMouseX{"System.MouseX"};
//   QN_INLINE_HOOK_ENTRY(SystemMouseX);
//
// the class's description names it as a routine (ProvidedRoutine<SystemMouseX>()),
// and the layer that answers it provides its function at start-up:
//
//   QN_PROVIDE(SystemMouseX, getMouseX);
//
// which does not compile unless getMouseX has that signature, and gives the
// member the name compiled code links against: the function's own. A member
// that nothing provides answers what a zero result stands for (0, False,
// nil) and has no link name. The description takes the function and its
// name when the class is built, so members are provided before the class
// library registers (the layers' wiring). Each member is a hook: the tests
// of the whole program check that every one is provided.
#pragma once
#include "support/records/Hook.h"
#include "support/records/Routine.h"

class ProvidedMemberDecl : public HookDecl {
 public:
  constexpr ProvidedMemberDecl(const char* name, void* (*nothing)())
      : HookDecl(name), nothing_(nothing) {}

  // The provided function, or the one that answers nothing.
  void* Code() const { return provided_.address ? provided_.Code() : nothing_(); }
  // The provided function's name; null while nothing provides the member.
  const char* LinkName() const { return provided_.name; }

 protected:
  void Provide(const Routine& routine) {
    provided_ = routine;
    MarkFilled();
  }

 private:
  void* (*nothing_)();
  Routine provided_;
};

template <typename Signature>
class ProvidedMember;

template <typename R, typename... Arguments>
class ProvidedMember<R(Arguments...)> : public ProvidedMemberDecl {
 public:
  using Function = R (*)(Arguments...);

  constexpr explicit ProvidedMember(const char* name)
      : ProvidedMemberDecl(name, &RoutineAddress<&Nothing>) {}

  // Through QN_PROVIDE, which names the function once.
  template <Function F>
  void Provide(const char* linkName) {
    ProvidedMemberDecl::Provide(Routine{linkName, &RoutineAddress<F>, false});
  }

 private:
  // Takes the caller's arguments and answers a zero result.
  static R Nothing(Arguments...) { return R(); }
};

#define QN_PROVIDE(member, function) (member).template Provide<&function>(#function)

// The routine a class description names for a provided member: its code
// and link name are read when the class is built.
template <auto& Member>
void* ProvidedMemberCode() {
  return Member.Code();
}
template <auto& Member>
const char* ProvidedMemberLinkName() {
  return Member.LinkName();
}
template <auto& Member>
constexpr Routine ProvidedRoutine() {
  return Routine{nullptr, &ProvidedMemberCode<Member>, true, &ProvidedMemberLinkName<Member>};
}

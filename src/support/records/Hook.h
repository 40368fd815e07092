// The registrations that a lower layer offers a higher one: a function, or a
// table of functions, that the higher layer fills before the application
// image runs (src/Startup.cpp and the runtime's start-up), so that the lower
// layer can reach up without linking the higher one.
//
// Each is declared once, where its storage is, and the declaration makes it
// known to the program's list of hooks:
//
//   QN_HOOK(MenuItemFinder, gMenuItemFinder, "SetMenuItemFinder");
//
// and whatever fills it goes through Fill (Set for a pointer, where null
// goes back to the default), which marks it filled. ProgramHooks lists the
// hooks of every file linked into the program; the tests of the whole
// program check that none is left unfilled once the layers are wired.
//
// The list is kept by the linker, not by constructors: each declaration
// places a constant pointer to its hook in a section of its own, so a hook
// is listed exactly when the file that keeps it is linked, and nothing runs
// before main. A hook declared in a header (an inline variable, shared by
// every file that includes it) uses QN_INLINE_HOOK_ENTRY.
#pragma once
#include <vector>

class HookDecl {
 public:
  constexpr explicit HookDecl(const char* name) : name_(name) {}
  HookDecl(const HookDecl&) = delete;
  HookDecl& operator=(const HookDecl&) = delete;

  // The name that says what fills it, usually its setter's.
  const char* Name() const { return name_; }
  bool Filled() const { return filled_; }

 protected:
  void MarkFilled(bool filled = true) { filled_ = filled; }

 private:
  const char* name_;
  bool filled_ = false;
};

template <typename T>
class Hook : public HookDecl {
 public:
  constexpr explicit Hook(const char* name, T initial = T())
      : HookDecl(name), initial_(initial), value_(initial) {}

  void Fill(const T& value) {
    value_ = value;
    MarkFilled();
  }
  // For a pointer: null goes back to the default, unfilled.
  void Set(T value) {
    if (value) Fill(value);
    else Reset();
  }
  void Reset() {
    value_ = initial_;
    MarkFilled(false);
  }

  const T& Get() const { return value_; }
  const T& operator*() const { return value_; }
  // So that a function hook is called, and tested, as the function is.
  operator const T&() const { return value_; }
  const T* operator->() const { return &value_; }

 private:
  T initial_;
  T value_;
};

// The hooks of the program, in no particular order.
std::vector<const HookDecl*> ProgramHooks();
// The names of those that nothing has filled.
std::vector<const char*> UnfilledHooks();

// Lists a hook defined at file scope of a source file.
#define QN_HOOK_ENTRY(variable)                                                    \
  __attribute__((used, section("qn_hooks"))) HookDecl* const variable##HookEntry = \
      &(variable)
// Lists a hook that is an inline variable of a header (one entry however
// many files include it).
#define QN_INLINE_HOOK_ENTRY(variable)                                      \
  inline __attribute__((used, section("qn_inline_hooks"))) HookDecl* const \
      variable##HookEntry = &(variable)

// Defines a hook of type Type at file scope and lists it; a fourth argument
// is its default value. The hook is initialised at compile time, so that a
// registration made from another file's static initialiser (as the tests of
// the whole program wire the layers) is never overwritten.
#define QN_HOOK(Type, variable, name, ...)                \
  __constinit Hook<Type> variable{name, ##__VA_ARGS__}; \
  QN_HOOK_ENTRY(variable)

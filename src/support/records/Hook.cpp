#include "support/records/Hook.h"

#include <algorithm>

// The linker gives every section whose name is an identifier these bounds;
// weak, so that a program without hooks links as well.
extern HookDecl* const __start_qn_hooks[] __attribute__((weak));
extern HookDecl* const __stop_qn_hooks[] __attribute__((weak));
extern HookDecl* const __start_qn_inline_hooks[] __attribute__((weak));
extern HookDecl* const __stop_qn_inline_hooks[] __attribute__((weak));

namespace {

void Append(std::vector<const HookDecl*>* hooks, HookDecl* const* begin, HookDecl* const* end) {
  if (!begin || !end) return;
  for (HookDecl* const* entry = begin; entry < end; ++entry)
    if (*entry && std::find(hooks->begin(), hooks->end(), *entry) == hooks->end())
      hooks->push_back(*entry);
}

}  // namespace

std::vector<const HookDecl*> ProgramHooks() {
  std::vector<const HookDecl*> hooks;
  Append(&hooks, __start_qn_hooks, __stop_qn_hooks);
  Append(&hooks, __start_qn_inline_hooks, __stop_qn_inline_hooks);
  return hooks;
}

std::vector<const char*> UnfilledHooks() {
  std::vector<const char*> names;
  for (const HookDecl* hook : ProgramHooks())
    if (!hook->Filled()) names.push_back(hook->Name());
  return names;
}

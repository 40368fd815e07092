// The engine's own view of its state, and the change bracket that every
// selection operation uses; only the engine's files include it.
#pragma once
#include "listbox/engine/NuListbox.h"

struct NuListboxAccess {
  static NuListbox::Fields& Of(NuListbox* list) { return list->m; }
};

inline NuListbox::Fields& NuFields(NuListbox* list) { return NuListboxAccess::Of(list); }

// Opens a selection change: SelectionChanging for the outermost one.
inline void NuListboxBeginChange(NuListbox* list) {
  NuListbox::Fields& f = NuFields(list);
  if (f.mChangeNesting == 0 && f.mDelegate) f.mDelegate->SelectionChanging(list);
  f.mChangeNesting++;
}

// Closes one (never below 0): SelectionChanged when none stays open.
inline void NuListboxEndChange(NuListbox* list) {
  NuListbox::Fields& f = NuFields(list);
  if (f.mChangeNesting > 0) f.mChangeNesting--;
  if (f.mChangeNesting == 0 && f.mDelegate) f.mDelegate->SelectionChanged(list);
}

// Frees every range; unless row invalidation is suppressed, each of their
// rows is invalidated.
void NuListboxFreeSelection(NuListbox* list);

/*
 * Expands each line of the placeholder list into a class spec and the function that gives its
 * definition.
 */
#include "ClassPlaceholders.h"


// Spec and function name each other, so the function is declared first.
#define QN_PLACEHOLDER_CLASS(Id, Name)                                              \
  static ObjectDefinition* Placeholder##Id##Definition();                           \
  constexpr ClassSpec kPlaceholder##Id = ClassSpec(Name, Placeholder##Id##Definition); \
  static ObjectDefinition* Placeholder##Id##Definition() {                          \
    return DefinitionOf<kPlaceholder##Id>();                                        \
  }
#include "ClassPlaceholderList.h"
#undef QN_PLACEHOLDER_CLASS

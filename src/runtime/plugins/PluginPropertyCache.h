// What the property access of the plug-in interface learns about a class:
// for each name asked for, the property's type name and accessors, or that
// the class has no such property. Run-time classes never change, so
// nothing is forgotten while the process runs.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

struct PluginPropertyEntry {
  string typeName;  // as the declaration gives it: "Integer", "Double", a class name
  void* getter;
  void* setter;
  int32_t parameter;
  // From the property's type code: an array ("Cells(,) As String" names
  // its element type), or a class type (the only kind that holds objects).
  bool isArray;
  bool isClass;
};

// The class's property of that name (compared without case), or null when
// it has none. The first question about a name walks the class's
// properties; later ones, the absent names too, are two lookups.
const PluginPropertyEntry* PluginFindProperty(RuntimeClass* c, const char* name);

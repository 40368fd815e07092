// The Date class belongs to the built-in value classes, a layer above the
// object model. Variants hold Date objects, convert to and from them and
// compare them through this table, which that layer fills at start-up;
// while it is empty nothing is a Date.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

struct VariantDateServices {
  // The Date class's definition.
  ObjectDefinition* (*dateClassDefinition)();
  // Total seconds of a Date (getter form: the object and 0).
  double (*totalSecondsGetter)(RuntimeObject* date, int32_t unused);
  void (*totalSecondsSetter)(RuntimeObject* date, int32_t unused, double seconds);
  // -1, 0 or 1; nil sorts first.
  int32_t (*compare)(RuntimeObject* a, RuntimeObject* b);
  // The SQL date-time text of a Date, one reference for the caller.
  stringStorage* (*getSQLDateTime)(RuntimeObject* date);
  // A new Date (one reference) from SQL date-time text.
  RuntimeObject* (*newFromSQLDateTime)(stringStorage* text);
};

// Installs the routines (copied); null clears them. Forgets the kinds that
// variants have cached for classes.
void SetVariantDateServices(const VariantDateServices* services);
const VariantDateServices& GetVariantDateServices();

// Whether the object is a Date (false while no Date class is known).
bool VariantIsDate(RuntimeObject* object);
// A new Date of that many total seconds, one reference; nil without a Date
// class.
RuntimeObject* VariantNewDate(double totalSeconds);

/*
 * Passes plain calls on to a heap-allocated map or iterator, which the caller holds by pointer and
 * gives back through the matching dispose function. Lookups turn an absent key into 0, so a stored
 * 0 and a missing entry look the same.
 */
#include "support/strings/StringMapFunctions.h"

ULongStringMap* NewStringMap() { return new ULongStringMap(256); }

void StringMapAdd(ULongStringMap* map, const string& key, unsigned long value) {
  map->AddEntry(key, value);
}

unsigned long StringMapGet(ULongStringMap* map, const string& key) {
  unsigned long value = 0;
  return map->GetEntry(key, &value) ? value : 0;
}

void StringMapRemove(ULongStringMap* map, const string& key) { map->RemoveEntry(key); }

void DisposeStringMap(ULongStringMap* map) { delete map; }

bool StringMapForEach(ULongStringMap* map, StringMapVisitor visit, void* context) {
  return map->ForEach(visit, context);
}

ULongStringMapIterator* StringMapNewIterator(ULongStringMap* map) {
  return new ULongStringMapIterator(map);
}

bool StringMapIteratorAdvance(ULongStringMapIterator* it) { return it->Advance(); }

unsigned long StringMapIteratorValue(ULongStringMapIterator* it) {
  unsigned long value = 0;
  return it->GetValue(&value) ? value : 0;
}

string StringMapIteratorKey(ULongStringMapIterator* it) { return it->Key(); }

// A 0 can be a stored value as well as the end; a loop that may meet zeros needs
// StringMapIteratorAdvance and StringMapIteratorValue instead.
unsigned long StringMapIteratorNext(ULongStringMapIterator* it) { return it->Next(); }

void StringMapIteratorRemove(ULongStringMapIterator* it) { it->RemoveCurrent(); }

void DisposeStringMapIterator(ULongStringMapIterator* it) { delete it; }

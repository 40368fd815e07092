// Plain functions over a StringMap of unsigned 32-bit values, for code that
// keeps maps behind opaque pointers (the declaration tokenizer's keyword
// table among them).
#pragma once
#include "support/strings/StringMap.h"

typedef StringMap<unsigned long> ULongStringMap;
typedef StringMapIterator<unsigned long> ULongStringMapIterator;
typedef bool (*StringMapVisitor)(string* key, unsigned long value, void* context);

ULongStringMap* NewStringMap();  // 256 buckets
void StringMapAdd(ULongStringMap* map, const string& key, unsigned long value);
// The value, or 0 when the key is absent.
unsigned long StringMapGet(ULongStringMap* map, const string& key);
void StringMapRemove(ULongStringMap* map, const string& key);
void DisposeStringMap(ULongStringMap* map);  // null ignored
// Bucket order; false when the visitor stopped the walk.
bool StringMapForEach(ULongStringMap* map, StringMapVisitor visit, void* context);

ULongStringMapIterator* StringMapNewIterator(ULongStringMap* map);
bool StringMapIteratorAdvance(ULongStringMapIterator* it);
// The current value, or 0.
unsigned long StringMapIteratorValue(ULongStringMapIterator* it);
// The current key, or the empty string.
string StringMapIteratorKey(ULongStringMapIterator* it);
// Advances, then the current value; 0 at the end.
unsigned long StringMapIteratorNext(ULongStringMapIterator* it);
void StringMapIteratorRemove(ULongStringMapIterator* it);
void DisposeStringMapIterator(ULongStringMapIterator* it);  // null ignored

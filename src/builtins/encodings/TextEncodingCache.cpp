// The encoding-object cache: one shared TextEncoding object per encoding
// value, made on first request and kept for the rest of the process.
#include <stdlib.h>

#include "builtins/encodings/TextEncoding.h"
#include "support/containers/IntMap.h"

namespace {

IntMap<RuntimeObject*>* gCache = nullptr;

// The map's nodes go at exit; the objects it holds stay (compiled code and
// other objects may still refer to them while the process ends).
void FreeCache() {
  delete gCache;
  gCache = nullptr;
}

}  // namespace

extern "C" RuntimeObject* GetTEObjectFromEncoding(uint32_t value) {
  if (value == kEncodingUnknown) return nullptr;
  if (!gCache) {
    gCache = new IntMap<RuntimeObject*>();
    atexit(FreeCache);
  }
  RuntimeObject* e = nullptr;
  if (!gCache->GetEntry((int32_t)value, &e)) {
    e = NewTextEncodingForValue(value);
    if (!e) return nullptr;
    gCache->AddEntry((int32_t)value, e);  // the cache keeps the new reference
  }
  RuntimeLockObject(e);
  return e;
}

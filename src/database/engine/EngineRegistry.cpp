#include "database/engine/EngineRegistry.h"

#include "database/engine/EngineRecords.h"
#include "runtime/plugins/PluginServices.h"
#include "support/records/Hook.h"

// The built-in engine sits in the store beneath the classes and is handed in
// when the database layer starts, so that the registry links without it.
QN_HOOK(DatabaseEngineOpener, gBuiltinOpener, "SetBuiltinEngineOpener");

void SetBuiltinEngineOpener(DatabaseEngineOpener opener) { gBuiltinOpener.Set(opener); }

RuntimeObject* EngineOpenByName(const string& name, const uint8_t* data, int32_t length) {
  if (name.Compare(string("dezeva")) == 0)
    return gBuiltinOpener ? (*gBuiltinOpener)(data, length) : nullptr;
  return OpenPluginDataSource(name, reinterpret_cast<const char*>(data), length);
}

extern "C" {

void PluginRegisterDBEngine(void* table) {
  if (table) static_cast<DatabaseCallbackTable*>(table)->flag = 0;
}

void PluginRegisterDBCursor(void* table) {
  if (table) static_cast<CursorCallbackTable*>(table)->flag = 0;
}

}  // extern "C"

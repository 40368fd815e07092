// Engines by name: "dezeva" (in any case) is the built-in engine, every
// other name an engine that a plug-in registered as a data source. An
// engine's open function makes a Database object from connection data.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

// Makes a Database object (one reference, the caller's) from the bytes, or
// answers null when they open nothing.
typedef RuntimeObject* (*DatabaseEngineOpener)(const uint8_t* data, int32_t length);

// The built-in engine's open function, registered by that engine; until it
// is, "dezeva" opens nothing.
void SetBuiltinEngineOpener(DatabaseEngineOpener opener);

// The open function's result for the engine of that name: the built-in
// engine for "dezeva", else the newest plug-in data source of the name
// (compared without case). Null when no engine has the name or its open
// fails. The result is whatever the engine returned: the caller checks it.
RuntimeObject* EngineOpenByName(const string& name, const uint8_t* data, int32_t length);

// The plug-in registrations of engine tables. They mark the table and do
// nothing else: an engine becomes reachable by name through
// RegisterDataSource. Table descriptions have no registration here: a
// plug-in that asks for one by name is told there is none.
extern "C" {
void PluginRegisterDBEngine(void* table);
void PluginRegisterDBCursor(void* table);
}

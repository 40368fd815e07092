// The plug-in interface for objects: reference counts, creation by class
// name, interface routines, event handlers, and the calls a plug-in makes
// about itself while it starts.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "runtime/plugins/QUILRecords.h"
#include "support/strings/String.h"

typedef RuntimeObject QUILobjectStruct;
typedef RuntimeObject QUILcontrolInstanceStruct;
typedef RuntimeClass QUILclassRefStruct;

// " in <current plug-in>:\r\r" and the detail; without a current plug-in
// ":\r\r" and the detail.
string PluginMessageText(const string& detail);

extern "C" {
void QUILLockObject(QUILobjectStruct* object);
void QUILUnlockObject(QUILobjectStruct* object);

// Only while the plug-in's QUILPluginMain runs; no effect otherwise.
void RegisterPluginExports(const uint32_t* exports);
void RegisterPluginVersion(int32_t version);

// A new object (one reference, the caller's) of the class of that name, or
// null when no class has it.
QUILobjectStruct* PluginNewInstance(const char* className);
QUILclassRefStruct* pluginObjectType(const char* className);
QUILobjectStruct* PluginNewOfSameClass(QUILobjectStruct* object);

void* GetInterfaceRoutine(QUILobjectStruct* object, const char* interfaceName,
                          const char* methodName);
// The application's handler of a plug-in event on the object, or null.
void* GetEventInstance(QUILcontrolInstanceStruct* control, QUILevent* event);
void* GetEventInstancePPC(QUILcontrolInstanceStruct* control, QUILevent* event);
}

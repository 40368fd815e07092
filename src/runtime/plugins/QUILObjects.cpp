#include "runtime/plugins/QUILObjects.h"

#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/EventHandlers.h"
#include "objects/classes/IntrinsicClassRegistry.h"
#include "runtime/plugins/PluginClasses.h"
#include "runtime/plugins/PluginLoader.h"

namespace {

RuntimeClass* FindRuntimeClass(const char* className) {
  if (!className) return nullptr;
  string name(className);
  for (RuntimeClass* c = RuntimeClassListHead(); c; c = c->nextClass)
    if (c->className && string(c->className).Compare(name) == 0) return c;
  return nullptr;
}

}  // namespace

string PluginMessageText(const string& detail) {
  string text;
  if (LoadedPlugin* plugin = CurrentPlugin()) text = string(" in ") + plugin->MessageName();
  return text + string(":\r\r") + detail;
}

extern "C" void QUILLockObject(QUILobjectStruct* object) {
  if (object) RuntimeLockObject(object);
}

extern "C" void QUILUnlockObject(QUILobjectStruct* object) {
  if (object) RuntimeUnlockObject(object);
}

extern "C" void RegisterPluginExports(const uint32_t* exports) {
  if (LoadedPlugin* plugin = CurrentPlugin()) plugin->exports = exports;
}

extern "C" void RegisterPluginVersion(int32_t version) {
  if (LoadedPlugin* plugin = CurrentPlugin()) plugin->version = version;
}

extern "C" QUILobjectStruct* PluginNewInstance(const char* className) {
  if (!className) return nullptr;
  if (ObjectDefinition* d = PluginFindClass(string(className))) return DefinitionNewInstance(d);
  RuntimeClass* c = FindRuntimeClass(className);
  return c ? RuntimeNewObject(c) : nullptr;
}

extern "C" QUILclassRefStruct* pluginObjectType(const char* className) {
  return FindRuntimeClass(className);
}

extern "C" QUILobjectStruct* PluginNewOfSameClass(QUILobjectStruct* object) {
  return object ? RuntimeNewObject(object->runtimeClass) : nullptr;
}

extern "C" void* GetInterfaceRoutine(QUILobjectStruct* object, const char* interfaceName,
                                     const char* methodName) {
  if (!object || !interfaceName || !methodName) return nullptr;
  ObjectDefinition* iface = PluginFindClass(string(interfaceName));
  if (!iface) return nullptr;
  return FindInterfaceMethod(object, iface, string(methodName));
}

extern "C" void* GetEventInstance(QUILcontrolInstanceStruct* control, QUILevent* event) {
  if (!control || !event || !event->hook) return nullptr;
  return ObjectEventHandler(control, event->hook);
}

extern "C" void* GetEventInstancePPC(QUILcontrolInstanceStruct* control, QUILevent* event) {
  return GetEventInstance(control, event);
}

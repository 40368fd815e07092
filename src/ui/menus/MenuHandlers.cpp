/*
 * Looks a menu item's name up in the window's handler map or in the application's; a missing
 * object, a missing map or an empty name gives null before any search.
 */
#include "ui/menus/MenuHandlers.h"

#include <string>

#include "runtime/app/Application.h"
#include "runtime/core/ApplicationObject.h"
#include "ui/controlbase/WindowRecord.h"

void* MenuWindowHandler(RuntimeObject* window, const string& name) {
  WindowMenuHandlerMap* map = window ? WindowFields(window)->menuHandlers : nullptr;
  if (!map || name.IsEmpty()) return nullptr;
  auto it = map->find(std::string(name.CString()));
  return it == map->end() ? nullptr : it->second;
}

void* MenuApplicationHandler(const string& name) {
  RuntimeObject* app = ApplicationObject();
  StringMap<void*>* map = app ? ApplicationFields(app)->menuHandlers : nullptr;
  // Starts as null, the answer when GetEntry is not reached.
  void* handler = nullptr;
  if (map && !name.IsEmpty()) map->GetEntry(name, &handler);
  return handler;
}

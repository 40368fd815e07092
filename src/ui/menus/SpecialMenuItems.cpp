// Quit and Preferences items.
#include "ui/menus/SpecialMenuItems.h"

#include "runtime/core/ApplicationObject.h"
#include "runtime/app/ApplicationQuit.h"
#include "ui/menus/MenuItem.h"

extern "C" bool QuitMenuAction(RuntimeObject* item) {
  if (QuitMenuItemActionEvent.Raise(item)) return true;
  ApplicationQuit(ApplicationObject(), false);
  // If ApplicationQuit returns, the action still reports True, just as it does when the
  // application's own handler took the event.
  return true;
}

extern "C" bool PrefsMenuAction(RuntimeObject* item) {
  PrefsMenuItemActionEvent.Raise(item);
  return true;
}

// The menu item that compiled code asks for by name (RuntimeMenuReference):
// the edit field, for one, enables "EditCopy" and its neighbours this way
// during the enabling pass.
#include "runtime/app/Application.h"
#include "runtime/core/ApplicationObject.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuItem.h"
#include "ui/subpane/WindowList.h"
#include "ui/controlbase/WindowRecord.h"
#include "ui/subpane/WindowPane.h"

namespace {

// The frontmost of the dialect's windows that has a MenuBar; without one,
// the application's MenuBar; null when there is neither.
RuntimeObject* CurrentMenuBar() {
  for (int32_t i = 0; i < WindowListCount(); ++i) {
    RuntimeObject* window = WindowListAt(i)->RunWindow();
    if (window && WindowFields(window)->menuBar) return WindowFields(window)->menuBar;
  }
  RuntimeObject* app = ApplicationObject();
  return app ? ApplicationFields(app)->menuBar : nullptr;
}

}  // namespace

RuntimeObject* MenuItemInCurrentBar(const string& name) {
  RuntimeObject* bar = CurrentMenuBar();
  Menu* menu = bar ? MenuOf(bar, "menuBar->mImp") : nullptr;
  return menu ? MenuLookup(menu, name, kMenuNoIndex) : nullptr;
}

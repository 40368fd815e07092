// The menu bar's own work: installing an item after the last item of its
// name (menu item arrays such as a window list), the registration of the
// menu classes, and the menu bar's part of the enabling pass.
#include <deque>

#include "objects/classes/IntrinsicClassRegistry.h"
#include "objects/core/ObjectRef.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuDispatch.h"
#include "ui/menus/MenuItem.h"
#include "ui/menus/MenuLayer.h"
#include "ui/menus/XMenuGTK.h"
#include "ui/menus/MenuEnabling.h"

namespace {

constexpr const ClassSpec* kMenuClassRows[] = {&kMenuBarInstallerClass, &kMenuBarClass,
                                               &kMenuItemClass};

// The items below menu, depth-first, an item before its children.
template <typename F>
void ForEachItem(Menu* menu, F f) {
  for (int32_t i = 0; i < menu->Count(); ++i) {
    ObjectRef child(menu->ChildObject(i));
    Menu* element = MenuOf(child.Get(), "child->mImp");
    if (!element) continue;
    f(child.Get(), element);
    ForEachItem(element, f);
  }
}

}  // namespace

// Auto-enabled items are disabled; then, unless skipDefault, those with
// children, a menu handler or an Action handler are enabled, and each
// item's EnableMenu runs.
void EnableMenuBar(RuntimeObject* menuBar, RuntimeObject* window, bool skipDefault) {
  Menu* bar = MenuOf(menuBar, "menuBar->mImp");
  if (!bar) return;
  ForEachItem(bar, [](RuntimeObject*, Menu* element) {
    element->Update();
    if (element->autoEnable) element->Disable();
  });
  if (skipDefault) return;
  ForEachItem(bar, [&](RuntimeObject* item, Menu* element) {
    if (!element->autoEnable) return;
    bool enable = element->Count() > 0 || MenuItemActionEvent.IsHandled(item) ||
                  MenuWindowHandler(window, element->name) ||
                  MenuApplicationHandler(element->name);
    if (enable) element->Enable();
  });
  ForEachItem(bar, [](RuntimeObject* item, Menu*) { MenuItemEnableMenuEvent.Raise(item); });
}

constexpr ClassSpecList kMenuClasses = kMenuClassRows;

extern "C" void MenuModuleInit() {
  for (const ClassSpec* spec : kMenuClasses) RegisterIntrinsicClass(spec->definition());
}

extern "C" void MenuBarInstallClone(RuntimeObject* menuBar, RuntimeObject* installThis) {
  if (!menuBar) MenuReport(__LINE__, "menuBar");
  if (!installThis) MenuReport(__LINE__, "installThis");
  Menu* bar = MenuOf(menuBar, "menuBar->mImp");
  Menu* install = MenuOf(installThis, "installThis->mImp");
  if (!bar || !install) return;
  std::deque<Menu*> elements{bar};
  while (!elements.empty()) {
    Menu* element = elements.front();
    elements.pop_front();
    bool inRun = false;
    int32_t next = 0;
    for (int32_t i = 0; i < element->Count(); ++i) {
      Menu* child = MenuOf(element->ChildObject(i), "child->mImp");
      if (!child) continue;
      if (child->name.Compare(install->name) == 0) {
        inRun = true;
        if (child->index != kMenuNoIndex && child->index + 1 > next) next = child->index + 1;
      } else if (inRun) {
        install->SetIndex(next);
        element->Insert(installThis, i);
        return;
      }
      if (child->Count() > 0) elements.push_back(child);
    }
    if (inRun) {
      install->SetIndex(next);
      element->Append(installThis);
      return;
    }
  }
}

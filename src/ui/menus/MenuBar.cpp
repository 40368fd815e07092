// The menu bar's own work: installing an item after the last item of its
// name (menu item arrays such as a window list), and the registration of
// the menu classes.
#include <deque>

#include "objects/classes/IntrinsicClassRegistry.h"
#include "objects/core/ObjectRef.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuItem.h"
#include "ui/menus/MenuLayer.h"
#include "ui/menus/XMenuGTK.h"

namespace {

constexpr const ClassSpec* kMenuClassRows[] = {&kMenuBarInstallerClass, &kMenuBarClass,
                                               &kMenuItemClass};

}  // namespace

constexpr ClassSpecList kMenuClasses = kMenuClassRows;

extern "C" void MenuModuleInit() {
  for (const ClassSpec* spec : kMenuClasses) RegisterIntrinsicClass(spec->definition());
}

// Searches the tree level by level for the first menu with a child of the item's name, and places
// the item right after the first run of such children. Its index is one above the highest in that
// run: after indexes 0 and 1 it gets 2. When no child has the name, nothing is installed.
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
        // A child without an index leaves next alone, so a run of one plain item gives the new
        // item index 0.
        if (child->index != kMenuNoIndex && child->index + 1 > next) next = child->index + 1;
      } else if (inRun) {
        install->SetIndex(next);
        // Here i is the first child past the run, so inserting at i puts the item directly behind
        // the run and moves this child up.
        element->Insert(installThis, i);
        return;
      }
      if (child->Count() > 0) elements.push_back(child);
    }
    // The run reached the last child, so no later child ended it in the loop and the item goes at
    // the end.
    if (inRun) {
      install->SetIndex(next);
      element->Append(installThis);
      return;
    }
  }
}

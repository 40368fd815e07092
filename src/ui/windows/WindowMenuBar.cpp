// A window's menu bar: a mirror of the bar packed at the top of the
// window's box, serving the window's shortcuts; a press on it runs the
// enabling pass before GTK opens a menu.
#include <gtk/gtk.h>

#include "objects/core/ObjectRef.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneRef.h"
#include "ui/menus/MenuItem.h"
#include "ui/menus/XMenuGTK.h"
#include "ui/menus/MenuEnabling.h"
#include "ui/windows/RuntimeViewWindow.h"
#include "ui/windows/WindowObject.h"
#include "ui/windows/WindowObjectInternal.h"

namespace {

// The bar's height when GTK has not measured it yet.
constexpr int32_t kMenuBarSpace = 26;

// The bar can outlive its window (GTK may hold it while it handles the
// click that chose Quit): the handler knows the window through a PaneRef,
// which becomes null when the window goes. A press on the bar runs the
// enabling pass (the menu it opens finds it done); a window that the pass
// closed, or that is closing, opens no menu.
gboolean OnBarPress(GtkWidget*, GdkEventButton*, gpointer data) {
  WindowPane* window = static_cast<WindowPane*>(static_cast<PaneRef*>(data)->Get());
  if (!window) return FALSE;
  return MenuEnableBeforeOpening(window) ? FALSE : TRUE;
}

void ForgetBarWindow(gpointer data, GClosure*) { delete static_cast<PaneRef*>(data); }

void ResizeToCurrent(WindowPane* view, int32_t extraHeight) {
  const QN::Rect& r = view->ContentBounds();
  view->ResizeContent(r.right - r.left, r.bottom - r.top + extraHeight, true);
}

}  // namespace

void WindowInstallMenuBar(RuntimeObject* window) {
  WindowObject* w = WindowFields(window);
  RuntimeViewWindow* view = w->nativeWindow;
  GtkWidget* box = view ? view->ContentBox() : nullptr;
  if (!box) return;
  GtkWidget* old = GTKFindMenuBar(view);
  if (!w->menuBar) {
    view->SetHasMenuBar(false);
    if (old) {
      if (view->MenuBarSpaceAdded()) ResizeToCurrent(view, 0);
      gtk_container_remove(GTK_CONTAINER(box), old);
    }
    w->menuBarInstalled = 0;
    return;
  }
  XMenuGTK* bar = XMenuOf(w->menuBar, "menuBar->mImp");
  if (!bar) return;
  XMenuGTK* mirror = bar->Clone();
  if (!mirror->MenuBarWidget()) {
    MenuReport(__LINE__, "menuBar is a MenuBar");
    delete mirror;
    return;
  }
  if (old) gtk_container_remove(GTK_CONTAINER(box), old);
  // The window holds the mirror through a MenuItem object of its own.
  ObjectRef holder = ObjectRef::Adopt(MenuItemNew());
  MenuItemObject* record = holder.As<MenuItemObject>();
  delete record->mImp;
  record->mImp = mirror;
  RuntimeObject* given = w->menuBar;
  w->menuBar = holder.Extract();
  RuntimeUnlockObject(given);
  w->menuBarInstalled = 1;
  mirror->AttachToWindow(view);
  GtkWidget* widget = mirror->MenuBarWidget();
  gtk_box_pack_start(GTK_BOX(box), widget, FALSE, FALSE, 0);
  gtk_box_reorder_child(GTK_BOX(box), widget, 0);
  gtk_widget_show(widget);
  g_signal_connect_data(widget, "button-press-event", G_CALLBACK(OnBarPress), new PaneRef(view),
                        ForgetBarWindow, GConnectFlags(0));
  GtkWidget* top = view->TopLevel();
  if (top && GTK_WIDGET_VISIBLE(top) && !old) {
    if (view->MenuBarSpaceAdded()) {
      ResizeToCurrent(view, 0);
    } else {
      ResizeToCurrent(view, kMenuBarSpace);
      view->SetMenuBarSpaceAdded(true);
    }
  }
  view->SetHasMenuBar(true);
}

void WindowReleaseMenuBar(RuntimeObject* window) {
  WindowObject* w = WindowFields(window);
  if (!w->menuBarInstalled || !w->menuBar) return;
  RuntimeObject* bar = w->menuBar;
  w->menuBar = nullptr;
  w->menuBarInstalled = 0;
  RuntimeUnlockObject(bar);
}

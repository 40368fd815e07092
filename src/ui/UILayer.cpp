/*
 * Connects the window layer to the code below it, which cannot include its headers, by handing
 * over function pointers. One table carries the window, alert, keyboard and cursor hooks; separate
 * calls pass the double-click source, the menu item finder, the rectangle mapper and the cursor
 * maker. The registration only stores these routes, so they must be in place before anything below
 * needs a window.
 */
#include "ui/UILayer.h"

#include <gtk/gtk.h>

#include "pane/PaneGdkMapping.h"
#include "runtime/core/UpperLayers.h"
#include "runtime/glue/RuntimeGlue.h"
#include "runtime/resources/ResourceManager.h"
#include "support/memory/Toolbox.h"
#include "ui/desktop/DesktopFunctions.h"
#include "ui/dialogs/MessageAlert.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/gtk/SystemFont.h"
#include "ui/input/Keyboard.h"
#include "ui/input/MouseCursor.h"
#include "ui/menus/Menu.h"
#include "ui/windows/MouseCursorState.h"
#include "ui/menus/MenuLayer.h"
#include "ui/windows/MDIWindow.h"
#include "ui/windows/WindowChain.h"

namespace {

// GTK's "gtk-double-click-time" of the default settings; false without an
// opened display.
bool GtkDoubleClickTime(int32_t* milliseconds) {
  // With no display the settings stay null, and the caller's variable is left untouched.
  GtkSettings* settings = gdk_display_get_default() ? gtk_settings_get_default() : nullptr;
  if (!settings) return false;
  gint ms = 250;
  // The property is an int, so it needs a gint to write into, and the NULL ends the argument list.
  g_object_get(settings, "gtk-double-click-time", &ms, NULL);
  *milliseconds = ms;
  return true;
}

}  // namespace

void RegisterUILayer() {
  QN::SetDoubleClickTimeSource(GtkDoubleClickTime);
  // Zeroed first, so a hook that is not assigned below is null and not garbage.
  WindowLayerHooks hooks = {};
  hooks.chainHead = WindowChainHead;
  hooks.showPending = WindowShowPending;
  hooks.closeAll = WindowCloseAll;
  hooks.forEach = WindowListForEach;
  hooks.paneObject = WindowPaneObject;
  hooks.isRuntimeViewWindow = WindowPaneIsRuntimeViewWindow;
  hooks.closeWithControls = WindowCloseWithControls;
  hooks.objectOpen = WindowObjectOpenHook;
  hooks.showModalNative = WindowShowModalNative;
  hooks.hasNativeWindow = WindowHasNativeWindow;
  hooks.isVisible = WindowIsVisible;
  hooks.trayItemRemoveAll = TrayItemRemoveAll;
  hooks.messageAlert = MessageAlertShow;
  hooks.keyIsDown = KeyIsDownByCode;
  hooks.applicationCursorChanged = MouseCursorApplicationChanged;
  hooks.initSystemName = RuntimeInitSystemName;
  hooks.newMDIWindow = MDIWindowNew;
  RegisterWindowLayerHooks(hooks);
  SetMenuItemFinder(MenuItemInCurrentBar);
  SetPaneGdkRectMapper(SubPaneMapRectToGdk);
  SetCursorResourceMaker(MouseCursorFromResource);
  RegisterSystemDesktopMembers();
}

/*
 * Leads a plug-in from a window object through its native pane to the GTK widget, stopping at the
 * first null.
 */
#include "ui/plugins/PluginWindows.h"

#include "ui/windows/RuntimeViewWindow.h"
#include "ui/windows/WindowObject.h"

extern "C" {

GtkWidget* QUILGetWindowHandle(RuntimeObject* window) {
  if (!window) return nullptr;
  RuntimeViewWindow* pane = reinterpret_cast<WindowObject*>(window)->nativeWindow;
  return pane ? pane->GetWidget() : nullptr;
}

uint8_t QUILIsHIViewWindow(RuntimeObject*) { return 0; }

}  // extern "C"

/*
 * Answers the runtime's questions about open windows, given either as panes or as Window objects.
 * Panes are cast to WindowPane first, and one of another kind gives null or false. Objects are
 * judged by their native window.
 */
#include "ui/windows/WindowChain.h"

#include <vector>

#include "ui/windows/RuntimeViewWindow.h"
#include "ui/subpane/WindowList.h"
#include "ui/windows/WindowObject.h"

bool WindowListForEach(WindowListCallback callback, void* context) {
  std::vector<WindowPane*> snapshot;
  for (int32_t n = 0; n < WindowListCount(); ++n) snapshot.push_back(WindowListAt(n));
  for (WindowPane* window : snapshot) {
    // A callback may close windows later in the snapshot. Their pointers are only compared with
    // the live list and not followed until found there.
    bool open = false;
    for (WindowPane* w = WindowPane::FirstWindow(); w && !open; w = w->NextWindow())
      open = w == window;
    if (open && !callback(window, context)) return false;
  }
  return true;
}

RuntimeObject* WindowPaneObject(LoopView* windowPane) {
  WindowPane* window = dynamic_cast<WindowPane*>(windowPane);
  return window ? window->RunWindow() : nullptr;
}

bool WindowPaneIsRuntimeViewWindow(LoopView* windowPane) {
  WindowPane* window = dynamic_cast<WindowPane*>(windowPane);
  int32_t value = 0;
  return window && window->GetNamedValue(string("RuntimeViewWindow"), &value) && value;
}

bool WindowObjectOpenHook(RuntimeObject* window) { return WindowOpenNative(window, 0); }

void WindowShowModalNative(RuntimeObject* window) {
  RuntimeViewWindow* view = WindowFields(window)->nativeWindow;
  if (!view) return;
  WindowFields(window)->visible = 1;
  view->Show();
  view->FlushShow();
}

bool WindowHasNativeWindow(RuntimeObject* window) {
  return window && WindowFields(window)->nativeWindow;
}

bool WindowIsVisible(RuntimeObject* window) {
  RuntimeViewWindow* view = window ? WindowFields(window)->nativeWindow : nullptr;
  // Without a view the answer is the object's stored flag, which Open applies later.
  return view ? view->IsVisible() : window && WindowFields(window)->visible;
}

void TrayItemRemoveAll() {}

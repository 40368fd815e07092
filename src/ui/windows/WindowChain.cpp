// Placeholder until the window layer exists: the chain is always empty and
// no Window object can open a native window.
#include "ui/windows/WindowChain.h"

LoopView* WindowChainHead() { return nullptr; }
void WindowShowPending() {}
void WindowCloseAll() {}

bool WindowListForEach(WindowListCallback callback, void* context) {
  for (LoopView* w = WindowChainHead(); w; w = nullptr)
    if (!callback(w, context)) return false;
  return true;
}

RuntimeObject* WindowPaneObject(LoopView* windowPane) { return nullptr; }
bool WindowPaneIsRuntimeViewWindow(LoopView* windowPane) { return false; }
bool WindowCloseWithControls(RuntimeObject* window, bool quitting) { return false; }
bool WindowObjectOpen(RuntimeObject* window) { return false; }
void WindowShowModalNative(RuntimeObject* window) {}
bool WindowHasNativeWindow(RuntimeObject* window) { return false; }
bool WindowIsVisible(RuntimeObject* window) { return false; }
void TrayItemRemoveAll() {}

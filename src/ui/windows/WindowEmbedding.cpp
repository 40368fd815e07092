// Embedding a ContainerControl window into another window: it shows no
// window of its own; its EmbeddedWindowControl stands for it in the host,
// and its controls are attached to the host's top-level window. The
// control side (the EmbeddedWindowControl, bounds, panel pages, the
// initial parent) is the control base's; only the EmbeddedWindowControl
// itself and a panel's current page come from the controls above it.
#include "ui/windows/WindowEmbedding.h"

#include <string>
#include <vector>

#include "objects/core/ObjectRef.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "ui/windows/RuntimeViewWindow.h"
#include "ui/controlbase/Control.h"
#include "ui/controlbase/ControlForWindow.h"
#include "ui/controlbase/HigherControls.h"
#include "ui/windows/WindowObject.h"
#include "ui/windows/WindowObjectInternal.h"

namespace {

const char kBoth[] = "templateWindow and templateWindow->mEmbeddedWindowControl";

std::string ClassName(RuntimeObject* object) {
  RuntimeClass* c = object->runtimeClass;
  return c && c->className ? std::string(string(c->className).CString()) : std::string();
}

// -1 keeps a side. Sizes and sides stop at what X takes rather than wrap
// (a width of 100000 made the window 34,464 pixels narrower than itself).
void SetSize(QN::Rect* r, int32_t width, int32_t height) {
  if (width != -1)
    r->right = (int16_t)QN::PinCoordinate((int64_t)r->left +
                                          QN::PinCoordinate(width, 0, QN::kCoordinateMax));
  if (height != -1)
    r->bottom = (int16_t)QN::PinCoordinate((int64_t)r->top +
                                           QN::PinCoordinate(height, 0, QN::kCoordinateMax));
}

void Embed(RuntimeObject* window, RuntimeObject* host, int32_t width, int32_t height) {
  WindowObject* w = WindowFields(window);
  RuntimeObject* control = w->embeddingControl;
  RuntimeLockUnlockObjects(host, w->parentWindow);
  w->parentWindow = host;
  SetSize(&w->bounds, width, height);
  RuntimeObject* top = WindowTopLevel(host);
  RuntimeViewWindow* view = WindowFields(top)->nativeWindow;

  std::string key = "_" + ClassName(window);
  WindowAddControl(host, string(key.c_str()).Storage(), control);
  bool found = w->initialParent && ControlSetInitialParentNamed(control, string(w->initialParent));
  RuntimeObject* hostControl = WindowFields(host)->embeddingControl;
  if (!found && WindowFields(host)->parentWindow && hostControl) {
    // Inside an embedded host: the host's control is the parent and lends
    // its panel page.
    ControlSetInitialParentNamed(control, ControlName(hostControl));
    ControlSetPanelIndex(control, ControlPanelIndex(hostControl));
  }
  ControlSetWindow(control, top, view);
  if (!found) ControlAttachAtTop(control);
  else ControlAttach(control);
  ControlSetWindow(control, host, view);

  bool ownHandlers = w->menuHandlers && !w->menuHandlers->empty();
  WindowAddMenuHandlersEvent.Raise(window, ownHandlers ? window : host);
  if (ownHandlers)
    for (auto& entry : *w->menuHandlers)
      ControlAddMenuHandler(control, (string(entry.first.c_str())).Storage(), entry.second);

  std::vector<ObjectRef> controls = WindowControlObjects(window);
  // The controls' own places are relative to the embedded window, which
  // stands where its control stands in the top-level window.
  QN::Rect origin;
  origin = ControlBoundsOf(control);
  for (ObjectRef& c : controls) {
    if (WindowIsContainerControl(c.Get())) {
      const QN::Rect& own = WindowFields(c.Get())->bounds;
      if (!WindowFields(c.Get())->parentWindow) EmbedWithin(c.Get(), window, own.left, own.top, -1, -1);
      continue;
    }
    if (!IsControl(c.Get()) || ControlPane(c.Get())) continue;
    QN::Rect placed;
    placed = ControlBoundsOf(c.Get());
    QN::OffsetRect(&placed, origin.left, origin.top);
    ControlMoveTo(c.Get(), placed);
    if (!ControlPanelIndex(c.Get())) ControlSetPanelIndex(c.Get(), ControlPanelIndex(control));
    ControlSetWindow(c.Get(), top, view);
    ControlAttach(c.Get());
    ControlSetWindow(c.Get(), window, view);
  }
  ControlRefreshVisible(control);
  // Inside an embedded host, the outermost embedded window decides what is
  // shown: a hidden one keeps everything inside it hidden.
  RuntimeObject* outer = nullptr;
  for (RuntimeObject* h = host; WindowFields(h)->parentWindow && WindowFields(h)->embeddingControl;
       h = WindowFields(h)->parentWindow)
    outer = h;
  if (outer) ControlRefreshVisible(WindowFields(outer)->embeddingControl);
  QN::Rect r;
  r = ControlBoundsOf(control);
  SetSize(&r, width, height);
  ControlMoveTo(control, r);
}

}  // namespace

void WindowCollectEventTargets(RuntimeObject* window, std::vector<ObjectRef>* out) {
  if (!window) return;
  for (const ObjectRef& listed : *out)
    if (listed.Get() == window) return;
  out->emplace_back(window);
  // The controls' list is taken first: a handler may change it later.
  for (const ObjectRef& control : WindowControlObjects(window)) {
    RuntimeObject* inner = EmbeddedWindowControlWindow(control.Get());
    if (inner && WindowFields(inner)->servedByHost) WindowCollectEventTargets(inner, out);
  }
}

extern "C" void EmbedWithin(RuntimeObject* window, RuntimeObject* host, int32_t left, int32_t top,
                            int32_t width, int32_t height) {
  if (!window) {
    WindowReport(__LINE__, "templateWindow");
    return;
  }
  RuntimeObject* control = WindowFields(window)->embeddingControl;
  if (!control) {
    WindowReport(__LINE__, "embeddedWindowControl");
    return;
  }
  if (!host) {
    RuntimeRaiseNilObjectException();
    return;
  }
  ObjectRef hold(window);
  // The window and its control stand at the given place while they are
  // embedded.
  QN::Rect& bounds = WindowFields(window)->bounds;
  QN::OffsetRectPinned(&bounds, (int64_t)left - bounds.left, (int64_t)top - bounds.top);
  // The control's bounds are in the coordinates of the top-level window:
  // inside an embedded host, they start where the host's control stands.
  QN::Point origin = WindowEmbeddedOrigin(host);
  int32_t dh = origin.h, dv = origin.v;
  QN::Rect r;
  r = ControlBoundsOf(control);
  int64_t h = (int64_t)left + dh, v = (int64_t)top + dv;
  QN::OffsetRectPinned(&r, h - r.left, v - r.top);
  if (r.right == r.left && r.bottom == r.top) {
    r = QN::Rect{(int16_t)QN::PinCoordinate(v), (int16_t)QN::PinCoordinate(h), 0, 0};
    r.bottom = (int16_t)QN::PinCoordinate((int64_t)r.top + bounds.bottom - bounds.top);
    r.right = (int16_t)QN::PinCoordinate((int64_t)r.left + bounds.right - bounds.left);
  }
  ControlMoveTo(control, r);
  Embed(window, host, width, height);
}

extern "C" void EmbedWithinControl(RuntimeObject* window, RuntimeObject* control, int32_t left,
                                   int32_t top, int32_t width, int32_t height) {
  if (!window) {
    WindowReport(__LINE__, "templateWindow");
    return;
  }
  if (!control) {
    RuntimeRaiseNilObjectException();
    return;
  }
  RuntimeObject* embedded = WindowFields(window)->embeddingControl;
  if (embedded && ControlIsPagePanel(control) && !ControlPanelIndex(embedded))
    ControlSetPanelIndex(embedded, ControlCurrentPage(control) + 1);
  RuntimeObject* host = ControlWindow(control);
  if (!host) {
    RuntimeRaiseNewException(InvalidParentExceptionClassDefinition());
    return;
  }
  string name = ControlName(control);
  string old = string::Adopt(WindowFields(window)->initialParent);
  WindowFields(window)->initialParent = name.ExtractStringStorage();
  // The control's bounds are in top-level coordinates; EmbedWithin takes
  // a place in the host window, which may itself be embedded.
  QN::Rect r;
  r = ControlBoundsOf(control);
  QN::Point origin = WindowEmbeddedOrigin(host);
  EmbedWithin(window, host, left + r.left - origin.h, top + r.top - origin.v, width, height);
}

extern "C" void EmbedWithinPanel(RuntimeObject* window, RuntimeObject* panel, int32_t panelIndex,
                                 int32_t left, int32_t top, int32_t width, int32_t height) {
  if (!window || !WindowFields(window)->embeddingControl) {
    WindowReport(__LINE__, kBoth);
    return;
  }
  ControlSetPanelIndex(WindowFields(window)->embeddingControl, panelIndex + 1);
  EmbedWithinControl(window, panel, left, top, width, height);
}


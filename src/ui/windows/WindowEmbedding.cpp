// Embedding a ContainerControl window into another window: it shows no
// window of its own; its EmbeddedWindowControl stands for it in the host,
// and its controls are attached to the host's top-level window. The
// control side (the EmbeddedWindowControl, bounds, panel pages, the
// initial parent) is reached through the window's control link.
#include "ui/windows/WindowEmbedding.h"

#include <string>
#include <vector>

#include "objects/core/ObjectRef.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "ui/windows/RuntimeViewWindow.h"
#include "ui/windows/WindowControlLink.h"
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
  const WindowControlLink& link = WindowControls();
  WindowObject* w = WindowFields(window);
  RuntimeObject* control = w->embeddingControl;
  RuntimeLockUnlockObjects(host, w->parentWindow);
  w->parentWindow = host;
  SetSize(&w->bounds, width, height);
  RuntimeObject* top = WindowTopLevel(host);
  RuntimeViewWindow* view = WindowFields(top)->nativeWindow;

  std::string key = "_" + ClassName(window);
  WindowAddControl(host, string(key.c_str()).Storage(), control);
  bool found = w->initialParent && link.setInitialParent(control, string(w->initialParent));
  RuntimeObject* hostControl = WindowFields(host)->embeddingControl;
  if (!found && WindowFields(host)->parentWindow && hostControl) {
    // Inside an embedded host: the host's control is the parent and lends
    // its panel page.
    link.setInitialParent(control, link.name(hostControl));
    link.setPanelIndex(control, link.panelIndex(hostControl));
  }
  link.setWindow(control, top, view);
  if (!found) link.attachAtTop(control);
  else link.attach(control);
  link.setWindow(control, host, view);

  bool ownHandlers = w->menuHandlers && !w->menuHandlers->empty();
  WindowAddMenuHandlersEvent.Raise(window, ownHandlers ? window : host);
  if (ownHandlers)
    for (auto& entry : *w->menuHandlers)
      link.addMenuHandler(control, string(entry.first.c_str()), entry.second);

  std::vector<ObjectRef> controls = WindowControlObjects(window);
  // The controls' own places are relative to the embedded window, which
  // stands where its control stands in the top-level window.
  QN::Rect origin;
  link.bounds(control, &origin);
  for (ObjectRef& c : controls) {
    if (WindowIsContainerControl(c.Get())) {
      const QN::Rect& own = WindowFields(c.Get())->bounds;
      if (!WindowFields(c.Get())->parentWindow) EmbedWithin(c.Get(), window, own.left, own.top, -1, -1);
      continue;
    }
    if (!link.isControl(c.Get()) || link.pane(c.Get())) continue;
    QN::Rect placed;
    link.bounds(c.Get(), &placed);
    QN::OffsetRect(&placed, origin.left, origin.top);
    link.setBounds(c.Get(), placed);
    if (!link.panelIndex(c.Get())) link.setPanelIndex(c.Get(), link.panelIndex(control));
    link.setWindow(c.Get(), top, view);
    link.attach(c.Get());
    link.setWindow(c.Get(), window, view);
  }
  link.refreshVisible(control);
  // Inside an embedded host, the outermost embedded window decides what is
  // shown: a hidden one keeps everything inside it hidden.
  RuntimeObject* outer = nullptr;
  for (RuntimeObject* h = host; WindowFields(h)->parentWindow && WindowFields(h)->embeddingControl;
       h = WindowFields(h)->parentWindow)
    outer = h;
  if (outer) link.refreshVisible(WindowFields(outer)->embeddingControl);
  QN::Rect r;
  link.bounds(control, &r);
  SetSize(&r, width, height);
  link.setBounds(control, r);
}

}  // namespace

RuntimeObject* WindowTopLevel(RuntimeObject* window) {
  for (int steps = 0; window && steps < 1000; steps++) {
    RuntimeObject* outer = WindowFields(window)->parentWindow;
    if (!outer || outer == window) break;
    window = outer;
  }
  return window;
}

void WindowCollectEventTargets(RuntimeObject* window, std::vector<ObjectRef>* out) {
  if (!window) return;
  for (const ObjectRef& listed : *out)
    if (listed.Get() == window) return;
  out->emplace_back(window);
  // The controls' list is taken first: a handler may change it later.
  for (const ObjectRef& control : WindowControlObjects(window)) {
    RuntimeObject* inner = WindowControls().embeddedWindow(control.Get());
    if (inner && WindowFields(inner)->servedByHost) WindowCollectEventTargets(inner, out);
  }
}

QN::Point WindowEmbeddedOrigin(RuntimeObject* window) {
  RuntimeObject* control = window ? WindowFields(window)->embeddingControl : nullptr;
  if (!control || !WindowFields(window)->parentWindow) return QN::Point{0, 0};
  QN::Rect at;
  WindowControls().bounds(control, &at);
  return QN::Point{at.top, at.left};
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
  const WindowControlLink& link = WindowControls();
  // The window and its control stand at the given place while they are
  // embedded.
  QN::Rect& bounds = WindowFields(window)->bounds;
  QN::OffsetRectPinned(&bounds, (int64_t)left - bounds.left, (int64_t)top - bounds.top);
  // The control's bounds are in the coordinates of the top-level window:
  // inside an embedded host, they start where the host's control stands.
  QN::Point origin = WindowEmbeddedOrigin(host);
  int32_t dh = origin.h, dv = origin.v;
  QN::Rect r;
  link.bounds(control, &r);
  int64_t h = (int64_t)left + dh, v = (int64_t)top + dv;
  QN::OffsetRectPinned(&r, h - r.left, v - r.top);
  if (r.right == r.left && r.bottom == r.top) {
    r = QN::Rect{(int16_t)QN::PinCoordinate(v), (int16_t)QN::PinCoordinate(h), 0, 0};
    r.bottom = (int16_t)QN::PinCoordinate((int64_t)r.top + bounds.bottom - bounds.top);
    r.right = (int16_t)QN::PinCoordinate((int64_t)r.left + bounds.right - bounds.left);
  }
  link.setBounds(control, r);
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
  const WindowControlLink& link = WindowControls();
  RuntimeObject* embedded = WindowFields(window)->embeddingControl;
  if (embedded && link.isPagePanel(control) && !link.panelIndex(embedded))
    link.setPanelIndex(embedded, link.currentPage(control) + 1);
  RuntimeObject* host = link.window(control);
  if (!host) {
    RuntimeRaiseNewException(InvalidParentExceptionClassDefinition());
    return;
  }
  string name = link.name(control);
  string old = string::Adopt(WindowFields(window)->initialParent);
  WindowFields(window)->initialParent = name.ExtractStringStorage();
  // The control's bounds are in top-level coordinates; EmbedWithin takes
  // a place in the host window, which may itself be embedded.
  QN::Rect r;
  link.bounds(control, &r);
  QN::Point origin = WindowEmbeddedOrigin(host);
  EmbedWithin(window, host, left + r.left - origin.h, top + r.top - origin.v, width, height);
}

extern "C" void EmbedWithinPanel(RuntimeObject* window, RuntimeObject* panel, int32_t panelIndex,
                                 int32_t left, int32_t top, int32_t width, int32_t height) {
  if (!window || !WindowFields(window)->embeddingControl) {
    WindowReport(__LINE__, kBoth);
    return;
  }
  WindowControls().setPanelIndex(WindowFields(window)->embeddingControl, panelIndex + 1);
  EmbedWithinControl(window, panel, left, top, width, height);
}

QN::Point WindowDragOrigin(RuntimeObject* window) {
  int32_t dh = 0, dv = 0;
  for (; window && WindowFields(window)->parentWindow; window = WindowFields(window)->parentWindow) {
    dh += WindowFields(window)->bounds.left;
    dv += WindowFields(window)->bounds.top;
  }
  return QN::Point{dv, dh};
}

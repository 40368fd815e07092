// The window's record as the controls see it: its control list, the
// parts of its rectangles, and where an embedded window stands.
#include "ui/controlbase/WindowRecord.h"

std::string WindowControlKey(const string& name, int32_t index) {
  std::string key = name.IsEmpty() ? "" : name.CString();
  if (index >= 0) key += "$" + std::to_string(index);
  return key;
}

std::vector<ObjectRef> WindowControlObjects(RuntimeObject* window) {
  std::vector<ObjectRef> objects;
  WindowControlMap* map = window ? WindowFields(window)->controls : nullptr;
  if (!map) return objects;
  for (auto& entry : *map) objects.emplace_back(entry.second);
  return objects;
}

int32_t WindowRectPart(const QN::Rect& r, int32_t which) {
  switch (which) {
    case 0: return r.left;
    case 1: return r.top;
    case 2: return r.right - r.left;
    case 3: return r.bottom - r.top;
    default: return 0;
  }
}

void WindowSetRectPart(QN::Rect* r, int32_t which, int32_t value) {
  // The sides are 16-bit, and X takes no larger positions or sizes: a part
  // is pinned so that every side stays in range, and the rectangle holds
  // what was applied (no size is negative: X shows none). A move keeps the
  // size; a size keeps the position.
  int64_t size = QN::PinCoordinate(value, 0, QN::kCoordinateMax);
  switch (which) {
    case 0: QN::OffsetRectPinned(r, (int64_t)value - r->left, 0); break;
    case 1: QN::OffsetRectPinned(r, 0, (int64_t)value - r->top); break;
    case 2: r->right = (int16_t)QN::PinCoordinate(r->left + size); break;
    case 3: r->bottom = (int16_t)QN::PinCoordinate(r->top + size); break;
    default: break;
  }
}

RuntimeObject* WindowTopLevel(RuntimeObject* window) {
  for (int steps = 0; window && steps < 1000; steps++) {
    RuntimeObject* outer = WindowFields(window)->parentWindow;
    if (!outer || outer == window) break;
    window = outer;
  }
  return window;
}

QN::Point WindowDragOrigin(RuntimeObject* window) {
  int32_t dh = 0, dv = 0;
  for (; window && WindowFields(window)->parentWindow; window = WindowFields(window)->parentWindow) {
    dh += WindowFields(window)->bounds.left;
    dv += WindowFields(window)->bounds.top;
  }
  return QN::Point{dv, dh};
}

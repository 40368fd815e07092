// Closing a control: the controls inside it (and an embedded window's
// controls) close first, each firing Close, losing its pane and leaving
// its window's control map; a control-array element's later siblings move
// down one index.
#include <string>
#include <vector>

#include "ui/controlbase/Control.h"
#include "ui/controlbase/ControlTree.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/subpane/SubPane.h"
#include "ui/controlbase/WindowRecord.h"

namespace {

void ClearFocusOf(SubPane* pane) {
  if (pane && RuntimeGetFocusView() == static_cast<LoopView*>(pane)) WindowClearKeyboardFocus();
}

bool Contains(const std::vector<ObjectRef>& list, RuntimeObject* object) {
  for (const ObjectRef& held : list)
    if (held.Get() == object) return true;
  return false;
}

// The control and every control inside it, the control first; each once.
// A control without a pane brings nothing.
void Collect(RuntimeObject* control, std::vector<ObjectRef>* out) {
  SubPane* pane = ControlPane(control);
  if (!pane || Contains(*out, control)) return;
  std::vector<ObjectRef> inside;
  RuntimeObject* window = ControlFieldsOf(control)->view;
  if (!window) {
    ControlReport(__LINE__, "ctl->m_view");
  } else {
    for (ObjectRef& object : WindowControlObjects(window)) {
      RuntimeObject* inner = object.Get();
      if (inner == control || !IsControl(inner) || Contains(*out, inner)) continue;
      SubPane* innerPane = ControlPane(inner);
      if (innerPane && pane->HasDescendant(innerPane, true)) inside.push_back(object);
    }
  }
  out->insert(out->begin(), ObjectRef(control));
  out->insert(out->begin() + 1, inside.begin(), inside.end());
}

// Takes the control out of its window's map; an array element's later
// elements move down to close the gap.
void RemoveFromWindow(RuntimeObject* control) {
  ControlObject* f = ControlFieldsOf(control);
  RuntimeObject* window = f->view;
  WindowControlMap* map = window ? WindowFields(window)->controls : nullptr;
  if (!map) return;
  string name(f->name);
  RuntimeObject* held = nullptr;
  auto found = map->find(WindowControlKey(name, f->index));
  if (found != map->end() && found->second == control) {
    held = found->second;
    map->erase(found);
    if (f->index != QN_CONTROL_NO_INDEX) {
      for (int32_t k = 0;; ++k) {
        auto next = map->find(WindowControlKey(name, f->index + 1 + k));
        if (next == map->end()) break;
        RuntimeObject* moved = next->second;
        map->erase(next);
        (*map)[WindowControlKey(name, f->index + k)] = moved;
        if (IsControl(moved)) ControlFieldsOf(moved)->index = f->index + k;
      }
    }
  } else {
    for (auto it = map->begin(); it != map->end(); ++it)
      if (it->second == control) {
        held = it->second;
        map->erase(it);
        break;
      }
  }
  // A closed control belongs to no window any more, array element or not:
  // the window does not hold it, so the field would outlive the window.
  if (held) f->view = nullptr;
  // The map's reference.
  if (held) RuntimeUnlockObject(held);
}

void CloseOne(RuntimeObject* control) {
  ClearFocusOf(ControlPane(control));
  ControlCloseEvent.Raise(control);
  SubPane* pane = ControlPane(control);
  ControlFieldsOf(control)->pane = nullptr;
  if (pane) {
    pane->ReleaseChildren();
    pane->SetVisible(false);
    pane->Close();
  }
  RemoveFromWindow(control);
}

}  // namespace

extern "C" void ControlClose(RuntimeObject* control) {
  if (!control) return;
  ObjectRef hold(control);
  ClearFocusOf(ControlPane(control));
  std::vector<ObjectRef> collected;
  if (IsEmbeddedWindowControl(control)) {
    RuntimeObject* embedded = EmbeddedWindowControlWindow(control);
    if (!embedded) ControlReport(__LINE__, "templateWindow");
    for (ObjectRef& object : WindowControlObjects(embedded))
      if (IsControl(object.Get())) Collect(object.Get(), &collected);
  }
  std::vector<ObjectRef> own;
  Collect(control, &own);
  collected.insert(collected.begin(), own.begin(), own.end());
  for (auto it = collected.rbegin(); it != collected.rend(); ++it) CloseOne(it->Get());
}

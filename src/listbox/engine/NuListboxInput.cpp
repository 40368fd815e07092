// The engine's input: clicks, drags, the keys and the selection they make.
#include <algorithm>

#include "listbox/engine/NuListboxAccess.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/subpane/PaneCall.h"
#include "ui/subpane/WindowPane.h"

namespace {

enum : int32_t {
  kModCommand = 0x100,
  kModShift = 0x200,
  kModControl = 0x1000,
};

enum : int32_t {
  kKeyHome = 1,
  kKeyEnd = 4,
  kKeyPageUp = 11,
  kKeyPageDown = 12,
  kKeyLeft = 28,
  kKeyRight = 29,
  kKeyUp = 30,
  kKeyDown = 31,
};

bool PointIn(const QN::Rect& r, int32_t x, int32_t y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// A contextual click on the list goes on to the window that holds it, which
// shows the menu of the control under the point (the list's own, else the
// window's). The window's menu machinery never comes back to the list's
// click, but a handler it runs may click contextually again (a modal loop
// in the menu's action): while an offer is under way, a further contextual
// click is not offered, so the two cannot feed each other.
bool gOfferingContextClick = false;

// Offers the click (x, y) to the holding window: kDied when that closed the
// list, else whether the window took it.
PaneCallResult OfferContextClick(NuListbox* list, int32_t x, int32_t y, bool* taken) {
  *taken = false;
  WindowPane* window = SubPane::GetOwnerWindow(list);
  if (!window || gOfferingContextClick) return PaneCallResult::kAlive;
  gOfferingContextClick = true;
  PaneCallResult result =
      PaneCallApplication(list, [&] { *taken = window->ContextualMenuKey(x, y); });
  gOfferingContextClick = false;
  return result;
}

// A change is closed only where one is open: every SelectionChanged has
// its SelectionChanging.
void EndOpenChange(NuListbox* list) {
  if (NuFields(list).mChangeNesting > 0) NuListboxEndChange(list);
}

}  // namespace

bool NuListbox::MouseDown(int32_t x, int32_t y, int32_t modifiers) {
  return Click(x, y, modifiers, false);
}

bool NuListbox::ContextClick(int32_t x, int32_t y, int32_t modifiers) {
  return Click(x, y, modifiers, true);
}

void NuListbox::CaretMoved(int32_t from) {
  if (m.mCaret == from) return;
  if (from >= 0) InvalidateRow(from);
  if (m.mCaret >= 0) InvalidateRow(m.mCaret);
}

bool NuListbox::Click(int32_t x, int32_t y, int32_t modifiers, bool contextual) {
  // The delegate's and the provider's reports reach the application, whose
  // handlers may close the list or its window: after each, a list whose
  // events are held (its close, or its window's, has begun) is left alone.
  ListboxHold hold(this);
  if (EventsHeld()) return true;
  int32_t caret = m.mCaret;
  bool handled = ClickSelect(x, y, modifiers, contextual);
  // The focus ring follows the row the click made the caret: the row that
  // had it is drawn again without it.
  if (!EventsHeld()) CaretMoved(caret);
  return handled;
}

bool NuListbox::ClickSelect(int32_t x, int32_t y, int32_t modifiers, bool contextual) {
  Fields& f = m;
  if (!Enabled()) return true;
  f.mDeselectingDrag = false;
  QN::Rect content = GetContentRect();
  if (!PointIn(content, x, y)) {
    if (y < content.top && x <= content.right) {
      if (f.mProvider) f.mProvider->HeaderClick(x, y, modifiers);
      return true;
    }
    return false;
  }
  if (SubPane* child = ShownChildAt(x, y))
    if (contextual ? child->ContextClick(x, y, modifiers) : child->MouseDown(x, y, modifiers))
      return true;
  if (EventsHeld()) return true;
  if (CanTakeFocus() && TakesFocusOnClick()) SubPane::SetFocus(this);
  if (EventsHeld()) return true;

  uint32_t now = ClickTime();
  int32_t r = -1, xInRow = 0, yInRow = 0;
  if (NuListboxRowAt(this, x, y, &r, &xInRow, &yInRow)) {
    if (f.mProvider && f.mProvider->RowClick(r, xInRow, yInRow, modifiers)) return true;
    if (EventsHeld()) return true;
    if (contextual == f.mLastClickContextual && now - f.mLastClickTime < DoubleClickTime() &&
        r == f.mLastClickedRow && !f.mMovedDuringClick && modifiers == f.mLastClickModifiers) {
      if (f.mDelegate) f.mDelegate->DoubleClick(this);
      if (EventsHeld()) return true;
      f.mLastClickTime = now;
      return true;
    }
    NuListboxBeginChange(this);
    if (EventsHeld()) return true;
    bool modifiable = f.mMultipleSelection && f.mSelection;
    bool shift = modifiable && (modifiers & kModShift);
    bool control = modifiable && (modifiers & kModControl);
    if (shift && control) {
      NuListboxSelectRange(this, f.mLastClickedRow, r);
    } else {
      f.mCaret = -1;
      if (control) {
        bool on = !NuListboxRowIsSelected(this, r);
        // The last selected row of a list that requires one stays.
        if (f.mRequiresSelection && NuListboxSelectedCount(this) < 2) on = true;
        f.mDeselectingDrag = !on;
        NuListboxSetRowSelected(this, r, on);
      } else if (shift) {
        NuListboxFreeSelection(this);
        NuListboxSelectRange(this, f.mAnchorRow, r);
      } else {
        f.mAnchorRow = r;
        f.mLastClickTime = now;
        f.mLastClickContextual = contextual;
        NuListboxSelectOnlyRow(this, r, false);
      }
      if (EventsHeld()) return true;
      f.mCaret = r;
    }
    if (EventsHeld()) return true;
    f.mLastClickedRow = r;
  } else if (!f.mRequiresSelection) {
    f.mLastClickedRow = -1;
    NuListboxBeginChange(this);
    if (EventsHeld()) return true;
    NuListboxSelectOnlyRow(this, -1, true);
    if (EventsHeld()) return true;
  }
  f.mLastClickModifiers = modifiers;
  if (!contextual && PaneIsMouseDown(this)) {
    RuntimeSetTrackingView(this);
    f.mMovedDuringClick = false;
    return true;
  }
  f.mLastClickTime = now;
  f.mLastClickContextual = contextual;
  EndOpenChange(this);
  if (EventsHeld()) return true;
  if (contextual) {
    InvalidateBounds();
    bool taken = false;
    if (OfferContextClick(this, x, y, &taken) == PaneCallResult::kDied || taken) return true;
  }
  f.mMovedDuringClick = false;
  return true;
}

int32_t NuListbox::MouseDrag(int32_t x, int32_t y) {
  int32_t caret = m.mCaret;
  int32_t result = DragSelect(x, y);
  CaretMoved(caret);
  return result;
}

int32_t NuListbox::DragSelect(int32_t x, int32_t y) {
  Fields& f = m;
  QN::Rect area = Bounds();
  InsetListRect(&area, true, true);
  if (HasVisibleHScrollBar()) area.bottom = (int16_t)(area.bottom - ScrollBarWidth());
  int32_t r = -1, xInRow = 0, yInRow = 0;
  bool hit = false;
  if (Scroller* bar = VScrollBar()) {
    int32_t value = bar->GetValue();
    if (y < area.top) {
      if (value > 0) {
        bar->SetValue(value - 1);
        if (NuListboxFirstSelectedRow(this) == f.mTopRow) return y;
        r = f.mTopRow;
        hit = r < f.mRowCount;
      } else {
        if (f.mMultipleSelection) return y;
        if (f.mRequiresSelection) {
          NuListboxSelectOnlyRow(this, 0, true);
        } else if (!(f.mCaret == 0 && !f.mSelection)) {
          f.mCaret = -1;
          NuListboxSelectOnlyRow(this, -1, true);
          f.mCaret = 0;
        }
        return y;
      }
    } else if (y >= area.bottom && value < bar->GetMaximum()) {
      bar->SetValue(value + 1);
    }
  }
  if (!hit) hit = NuListboxRowAt(this, x, y, &r, &xInRow, &yInRow);
  if (!hit) {
    if (f.mMultipleSelection) return y;
    int32_t last = f.mRowCount - 1;
    if (f.mRequiresSelection) {
      NuListboxSelectOnlyRow(this, std::min(NuListboxLastVisibleRow(this), last), true);
    } else if (f.mSelection) {
      f.mCaret = -1;
      int32_t next = NuListboxLastVisibleRow(this) + 1;
      NuListboxSelectOnlyRow(this, next <= last ? next : -1, true);
      f.mCaret = last >= 0 ? last : 0;
    }
    return y;
  }
  if (r != f.mLastClickedRow) f.mMovedDuringClick = true;
  if (f.mMultipleSelection) {
    bool target = !f.mDeselectingDrag;
    if (r == f.mLastClickedRow && NuListboxRowIsSelected(this, r) == target) return y;
    f.mCaret = -1;
    int32_t from = f.mLastClickedRow < 0 ? r : f.mLastClickedRow;
    for (int32_t row = std::min(from, r); row <= std::max(from, r); ++row)
      NuListboxSetRowSelected(this, row, target);
    f.mLastClickedRow = r;
  } else {
    if (r == NuListboxFirstSelectedRow(this)) {
      f.mCaret = r;
      return y;
    }
    f.mCaret = -1;
    NuListboxSelectOnlyRow(this, r, false);
  }
  f.mCaret = r;
  return y;
}

void NuListbox::MouseUp(int32_t x, int32_t y) {
  m.mLastClickTime = ClickTime();
  EndOpenChange(this);
}

bool NuListbox::ArrowKey(bool down, int32_t modifiers) {
  Fields& f = m;
  int32_t saved = f.mCaret;
  f.mCaret = -1;
  int32_t n = NuListboxSelectedCount(this);
  int32_t edge = down ? NuListboxLastSelectedRow(this) : NuListboxFirstSelectedRow(this);
  int32_t next = down ? edge + 1 : edge - 1;
  bool nextValid = next >= 0 && next < f.mRowCount;
  int32_t selected = -1;
  if (f.mMultipleSelection && (modifiers & kModShift)) {
    if (n >= 1 && nextValid) {
      NuListboxScrollRowIntoView(this, next);
      NuListboxSetRowSelected(this, next, true);
      selected = next;
    }
  } else if (n > 1) {
    NuListboxSelectOnlyRow(this, edge, true);
    selected = edge;
  } else if (n == 1) {
    if (nextValid) {
      NuListboxSelectOnlyRow(this, next, true);
      selected = next;
    }
  } else if (f.mRowCount > 0) {
    NuListboxSelectOnlyRow(this, 0, true);
    selected = 0;
  }
  f.mCaret = selected >= 0 ? selected : saved;
  return true;
}

bool NuListbox::KeyDown(int32_t character, int32_t modifiers, int32_t keyCode) {
  // A change of the selection reaches the application, whose handler may
  // close the list.
  ListboxHold hold(this);
  if (EventsHeld()) return true;
  int32_t caret = m.mCaret;
  bool handled = KeySelect(character, modifiers, keyCode);
  if (!EventsHeld()) CaretMoved(caret);
  return handled;
}

bool NuListbox::KeySelect(int32_t character, int32_t modifiers, int32_t keyCode) {
  Fields& f = m;
  if (modifiers & kModCommand) return false;
  int32_t visible = VisibleRowCount();
  int32_t top = ScrollTopRow();
  int32_t last = f.mRowCount - 1;
  switch (character) {
    case kKeyHome:
      if (Scroller* bar = VScrollBar())
        bar->SetValue(0);
      else
        NuListboxScrollToRow(this, 0);
      NuListboxSelectOnlyRow(this, 0, false);
      f.mCaret = 0;
      return true;
    case kKeyEnd:
      if (Scroller* bar = VScrollBar()) {
        UpdateVScrollBar();
        bar->SetValue(bar->GetMaximum());
      } else {
        NuListboxScrollToRow(this, std::max(0, f.mRowCount - visible));
      }
      NuListboxSelectOnlyRow(this, last, false);
      f.mCaret = last;
      return true;
    case kKeyPageUp: {
      int32_t row = top;
      if (f.mCaret <= top) {
        row = std::max(0, top - visible + 1);
        NuListboxScrollToRow(this, row);
        NuListboxSelectOnlyRow(this, row, true);
      } else {
        NuListboxSelectOnlyRow(this, row, false);
      }
      f.mCaret = row;
      return true;
    }
    case kKeyPageDown: {
      int32_t bottom = top + visible - 1;
      int32_t row;
      if (f.mCaret >= bottom) {
        int32_t newTop = std::min(last, bottom);
        NuListboxScrollToRow(this, newTop);
        row = std::min(last, newTop + visible - 1);
        NuListboxSelectOnlyRow(this, row, true);
      } else {
        row = std::min(last, bottom);
        NuListboxSelectOnlyRow(this, row, false);
      }
      f.mCaret = row;
      return true;
    }
    case kKeyUp: return ArrowKey(false, modifiers);
    case kKeyDown: return ArrowKey(true, modifiers);
    case kKeyLeft:
    case kKeyRight: return true;
    default: return false;
  }
}

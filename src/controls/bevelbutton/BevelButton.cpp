// The bevel button: construction, its values, and the mouse.
#include "controls/bevelbutton/BevelButton.h"

#include <gtk/gtk.h>

#include "graphics/fonts/FontSpec.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneCall.h"

BevelButton::BevelButton(BevelButtonDelegate* delegate, const FontSpec& font, SubPane* parent,
                         const QN::Rect& bounds, const string& caption, int32_t tag)
    : SubPane(parent, parent ? parent->PanelIndex() : 0, bounds),
      mDelegate(this, delegate),
      mCaption(caption),
      mTag(tag) {
  // SetWidget connects the generic handlers, the expose handler among them.
  SetWidget(gtk_fixed_new());
  GTKPutPaneWidget(this, true);
  SetFontSpec(font);
}

bool BevelButton::Contains(int32_t x, int32_t y) const {
  QN::Point p = {y, x};
  return QN::PtInRect(p, &Bounds());
}

void BevelButton::InvalidateIfShown() {
  if (Shown()) InvalidateBounds();
}

void BevelButton::SetCaption(const string& caption) {
  mCaption = caption;
  InvalidateBounds();
}

void BevelButton::SetValue(int32_t value) {
  if (value != mValue) {
    mValue = value;
  } else if (value == 1) {
    mSortDirection = -mSortDirection;
  } else {
    return;
  }
  InvalidateIfShown();
}

void BevelButton::SetSortDirection(int32_t direction) {
  if (direction == mSortDirection) return;
  mSortDirection = direction;
  if (mValue) InvalidateIfShown();
}

void BevelButton::SetAlignment(int32_t alignment, int32_t offset) {
  mAlignment = alignment;
  mAlignmentOffset = offset;
  InvalidateBounds();
}

void BevelButton::SetFontSpec(const FontSpec& font) {
  SetTextFont(font.name);
  SetTextSize(font.size);
  SetTextStyle(FontSpecGetStyleBits(&font));
  InvalidateIfShown();
}

// Mouse

bool BevelButton::MouseDown(int32_t x, int32_t y, int32_t modifiers) {
  if (!Enabled() || !Contains(x, y)) return false;
  mPressed = true;
  // A heading takes the keyboard focus only when its widget can hold it (a
  // plain GtkFixed cannot): a click on a list's heading leaves the focus
  // with the list.
  SubPane::SetFocus(this);
  Draw();
  if (BevelButtonDelegate* delegate = mDelegate.Reporting()) {
    switch (PaneCallApplication(this, [&] { delegate->Pressed(this); })) {
      case PaneCallResult::kRefused:
      case PaneCallResult::kDied: return true;
      case PaneCallResult::kAlive: break;
    }
  }
  RuntimeSetTrackingView(this);
  return true;
}

int32_t BevelButton::MouseDrag(int32_t x, int32_t y) {
  // Taking the focus tells the application (LostFocus, GotFocus).
  if (PaneCallApplication(this, [&] { SubPane::SetFocus(this); }) != PaneCallResult::kAlive)
    return y;
  bool inside = Contains(x, y);
  if (inside != mPressed) {
    mPressed = inside;
    Draw();
  }
  if (BevelButtonDelegate* delegate = mDelegate.Reporting())
    PaneCallApplication(this, [&] { delegate->Dragged(this, x, y); });
  return y;
}

void BevelButton::MouseUp(int32_t x, int32_t y) {
  // The last drag may have been sent before the pointer left: the release's
  // own point decides too.
  if (!mPressed) return;
  mPressed = false;
  Draw();
  BevelButtonDelegate* delegate = mDelegate.Reporting();
  if (delegate && Contains(x, y)) PaneCallApplication(this, [&] { delegate->Clicked(this); });
}

void BevelButton::MouseMove(int32_t x, int32_t y) {
  BevelButtonDelegate* delegate = mDelegate.Reporting();
  if (!Enabled() || !delegate) return;
  x += Left();
  y += Top();
  auto moved = [&] { delegate->MouseMoved(this, x, y); };
  if (PaneCallApplication(this, moved) != PaneCallResult::kAlive) return;
  PaneCallApplication(this, [&] { delegate->MouseMovedAfter(this, x, y); });
}

void BevelButton::MouseEnter() {
  if (!Enabled()) return;
  mHover = true;
  InvalidateBounds();
}

void BevelButton::MouseExit() {
  if (!Enabled()) return;
  mHover = false;
  InvalidateBounds();
}

// States

void BevelButton::Activate() {
  SubPane::Activate();
  InvalidateIfShown();
}

void BevelButton::Deactivate() {
  SubPane::Deactivate();
  InvalidateIfShown();
}

void BevelButton::SetBounds(const QN::Rect& rect, bool redraw) {
  if (QN::EqualRect(&rect, &Bounds())) return;
  // Both places are drawn again: the old one shows what lies beneath.
  InvalidateIfShown();
  SubPane::SetBounds(rect, redraw);
  InvalidateIfShown();
}

int32_t BevelButton::ChangeState(int32_t code) {
  if (code != kBevelStateClick || !mDelegate.Get()) return SubPane::ChangeState(code);
  ApplicationChange change;
  if (BevelButtonDelegate* delegate = mDelegate.Reporting())
    PaneCallApplication(this, [&] { delegate->Clicked(this); });
  return 1;
}

void BevelButton::SetEnabled(bool enable, bool redraw) {
  if (enable == Enabled()) return;
  SubPane::SetEnabled(enable, redraw);
  InvalidateIfShown();
}

// SubPane: construction, the tree, and the lifetime (lock, close, unlock,
// destruction).
#include "ui/subpane/SubPane.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "pane/CurrentPane.h"
#include "pane/PaneDeath.h"
#include "pane/PaneDelegate.h"
#include "runtime/loop/MainLoopViews.h"
#include "support/report/FailureReport.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneSignals.h"
#include "ui/subpane/PaneRef.h"
#include "ui/subpane/WindowPane.h"

namespace {

const char kSource[] = "../Common/SubPane";

void Report(int32_t line, const char* condition, const char* message = nullptr) {
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, line, condition, message);
}

}  // namespace

SubPane::SubPane(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds, bool attach)
    : Pane(bounds), mPanelIndex(panelIndex) {
  mTooltips = GObjectRef<GtkTooltips>::Sink(gtk_tooltips_new());
  if (!parent) return;
  SubPane* container = parent;
  WindowPane* window = GetOwnerWindow(parent);
  bool onWindow = window && window == parent;
  if (onWindow)
    for (SubPane* pane : window->Panes())
      if (pane->Encloses(this, false, true)) container = pane;
  if (!container->AddChild(this) && window) window->AddChild(this);
  if (onWindow) window->Panes().push_back(this);
}

SubPane::~SubPane() {
  BeginDestroying();
  PaneRef::ClearAll(this);
  if (RuntimeGetFocusView() == this) WindowClearKeyboardFocus();
  if (PaneGetCurrent() == this) {
    StopBeingCurrent();
    PaneForgetCurrent(this);
  }
  if (mLockCount > 0) Report(807, "mLockCount <= 0");
  // However the pane goes (the last Unlock, or deleted outright while still
  // in the tree), nothing keeps a pointer to it: its parent's children, its
  // window's pane list, focus pane and mouse-down pane. Children still
  // alive leave the window's tree with it.
  WindowPane* window = GetOwnerWindow(this);
  if (mParent) {
    std::vector<SubPane*>& siblings = mParent->mChildren;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  if (window) {
    auto inSubtree = [this](SubPane* pane) { return pane == this || HasDescendant(pane, true); };
    std::vector<SubPane*>& panes = window->Panes();
    panes.erase(std::remove_if(panes.begin(), panes.end(), inSubtree), panes.end());
    if (window->FocusPane() && inSubtree(window->FocusPane())) window->SetFocusPane(nullptr);
    if (window->MouseDownPane() && inSubtree(window->MouseDownPane()))
      window->SetMouseDownPane(nullptr);
  }
  for (SubPane* child : mChildren)
    if (child->mParent == this) child->mParent = nullptr;
  // The pane's GTK objects go in a fixed order: graphics context, tooltips,
  // widget. Destroying the tooltips and the widget takes them off the
  // screen and out of their containers; the pane's own references go last.
  ReleaseGC();
  if (mTooltips) gtk_object_destroy(GTK_OBJECT(mTooltips.Get()));
  mTooltips.Reset();
  if (mWidget) {
    PaneDisconnectSignals(mWidget.Get(), this);
    GTKDestroyPaneWidget(mWidget.Get());
  }
  mWidget.Reset();
}

WindowPane* SubPane::GetOwnerWindow(SubPane* pane) {
  if (!pane) return nullptr;
  SubPane* top = pane;
  while (SubPane* parent = top->GetParent()) top = parent;
  return top->IsWindow() ? static_cast<WindowPane*>(top) : nullptr;
}

void SubPane::SetWidget(GtkWidget* widget) {
  if (mWidget) PaneDisconnectSignals(mWidget.Get(), this);
  mWidget = GObjectRef<GtkWidget>::Sink(widget);
  if (widget) PaneConnectSignals(widget, this);
}

void SubPane::SetRunControl(RuntimeObject* control) {
  if (mRunControl) Report(886, "mRunControl == nil");
  mRunControl = control;
}

// Tree

SubPane* SubPane::GetParent() {
  SubPane* owner = GetOwner();
  if (!owner) {
    Report(2097, "owner", "No owner");
    return nullptr;
  }
  return owner->mParent;
}

bool SubPane::HasDescendant(SubPane* pane, bool deep) {
  for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it)
    if (*it == pane || (deep && (*it)->HasDescendant(pane, true))) return true;
  return false;
}

bool SubPane::Encloses(SubPane* pane, bool requireVisible, bool requireSamePanel) {
  const QN::Rect& mine = Bounds();
  const QN::Rect& other = pane->Bounds();
  if (mine.left >= mine.right || mine.top >= mine.bottom) return false;
  if (other.left < mine.left || other.top < mine.top || other.right > mine.right ||
      other.bottom > mine.bottom)
    return false;
  if (requireVisible && !mVisible) return false;
  return !requireSamePanel || mPanelIndex == pane->mPanelIndex;
}

bool SubPane::AddChild(SubPane* pane) {
  mChildren.push_back(pane);
  if (SubPane* owner = pane->GetOwner()) owner->mParent = this;
  return true;
}

void SubPane::RemoveChild(SubPane* pane) {
  auto it = std::find(mChildren.begin(), mChildren.end(), pane);
  if (it != mChildren.end()) mChildren.erase(it);
  // Out of the children, the pane no longer points here: this pane's end
  // would not reach it to say so.
  SubPane* owner = pane->GetOwner();
  if (owner && owner->mParent == this) owner->mParent = nullptr;
}

void SubPane::SetParent(SubPane* pane) {
  if (!pane) {
    // Going on would leave the pane in no tree at all.
    Report(3157, "newParent");
    return;
  }
  if (SubPane* parent = GetParent()) parent->RemoveChild(this);
  pane->AddChild(this);
}

void SubPane::FindContainer(bool requireVisible, bool requireSamePanel) {
  if (PaneDelegate* delegate = Delegate()) {
    if (SubPane* container = static_cast<SubPane*>(delegate->ContainerFor(this))) {
      if (container != GetParent()) SetParent(container);
      return;
    }
  }
  WindowPane* window = GetOwnerWindow(this);
  if (!window || !GetParent()) return;
  SubPane* candidate = window;
  for (SubPane* pane : window->Panes()) {
    if (pane == this) break;
    if (pane->Encloses(this, requireVisible, requireSamePanel)) candidate = pane;
  }
  SubPane* container = candidate->GetOwner();
  if (container && container != GetParent()) SetParent(container);
}

void SubPane::SetPanelIndex(int32_t index) {
  if (index != mPanelIndex) {
    mPanelIndex = index;
    FindContainer(false, true);
  }
  if (!IsTabPanel() && !IsPagePanel()) {
    std::vector<SubPane*> children = mChildren;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if ((*it)->GetParent() == this) (*it)->SetPanelIndex(index);
  }
  for (SubPane* up = GetParent(); up; up = up->GetParent()) {
    if (up->IsTabPanel() || up->IsPagePanel()) {
      // Shown when on the panel's current page, and the panel on a page
      // that is shown.
      SetPageShown(up->PageShown() && up->CurrentPage() == index);
      break;
    }
  }
}

void SubPane::ReleaseChildren() {
  std::vector<SubPane*> children = mChildren;
  SubPane* target = MouseTarget();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    SubPane* child = *it;
    if (child == target || child->mPartOfParent || !HasDescendant(child, false)) continue;
    child->FindContainer(false, true);
    if (child->GetParent() != this) continue;
    // Nothing nearer holds it than the closing pane itself.
    if (SubPane* up = GetParent())
      child->SetParent(up);
    else
      RemoveChild(child);
  }
}

// What is done for one child may close another: only panes still among the
// children are reached.
void SubPane::Broadcast(int32_t value) {
  for (SubPane* child : std::vector<SubPane*>(mChildren))
    if (HasDescendant(child, false)) child->Broadcast(value);
}

int32_t SubPane::ParentChainQuery(int32_t value) {
  SubPane* parent = GetParent();
  return parent ? parent->ParentChainQuery(value) : 0;
}

bool SubPane::ForEachLeaf(bool (*callback)(SubPane*, void*), void* data) {
  if (mChildren.empty()) return callback(this, data);
  for (SubPane* child : std::vector<SubPane*>(mChildren))
    if (HasDescendant(child, false) && !child->ForEachLeaf(callback, data)) return false;
  return true;
}

// Lifetime

bool SubPane::LockChain() {
  if (mClosing) return false;
  std::vector<SubPane*> chain;
  for (SubPane* pane = this; pane; pane = pane->GetParent()) {
    pane->Lock();
    chain.push_back(pane);
  }
  mHeldChains.push_back(std::move(chain));
  return true;
}

// The chain is the one locked, not the one the parents make now: a call
// may have moved the pane (a control given another parent), and an
// ancestor that was locked must be the one unlocked. The pane itself is
// unlocked first and may go then; the ancestors it held are still there.
bool SubPane::UnlockChain() {
  bool gone = mClosing;
  if (mHeldChains.empty()) {
    Report(__LINE__, "mHeldChains not empty");
    return gone;
  }
  std::vector<SubPane*> chain = std::move(mHeldChains.back());
  mHeldChains.pop_back();
  for (SubPane* pane : chain)
    if (pane->Unlock()) gone = true;
  return gone;
}

bool SubPane::Unlock() {
  if (--mLockCount >= 0) return false;
  std::vector<SubPane*> children = mChildren;
  for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->Close();
  // The destructor takes the pane out of its parent and its window.
  delete this;
  return true;
}

void SubPane::Close() {
  mClosing = true;
  PaneDeathNotify(this);
  ForgetViews();
  if (PaneGetCurrent() == this) PaneClearCurrent();
  WindowPane* window = GetOwnerWindow(this);
  if (window && window->FocusPane() == this) window->SetFocusPane(nullptr);
  if (window && window->MouseDownPane() == this) window->SetMouseDownPane(nullptr);
  if (PaneDelegate* delegate = Delegate()) delegate->Detach(this);
  Unlock();
}

bool SubPane::EventsHeld() {
  for (SubPane* pane = this; pane; pane = pane->GetParent())
    if (pane->CloseBegun()) return true;
  return false;
}

namespace {

void ForgetSubtree(SubPane* pane) {
  RuntimeForgetView(pane);
  for (SubPane* child : pane->Children()) ForgetSubtree(child);
}

}  // namespace

// Forgetting is no focus change: nothing is told. The GTK focus widget
// goes too, so that no key reaches a widget of the closing pane.
void SubPane::ForgetViews() {
  LoopView* focus = RuntimeGetFocusView();
  ForgetSubtree(this);
  if (!focus || RuntimeGetFocusView() == focus) return;
  WindowPane* window = GetOwnerWindow(this);
  if (window && window->TopLevel()) gtk_window_set_focus(GTK_WINDOW(window->TopLevel()), nullptr);
}

// Current pane and delegate reports

void SubPane::BecomeCurrent() {
  PaneDelegate* delegate = Delegate();
  if (delegate && delegate->PaneBecameCurrent()) return;
  if (SubPane* parent = GetParent()) parent->BecomeCurrent();
}

void SubPane::StopBeingCurrent() {
  PaneDelegate* delegate = Delegate();
  if (delegate && delegate->PaneStoppedBeingCurrent()) return;
  if (SubPane* parent = GetParent()) parent->StopBeingCurrent();
}

void SubPane::Activate() {
  if (!mClosing) mActive = true;
}

void SubPane::NotifyDelegate(int32_t what, int32_t value) {
  if (PaneDelegate* delegate = Delegate()) delegate->Notify(this, what, value);
}

bool SubPane::KeyDownToParent(int32_t character, int32_t modifiers, int32_t keyCode) {
  SubPane* parent = GetParent();
  return parent && parent->KeyDownToParent(character, modifiers, keyCode);
}

bool SubPane::KeyDownWide(int32_t character, int32_t modifiers, int32_t keyCode) {
  if (character > 127) return false;
  return KeyDown((uint8_t)character, modifiers, keyCode);
}

bool SubPane::EnableMenuItems() {
  SubPane* parent = GetParent();
  return parent && parent->EnableMenuItems();
}

bool SubPane::HandleMenuCommand(RuntimeObject* menuItem) {
  SubPane* parent = GetParent();
  return parent && parent->HandleMenuCommand(menuItem);
}

SubPane* SubPane::FindDefaultButton() {
  for (SubPane* child : mChildren)
    if (SubPane* button = child->FindDefaultButton()) return button;
  return nullptr;
}

SubPane* SubPane::FindCancelButton() {
  for (SubPane* child : mChildren)
    if (SubPane* button = child->FindCancelButton()) return button;
  return nullptr;
}

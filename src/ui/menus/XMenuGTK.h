// The menu element on GTK 2: a menu bar is a GtkMenuBar, a title or an
// item a GtkMenuItem (a GtkSeparatorMenuItem while its text is "-"), and
// the items below an element sit in its GtkMenu, attached as the item's
// submenu once it has children.
//
// Primaries and mirrors: the element behind a MenuItem object is a
// primary. Wherever it is shown (in a parent's menu, in a window's menu
// bar) a mirror made by Clone stands in its place, with widgets of its own,
// registered with the primary; every setter and every child added or
// removed on the primary is applied to each mirror too, so one MenuItem can
// show in any number of menus at once. A mirror belongs to the element
// whose menu shows it.
//
// One GtkAccelGroup serves the process; a shortcut table keeps (element,
// key, modifier mask) for every element with a command key, for the
// window's key handling (MenuHandleShortcut).
#pragma once
#include <stdint.h>

#include "support/memory/GObjectRef.h"
#include "support/platform/GtkForward.h"
#include "ui/menus/Menu.h"

class XMenuGTK;
// Called instead of dispatch when an element (or an element above it) is
// activated; pop-ups use it.
typedef RuntimeObject* (*MenuActivationCallback)(XMenuGTK* activated);

// GDK modifier bits of the shortcut grammar.
enum { kMenuMaskShift = 1, kMenuMaskControl = 4, kMenuMaskMod1 = 8 };

// The modifier mask of a command key: 0 for an empty key, else Control,
// plus Shift for "shift" or "shft", plus Mod1 for "option" or "alt"
// (case-blind).
uint32_t MenuShortcutMask(const string& commandKey);
// The key of a command key: its last character (a Unicode code point,
// whatever the text's encoding), 0 for none.
uint32_t MenuShortcutKey(const string& commandKey);

class XMenuGTK : public Menu {
 public:
  explicit XMenuGTK(bool isMenuBar);
  ~XMenuGTK() override;

  void Enable() override;
  void Disable() override;
  void SetText(const string& value) override;
  void SetIndex(int32_t value) override;
  void SetTag(RuntimeObject* value) override;
  void SetChecked(uint8_t value) override;
  void SetVisible(uint8_t value) override;
  void SetCommandKey(const string& value) override;
  void SetBold(uint8_t value) override;
  void SetItalic(uint8_t value) override;
  void SetUnderline(uint8_t value) override;
  void Append(RuntimeObject* item) override;
  void Insert(RuntimeObject* item, int32_t at) override;
  void Remove(RuntimeObject* item) override;
  void RemoveAt(int32_t at) override;

  // A new mirror of this element's primary, with its attributes and
  // children.
  virtual XMenuGTK* Clone();
  void CopyChildrenTo(XMenuGTK* target);
  XMenuGTK* Primary();
  WindowPane* AttachedWindow() const { return mWindow; }
  XMenuGTK* Parent() const { return mParent; }
  XMenuGTK* Top();
  bool IsSeparator() const { return mIsSeparator; }
  bool HasSubmenu() const { return mHasSubmenu; }
  bool IsMenuBar() const { return mIsMenuBar; }
  bool IsMenuBarTitle() const { return mParent && mParent->mIsMenuBar; }
  // The MenuItem object among this element's children (depth-first) whose
  // primary is the element's primary; locked, or nil.
  RuntimeObject* FindItemObject(XMenuGTK* element);
  void RemoveWidgetAt(int32_t at);
  void DetachFromMirrors();
  void SetActivationCallback(MenuActivationCallback callback) { mCallback = callback; }
  MenuActivationCallback ActivationCallback() const { return mCallback; }
  // Serves the window's accelerators: the shared group joins its GtkWindow.
  void AttachToWindow(WindowPane* window);

  GtkWidget* MenuBarWidget() const { return mMenuBar.Get(); }
  GtkWidget* SubmenuWidget() const { return mSubmenu.Get(); }
  GtkWidget* ItemWidget() const { return mItem.Get(); }
  int32_t ChildMirrorCount() const { return (int32_t)mChildren.Count(); }
  XMenuGTK* ChildMirror(int32_t at) const { return mChildren[(uint32_t)at]; }

  // The activation of the item widget ("activate").
  void Activated();
  // The check mark of a checked item ("expose-event").
  bool PaintCheck(void* event);

 private:
  void NewItemWidget(bool separator);
  void Rebuild();
  void ApplyFont();
  void AddChildWidget(XMenuGTK* child, int32_t at);
  template <typename F>
  void ForMirrors(F f) {
    for (uint32_t i = 0; i < mMirrors.Count(); ++i) f(mMirrors[i]);
  }

  MenuActivationCallback mCallback = nullptr;
  WindowPane* mWindow = nullptr;
  XMenuGTK* mParent = nullptr;
  bool mHasSubmenu = false;
  bool mIsSeparator = false;
  XMenuGTK* mPrimary;
  SimpleVector<XMenuGTK*> mMirrors;
  SimpleVector<XMenuGTK*> mChildren;
  bool mIsMenuBar;
  GObjectRef<GtkWidget> mMenuBar;
  GObjectRef<GtkWidget> mSubmenu;
  GObjectRef<GtkWidget> mItem;
  // The accelerator the item widget carries (mask 0: none).
  uint32_t mAccelKeyval = 0;
  uint32_t mAccelMask = 0;
};

// The process's accelerator group (made on first use).
GtkAccelGroup* MenuAccelGroup();

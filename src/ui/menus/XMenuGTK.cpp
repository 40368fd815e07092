// The menu element on GTK: widgets, mirrors, labels, check marks and
// activation.
#include "ui/menus/XMenuGTK.h"

#include <gtk/gtk.h>

#include "objects/core/ObjectRef.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "support/platform/GLibOwners.h"
#include "ui/gtk/GTKLabels.h"
#include "ui/menus/MenuBarOpening.h"
#include "ui/menus/MenuItem.h"
#include "ui/menus/MenuShortcuts.h"
#include "ui/subpane/WindowList.h"
#include "ui/subpane/WindowPane.h"

namespace {

void OnActivate(GtkMenuItem*, gpointer data) { static_cast<XMenuGTK*>(data)->Activated(); }

// TRUE ends the signal, so GTK does not draw the item a second time; FALSE leaves the drawing to
// GTK.
gboolean OnExpose(GtkWidget*, GdkEventExpose* event, gpointer data) {
  return static_cast<XMenuGTK*>(data)->PaintCheck(event);
}

// Whether target's primary stands in the tree below (or at) element.
bool TreeHolds(XMenuGTK* element, XMenuGTK* target) {
  // Primaries are compared, so a mirror counts as the menu it stands for.
  if (element->Primary() == target->Primary()) return true;
  for (int32_t i = 0; i < element->Count(); ++i) {
    XMenuGTK* child = XMenuOf(element->ChildObject(i), "child->mImp");
    if (child && TreeHolds(child->Primary(), target)) return true;
  }
  return false;
}

template <typename T>
void RemoveValue(SimpleVector<T>& vector, T value) {
  // Runs backwards so that a removal shifts only entries already visited; duplicates go too.
  for (int32_t i = (int32_t)vector.Count() - 1; i >= 0; --i)
    if (vector[(uint32_t)i] == value) vector.RemoveAt((uint32_t)i);
}

}  // namespace

GtkAccelGroup* MenuAccelGroup() {
  static GtkAccelGroup* group = gtk_accel_group_new();  // lives for the process
  return group;
}

// A new element is its own primary until Clone points it elsewhere. The submenu is made at once
// but stays unattached until a first child comes.
XMenuGTK::XMenuGTK(bool isMenuBar) : mPrimary(this), mIsMenuBar(isMenuBar) {
  MenuAccelGroup();
  if (isMenuBar) mMenuBar = GObjectRef<GtkWidget>::Sink(gtk_menu_bar_new());
  mSubmenu = GObjectRef<GtkWidget>::Sink(gtk_menu_new());
  gtk_menu_set_accel_group(GTK_MENU(mSubmenu.Get()), MenuAccelGroup());
  NewItemWidget(false);
  MenuWatchOpening(this);
}

XMenuGTK::~XMenuGTK() {
  // Taken out of the table first, so that a key scan cannot meet a deleted element.
  MenuShortcutForget(this);
  DetachFromMirrors();
  // Mirrors that outlive their primary stand for themselves from now on.
  for (uint32_t i = 0; i < mMirrors.Count(); ++i) mMirrors[i]->mPrimary = mMirrors[i];
  mMirrors.Clear();
  // The children are mirrors owned by this element, not the primaries behind the MenuItem objects,
  // so deleting them leaves those objects' elements alone.
  for (uint32_t i = 0; i < mChildren.Count(); ++i) delete mChildren[i];
  mChildren.Clear();
  if (mItem) gtk_widget_destroy(mItem.Get());
  if (mSubmenu) gtk_widget_destroy(mSubmenu.Get());
  if (mMenuBar) gtk_widget_destroy(mMenuBar.Get());
}

// A new item widget (a separator or a labelled item) in the place of the
// old one, in the same shell at the same position.
void XMenuGTK::NewItemWidget(bool separator) {
  GtkWidget* shell = nullptr;
  gint position = -1;
  if (GtkWidget* old = mItem.Get()) {
    shell = gtk_widget_get_parent(old);
    if (shell) {
      GListPtr items(gtk_container_get_children(GTK_CONTAINER(shell)));
      // The index is read before the old widget is destroyed, because destruction takes it out of
      // the shell: the third item gives 2, and the new widget goes in at 2.
      position = g_list_index(items.get(), old);
    }
    // GTK destroys an attached submenu along with its item. Detaching it first keeps mSubmenu and
    // the child widgets in it for the new item.
    if (GTK_IS_MENU_ITEM(old) && gtk_menu_item_get_submenu(GTK_MENU_ITEM(old)))
      gtk_menu_item_remove_submenu(GTK_MENU_ITEM(old));
    MenuShortcutForget(this);
    gtk_widget_destroy(old);
  }
  GtkWidget* item = separator ? gtk_separator_menu_item_new() : gtk_menu_item_new_with_label("");
  mItem = GObjectRef<GtkWidget>::Sink(item);
  // The accelerator went with the old widget; zeroes keep Rebuild from removing it from the new
  // one.
  mAccelMask = mAccelKeyval = 0;
  g_signal_connect(item, "activate", G_CALLBACK(OnActivate), this);
  g_signal_connect(item, "expose-event", G_CALLBACK(OnExpose), this);
  // A separator gets no submenu, but mHasSubmenu stays set, so the menu is attached again when the
  // element turns back into a labelled item.
  if (!separator && mHasSubmenu) gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), mSubmenu.Get());
  if (!separator && !enabled && !IsMenuBarTitle()) gtk_widget_set_sensitive(item, FALSE);
  // There is no shell on the call from the constructor; AddChildWidget places the widget later.
  if (shell) {
    gtk_menu_shell_insert(GTK_MENU_SHELL(shell), item, position);
    if (visible) gtk_widget_show(item);
  }
}

// Brings the widget in line with text, check mark, command key and font. The widget itself is
// replaced only when the element changes between separator and label, so repeated calls keep it.
void XMenuGTK::Rebuild() {
  if (text.CompareWithCase("-") == 0) {
    if (!mIsSeparator) NewItemWidget(true);
    mIsSeparator = true;
    MenuShortcutForget(this);
    return;
  }
  // Four leading spaces make room for the mark that PaintCheck draws: a checked "Bold" reads "
  // Bold".
  string label = checked ? string("    ") + text : text;
  if (mIsSeparator) {
    NewItemWidget(false);
    mIsSeparator = false;
  }
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(mItem.Get()));
  if (child && GTK_IS_LABEL(child))
    gtk_label_set_text_with_mnemonic(GTK_LABEL(child), GTKMnemonicText(label).CString());
  // The old record goes before a new one is added, so an element never has two. The new record
  // lands at the end of the table, which moves the element behind the others in the scan order.
  MenuShortcutForget(this);
  // The accelerator the widget carries goes before the new one comes.
  if (mAccelMask)
    gtk_widget_remove_accelerator(mItem.Get(), MenuAccelGroup(), mAccelKeyval,
                                  (GdkModifierType)mAccelMask);
  mAccelMask = mAccelKeyval = 0;
  // For "Shift+S" the mask is 4 + 1 = 5 and the key is 83 ("S"); the widget's accelerator uses the
  // lower-case value 115 ("s"), while the table keeps 83. An empty command key gives mask 0 and
  // adds neither.
  if (uint32_t mask = MenuShortcutMask(commandKey)) {
    uint32_t key = MenuShortcutKey(commandKey);
    mAccelKeyval = MenuShortcutKeyval(key);
    mAccelMask = mask;
    gtk_widget_add_accelerator(mItem.Get(), "activate", MenuAccelGroup(), mAccelKeyval,
                               (GdkModifierType)mask, GTK_ACCEL_VISIBLE);
    MenuShortcutRemember(this, key, mask);
  }
  // A label made anew starts in the plain font, so the styles are applied again.
  ApplyFont();
}

void XMenuGTK::ApplyFont() {
  if (mIsSeparator) return;
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(mItem.Get()));
  if (!label || !GTK_IS_LABEL(label)) return;
  // A null font drops the override, and the label returns to the font of its theme.
  if (!bold && !italic && !underline) {
    gtk_widget_modify_font(label, nullptr);
    return;
  }
  // Starts from the label's current font to keep family and size. That font may hold an earlier
  // override, so weight and slant are both set outright: turning bold off while italic stays on
  // must bring the weight back to normal.
  PangoFontDescriptionPtr font(pango_font_description_copy(label->style->font_desc));
  pango_font_description_set_weight(font.get(), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(font.get(), italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  gtk_widget_modify_font(label, font.get());
  if (underline) GTKUnderlineLabel(label);
}

void XMenuGTK::Enable() {
  enabled = 1;
  if (!mIsSeparator) {
    // Enabling climbs to the top, as an item is out of reach under a disabled title. Each mirror
    // climbs its own parents, so enabling a primary enables the titles above it wherever it shows.
    // Disable does not climb.
    if (mParent) mParent->Enable();
    gtk_widget_set_sensitive(mItem.Get(), TRUE);
  }
  ForMirrors([](XMenuGTK* m) { m->Enable(); });
}

void XMenuGTK::Disable() {
  enabled = 0;
  // A menu bar title keeps its normal look when disabled; only the flag changes. A separator also
  // keeps just the flag, which NewItemWidget reads when the element becomes a label.
  if (!IsMenuBarTitle() && !mIsSeparator) gtk_widget_set_sensitive(mItem.Get(), FALSE);
  ForMirrors([](XMenuGTK* m) { m->Disable(); });
}

// The setters share one pattern: store the value, update this element's widget, then call the same
// setter on the mirrors. Clone registers with the root primary, so the calls do not go round in
// circles.
void XMenuGTK::SetText(const string& value) {
  text = value;
  Rebuild();
  ForMirrors([&](XMenuGTK* m) { m->SetText(value); });
}

void XMenuGTK::SetIndex(int32_t value) {
  index = value;
  ForMirrors([&](XMenuGTK* m) { m->SetIndex(value); });
}

void XMenuGTK::SetTag(RuntimeObject* value) {
  Menu::SetTag(value);
  ForMirrors([&](XMenuGTK* m) { m->SetTag(value); });
}

void XMenuGTK::SetChecked(uint8_t value) {
  checked = value;
  if (!mIsSeparator) {
    // The label's indent depends on the check mark, and the mark itself is painted only on expose,
    // hence both the rebuild and the redraw.
    Rebuild();
    gtk_widget_queue_draw(mItem.Get());
  }
  ForMirrors([&](XMenuGTK* m) { m->SetChecked(value); });
}

void XMenuGTK::SetVisible(uint8_t value) {
  // Kept as well as applied, because NewItemWidget and AddChildWidget show a widget according to
  // this flag.
  visible = value;
  if (value)
    gtk_widget_show(mItem.Get());
  else
    gtk_widget_hide(mItem.Get());
  ForMirrors([&](XMenuGTK* m) { m->SetVisible(value); });
}

void XMenuGTK::SetCommandKey(const string& value) {
  commandKey = value;
  Rebuild();
  ForMirrors([&](XMenuGTK* m) { m->SetCommandKey(value); });
}

void XMenuGTK::SetBold(uint8_t value) {
  bold = value;
  ApplyFont();
  ForMirrors([&](XMenuGTK* m) { m->SetBold(value); });
}

void XMenuGTK::SetItalic(uint8_t value) {
  italic = value;
  ApplyFont();
  ForMirrors([&](XMenuGTK* m) { m->SetItalic(value); });
}

void XMenuGTK::SetUnderline(uint8_t value) {
  underline = value;
  ApplyFont();
  ForMirrors([&](XMenuGTK* m) { m->SetUnderline(value); });
}

void XMenuGTK::AddChildWidget(XMenuGTK* child, int32_t at) {
  if (!mIsMenuBar) {
    // Only the first child attaches the submenu. Under a separator just the flag is set, and
    // NewItemWidget attaches the menu later.
    if (!mHasSubmenu && !mIsSeparator)
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(mItem.Get()), mSubmenu.Get());
    mHasSubmenu = true;
    if (!commandKey.IsEmpty()) {
      // A title carries no shortcut.
      commandKey = string();
      // Takes the accelerator off the widget and the record out of the table.
      Rebuild();
    }
  }
  GtkWidget* shell = mIsMenuBar ? mMenuBar.Get() : mSubmenu.Get();
  if (child->visible) gtk_widget_show(child->mItem.Get());
  // Clone disables a mirror before it has a parent, so a disabled title arrives insensitive; this
  // restores the look that Disable leaves to titles. mIsMenuBar is asked directly because the
  // child's mParent is not set yet.
  if (mIsMenuBar) gtk_widget_set_sensitive(child->mItem.Get(), TRUE);
  if (at < 0)
    gtk_menu_shell_append(GTK_MENU_SHELL(shell), child->mItem.Get());
  else
    gtk_menu_shell_insert(GTK_MENU_SHELL(shell), child->mItem.Get(), at);
  child->mParent = this;
}

void XMenuGTK::Append(RuntimeObject* item) { Insert(item, Count()); }

void XMenuGTK::Insert(RuntimeObject* item, int32_t at) {
  XMenuGTK* child = XMenuOf(item, "item->mImp");
  if (!child) return;
  // A menu shown inside itself would mirror itself without end.
  if (TreeHolds(child->Primary(), this)) {
    MenuReport(__LINE__, "item is not an ancestor of the menu");
    return;
  }
  // Positions are clamped, not refused: with 3 items, -1 becomes 0 and 9 becomes 3.
  if (at < 0) at = 0;
  if (at > Count()) at = Count();
  Menu::Insert(item, at);
  // A GTK widget has a single parent, so the menu receives a fresh mirror and the item's own
  // element stays free to be shown elsewhere. Object list and mChildren run in parallel: the same
  // index means the same item in both.
  XMenuGTK* mirror = child->Primary()->Clone();
  mChildren.InsertAt((uint32_t)at, mirror);
  AddChildWidget(mirror, at);
  // Each mirror makes its own clone of the item, at the position already clamped.
  ForMirrors([&](XMenuGTK* m) { m->Insert(item, at); });
}

void XMenuGTK::Remove(RuntimeObject* item) {
  // Goes from last to first, so removing one occurrence does not shift those still to be checked.
  for (int32_t i = Count() - 1; i >= 0; --i)
    if (ChildObject(i) == item) RemoveAt(i);
}

// Starts at the primary even when called on a mirror, so the item leaves every menu showing this
// element.
void XMenuGTK::RemoveAt(int32_t at) { Primary()->RemoveWidgetAt(at); }

void XMenuGTK::RemoveWidgetAt(int32_t at) {
  if (at < 0 || at >= Count()) {
    RuntimeRaiseOutOfBoundsException();
    return;
  }
  ForMirrors([&](XMenuGTK* m) { m->RemoveWidgetAt(at); });
  if (at < (int32_t)mChildren.Count()) {
    XMenuGTK* mirror = mChildren[(uint32_t)at];
    mChildren.RemoveAt((uint32_t)at);
    delete mirror;  // its widget leaves the shell with it
  }
  // The object leaves the list last, when the mirrors standing for it here are gone.
  Menu::RemoveAt(at);
}

XMenuGTK* XMenuGTK::Clone() {
  XMenuGTK* clone = new XMenuGTK(mIsMenuBar);
  XMenuGTK* primary = Primary();
  clone->name = name;
  clone->index = index;
  clone->autoEnable = autoEnable;
  clone->bold = bold;
  clone->italic = italic;
  clone->underline = underline;
  clone->checked = checked;
  // Flags and command key are copied before SetText, because its Rebuild reads them all to make
  // label, accelerator and font.
  clone->commandKey = commandKey;
  clone->SetText(text);
  clone->SetVisible(visible);
  clone->SetTag(tag);
  if (!enabled) clone->Disable();
  // Set before the children are copied: Insert's ancestor check compares primaries, and the clone
  // must answer as its primary there.
  clone->mPrimary = primary;
  // Appending clones each child in turn, so the whole subtree gets widgets of its own.
  primary->CopyChildrenTo(clone);
  // From here on, changes to the primary reach the clone.
  primary->mMirrors.Append(clone);
  return clone;
}

void XMenuGTK::CopyChildrenTo(XMenuGTK* target) {
  XMenuGTK* primary = Primary();
  for (int32_t i = 0; i < primary->Count(); ++i) target->Append(primary->ChildObject(i));
}

XMenuGTK* XMenuGTK::Primary() {
  XMenuGTK* element = this;
  while (element->mPrimary != element) element = element->mPrimary;
  return element;
}

XMenuGTK* XMenuGTK::Top() {
  XMenuGTK* element = this;
  while (element->mParent) element = element->mParent;
  return element;
}

RuntimeObject* XMenuGTK::FindItemObject(XMenuGTK* element) {
  // The element sought is usually a mirror, while the search walks MenuItem objects, whose
  // elements are primaries; the shared primary links the two.
  XMenuGTK* wanted = element->Primary();
  for (int32_t i = 0; i < Count(); ++i) {
    RuntimeObject* child = ChildObject(i);
    XMenuGTK* imp = XMenuOf(child, "child->mImp");
    if (!imp) continue;
    if (imp->Primary() == wanted) {
      RuntimeLockObject(child);
      return child;
    }
    // The inner call has already locked its find, so it is passed up without a second lock.
    if (RuntimeObject* found = imp->FindItemObject(element)) return found;
  }
  return nullptr;
}

// Unregisters this element and every mirror below it, so that no primary keeps a pointer to an
// element about to be deleted.
void XMenuGTK::DetachFromMirrors() {
  XMenuGTK* primary = Primary();
  if (primary != this) RemoveValue(primary->mMirrors, this);
  for (uint32_t i = 0; i < mChildren.Count(); ++i) mChildren[i]->DetachFromMirrors();
}

void XMenuGTK::AttachToWindow(WindowPane* window) {
  mWindow = window;
  if (window && window->TopLevel())
    gtk_window_add_accel_group(GTK_WINDOW(window->TopLevel()), MenuAccelGroup());
}

void XMenuGTK::Activated() {
  // GTK also activates a title when its submenu opens; that is no choice of an item.
  if (mHasSubmenu || !enabled) return;
  // Shortcuts are the window's key handling's to serve: an accelerator of
  // the shared group that GTK activates on an item not on the screen (one
  // of another window's menu bar, a disabled one) is left alone.
  bool fromKey = false;
  if (GdkEventPtr event{gtk_get_current_event()}) fromKey = event->type == GDK_KEY_PRESS;
  if (fromKey && !GTK_WIDGET_MAPPED(mItem.Get())) return;
  // The nearest callback wins, starting with the element itself, and replaces the dispatch. Its
  // result is locked for the caller, so it is unlocked here.
  for (XMenuGTK* e = this; e; e = e->mParent)
    if (e->mCallback) {
      RuntimeObject* result = e->mCallback(this);
      if (result) RuntimeUnlockObject(result);
      return;
    }
  // Adopt takes over the lock from FindItemObject and releases it at the end of the scope.
  ObjectRef item = ObjectRef::Adopt(Top()->FindItemObject(this));
  if (item) MenuDispatchItem(item.Get(), WindowListFront());
}

bool XMenuGTK::PaintCheck(void* data) {
  GdkEventExpose* event = static_cast<GdkEventExpose*>(data);
  GtkWidget* widget = mItem.Get();
  if (!checked || mIsSeparator || mHasSubmenu || !widget) return false;
  // GTK's class handler draws the item first and the mark goes on top; returning true afterwards
  // keeps that handler from running again and covering it.
  GTK_WIDGET_GET_CLASS(widget)->expose_event(widget, event);
  gtk_paint_check(widget->style, widget->window, GTK_STATE_NORMAL, GTK_SHADOW_IN, &event->area,
                  widget, "check", event->area.x, event->area.y, 20, event->area.height);
  return true;
}

// The list box pane: construction and closing, the events, the engine's
// operations that the pane gives a meaning, focus, keys, the Edit menu,
// size and scrolling, and data binding.
#include "listbox/pane/RuntimeListbox.h"

#include <stdio.h>

#include "builtins/text/EndOfLine.h"
#include "controls/reports/PaneReports.h"
#include "ui/controlbase/Control.h"
#include "graphics/port/Graphics.h"
#include "listbox/core/CommonListboxHeader.h"
#include "listbox/pane/ListboxEditRouter.h"
#include "objects/core/ObjectRef.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "runtime/binding/BindingInterfaces.h"
#include "runtime/binding/InterfaceCall.h"
#include "runtime/binding/ReceiverList.h"
#include "runtime/glue/RuntimeGlue.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/clipboard/Clipboard.h"
#include "ui/menus/MenuItem.h"

namespace {

enum : int32_t { kKeyLeft = 28, kKeyRight = 29 };

// The minimum row height of a hierarchical list: room for the triangle.
constexpr int32_t kHierarchicalRowHeight = 18;

void EnableItem(const char* name) {
  string itemName(name);
  RuntimeObject* item = RuntimeMenuReference(itemName.Storage());
  if (!item) return;
  RuntimeEnableMenu(item);
  RuntimeUnlockObject(item);
}

}  // namespace

void ListboxRaiseOutOfBounds() { RuntimeRaiseOutOfBoundsException(); }

RuntimeListbox::RuntimeListbox(ListboxOwner* owner, SubPane* parent, int32_t panelIndex,
                               const QN::Rect& bounds, bool multipleSelection, bool widget)
    : NuListbox(this, this, parent, panelIndex, bounds, true, multipleSelection), mOwner(owner) {
  DynamicArrayInit(&mRows);
  SetColumnCount(1);
  StoreSortedColumn(-1);
  for (int32_t c = 0; c < kListboxMaxColumns; ++c) {
    char digits[4];
    snprintf(digits, sizeof digits, "%d", (int)c);
    StoreHeading(c, string(digits));
  }
  if (mOwner) {
    mOwnerObject = mOwner->Object();
    if (mOwnerObject) RuntimeLockObject(mOwnerObject);
    mHGridLines = mOwner->GridLinesHorizontal();
    mVGridLines = mOwner->GridLinesVertical();
    for (int32_t e = 0; e < kListboxEventCount; ++e)
      mHandlers[e] = mOwner->EventHandler((ListboxEvent)e);
  }
  if (widget) {
    MakeWidget();
    MakeEditor();
  }
}

RuntimeListbox::~RuntimeListbox() {
  UnbindDataSource();
  for (int32_t i = 0; i < DynamicArrayCount(&mRows); ++i) {
    RowEntry* entry = reinterpret_cast<RowEntry*>(DynamicArrayElementAt(&mRows, i));
    if (!ListboxRowCondemned(entry)) delete entry;
  }
  DynamicArrayDispose(&mRows);
  ReleaseSelectionReceivers();
  delete mDraggedRows;
  // The editor went with the list's children; its object stays while the
  // application holds it, without a pane.
  if (mEditField) {
    ControlFieldsOf(mEditField)->pane = nullptr;
    RuntimeUnlockObject(mEditField);
  }
  delete mEditRouter;
  if (mOwnerObject) RuntimeUnlockObject(mOwnerObject);
}

bool RuntimeListbox::Bound() const { return mOwner && mOwner->BoundData(); }

void RuntimeListbox::SetHierarchical(bool on) {
  if (mHierarchical == on) return;
  mHierarchical = on;
  mDefaultRowHeightKnown = false;
  InvalidateCells(-1, -1);
}

void RuntimeListbox::Close() {
  if (mOwner) {
    if (ReceiverNode** head = mOwner->GotFocusReceivers()) ReceiverListClear(head);
    if (ReceiverNode** head = mOwner->LostFocusReceivers()) ReceiverListClear(head);
  }
  ReleaseSelectionReceivers();
  CloseEditor();
  if (mOwner) mOwner->ReleaseBoundData();
  NuListbox::Close();
}

// Events. Each handler, receiver and bound part is called through
// CallApplication: a list that one of them closed is not touched again
// (the functions that go on after such a call hold the list and stop when
// it is Closing(); those of the user's click, keys and menu commands stop
// once its events are held, EventsHeld: a handler that began the close of
// the list's window ends them too).

bool RuntimeListbox::FireExpandRow(int32_t row) {
  auto handler = reinterpret_cast<ListboxRowHandler>(Handler(kListboxExpandRow));
  if (!handler) return false;
  int32_t saved = mExpandingRow;
  mExpandNesting++;
  mExpandingRow = row;
  if (!CallApplication([&] { handler(mOwnerObject, row); })) return false;
  mExpandNesting--;
  mExpandingRow = saved;
  return false;
}

void RuntimeListbox::FireCollapseRow(int32_t row) {
  if (auto handler = reinterpret_cast<ListboxRowHandler>(Handler(kListboxCollapseRow)))
    CallApplication([&] { handler(mOwnerObject, row); });
}

bool RuntimeListbox::FireDragRow(RuntimeObject* drag, int32_t row) {
  auto handler = reinterpret_cast<ListboxDragRowHandler>(Handler(kListboxDragRow));
  bool drags = false;
  if (handler) CallApplication([&] { drags = handler(mOwnerObject, drag, row); });
  return drags;
}

bool RuntimeListbox::FireDragReorderRows(int32_t newPosition, int32_t parentRow) {
  void* handler = Handler(kListboxDragReorderRows);
  if (!handler) return false;
  bool old = mOwner && mOwner->IsOldListbox();
  bool taken = false;
  // A list closed by the handler moves no rows: the drop counts as taken.
  if (!CallApplication([&] {
        taken = old ? reinterpret_cast<ListboxOldReorderHandler>(handler)(mOwnerObject,
                                                                          newPosition)
                    : reinterpret_cast<ListboxReorderHandler>(handler)(mOwnerObject,
                                                                       newPosition, parentRow);
      }))
    return true;
  return taken;
}

void RuntimeListbox::FireDoubleClick() {
  if (auto handler = reinterpret_cast<ListboxVoidHandler>(Handler(kListboxDoubleClick)))
    CallApplication([&] { handler(mOwnerObject); });
}

void RuntimeListbox::NotifySelectionChanging() {
  std::vector<RuntimeObject*> receivers = mSelectionReceivers;
  for (RuntimeObject* r : receivers) {
    ObjectRef held(r);
    if (auto op = InterfaceOperation<void(RuntimeObject*)>(
            r, ListSelectionNotificationReceiverInterfaceDefinition(), "selectionChanging"))
      if (!CallApplication([&] { op(r); })) return;
  }
}

void RuntimeListbox::NotifySelectionChanged() {
  if (mOwner) {
    if (mOwner->InChange()) return;
    // The object (and with it its owner record) outlives a list that
    // Change closes, so that the flag is put back.
    ListboxOwner* owner = mOwner;
    ObjectRef object(mOwnerObject);
    owner->SetInChange(true);
    bool alive = true;
    if (auto handler = reinterpret_cast<ListboxVoidHandler>(Handler(kListboxChange)))
      alive = CallApplication([&] { handler(object.Get()); });
    owner->SetInChange(false);
    if (!alive) return;
  }
  std::vector<RuntimeObject*> receivers = mSelectionReceivers;
  for (RuntimeObject* r : receivers) {
    ObjectRef held(r);
    if (auto op = InterfaceOperation<void(RuntimeObject*)>(
            r, ListSelectionNotificationReceiverInterfaceDefinition(), "selectionChanged"))
      if (!CallApplication([&] { op(r); })) return;
  }
}

void RuntimeListbox::AddSelectionReceiver(RuntimeObject* receiver) {
  if (!receiver) return;
  RuntimeLockObject(receiver);
  mSelectionReceivers.push_back(receiver);
}

// A receiver that goes takes itself off the list (RemoveSelectionReceiver):
// the list is emptied before any of them is let go.
void RuntimeListbox::ReleaseSelectionReceivers() {
  std::vector<RuntimeObject*> receivers;
  receivers.swap(mSelectionReceivers);
  for (RuntimeObject* receiver : receivers) RuntimeUnlockObject(receiver);
}

void RuntimeListbox::RemoveSelectionReceiver(RuntimeObject* receiver) {
  for (auto it = mSelectionReceivers.begin(); it != mSelectionReceivers.end(); ++it)
    if (*it == receiver) {
      mSelectionReceivers.erase(it);
      RuntimeUnlockObject(receiver);
      return;
    }
}

// A handler that began the close of the list's window ends the press: the
// sort, which reports, is no more the application's to hear (unless the
// application pressed the heading itself, PaneReports).
void RuntimeListbox::HeaderPressed(int32_t column) {
  auto handler = reinterpret_cast<ListboxBoolRowHandler>(Handler(kListboxHeaderPressed));
  bool taken = false;
  if (handler && !CallApplication([&] { taken = handler(mOwnerObject, column); })) return;
  if (!taken && PaneReports(this)) SortByColumn(column);
}

// The engine's operations

void RuntimeListbox::InvalidateCells(int32_t row, int32_t column) {
  if (!Shown() || Closing()) return;
  QN::Rect area = GetContentRect();
  if (row >= 0) {
    QN::Rect rows, visible;
    if (!NuListboxRowsRect(this, row, 1, &rows, &visible)) return;
    area = visible;
  }
  if (column >= 0 && column < kListboxMaxColumns) {
    const CommonListboxColumn& c = Column(column);
    if (c.left > area.left) area.left = (int16_t)c.left;
    if (c.right < area.right) area.right = (int16_t)c.right;
    if (area.right <= area.left) return;
  }
  if (row < 0 && column < 0) SetContentInvalidated(true);
  PaneInvalidateRect(this, area);
}

void RuntimeListbox::RowsChanged(int32_t row) {
  if (!Shown() || Closing()) return;
  QN::Rect area = GetContentRect();
  QN::Rect rows, visible;
  if (row > NuListboxTopRow(this) && NuListboxRowsRect(this, row, 1, &rows, &visible))
    area.top = visible.top;
  PaneInvalidateRect(this, area);
}

void RuntimeListbox::ColumnWidthChanged(int32_t) {
  if (Shown()) InvalidateCells(-1, -1);
}

int32_t RuntimeListbox::RowHeight(int32_t row) {
  if (ConstantRowHeight() || row < 0) {
    int32_t wanted = mOwner ? mOwner->DefaultRowHeight() : -1;
    // 0 or less is the measured height: no row is ever 0 pixels high.
    if (wanted > 0) return wanted;
    if (!mDefaultRowHeightKnown) {
      int32_t h = MeasuredRowHeight();
      if (mHierarchical && h < kHierarchicalRowHeight) h = kHierarchicalRowHeight;
      mDefaultRowHeight = h;
      mDefaultRowHeightKnown = true;
    }
    return mDefaultRowHeight;
  }
  int32_t weight = 0;
  for (int32_t c = 0; c < ColumnCount(); ++c) {
    int32_t w = CellBorderWeight(kBorderBottom, row, c);
    if (w > weight) weight = w;
  }
  return 20 + weight;
}

void RuntimeListbox::InvalidateRowHeight() {
  mDefaultRowHeightKnown = false;
  NuListbox::InvalidateRowHeight();
}

void RuntimeListbox::HScrollChanged(int32_t x) {
  SetHScrollOffset(x);
  CommonListboxUpdateColumnWidths(this);
  if (HasHeading()) CommonListboxBuildHeader(this);
  InvalidateCells(-1, -1);
}

void RuntimeListbox::SetScrollPositionX(int32_t x) {
  if (Scroller* bar = HScrollBar())
    bar->SetValue(x);
  else
    HScrollChanged(x);
}

void RuntimeListbox::RemoveRows(int32_t first, int32_t count) {
  ListboxHold hold(this);
  if (mEditRow >= first && mEditRow < first + count)
    CancelEdit();
  else if (mEditRow >= 0)
    CommitEdit();
  // The rows go even from a list a handler closed: its row records go
  // with it, and the callers count on the rows being gone.
  NuListbox::RemoveRows(first, count);
}

void RuntimeListbox::DrawFocus(Graphics*) {
  // The ring is drawn with the list; a change of focus redraws the border.
  if (Shown()) InvalidateBounds();
}

void RuntimeListbox::ScrollBy(NuListbox*, int32_t) {
  // An open editor follows its cell when the rows move.
  InvalidateEditCell();
}

// Focus, keys and the Edit menu

void RuntimeListbox::RedrawSelection() {
  int32_t selected = NuListboxSelectedCount(this);
  if (MultipleSelection() && selected != 1)
    InvalidateCells(-1, -1);
  else if (selected > 0)
    InvalidateRow(NuListboxFirstSelectedRow(this));
}

void RuntimeListbox::FocusGained() {
  ListboxHold hold(this);
  if (EventsHeld()) return;
  RedrawSelection();
  ClearWidgetFocus();
  NuListbox::FocusGained();
  if (auto handler = reinterpret_cast<ListboxVoidHandler>(Handler(kListboxGotFocus)))
    if (!CallApplication([&] { handler(mOwnerObject); })) return;
  if (mOwner)
    if (ReceiverNode** head = mOwner->GotFocusReceivers())
      CallApplication([&] { ReceiverListPerformAction(head); });
}

void RuntimeListbox::FocusLost() {
  ListboxHold hold(this);
  RedrawSelection();
  NuListbox::FocusLost();
  if (auto handler = reinterpret_cast<ListboxVoidHandler>(Handler(kListboxLostFocus)))
    if (!CallApplication([&] { handler(mOwnerObject); })) return;
  if (mOwner)
    if (ReceiverNode** head = mOwner->LostFocusReceivers())
      CallApplication([&] { ReceiverListPerformAction(head); });
}

bool RuntimeListbox::KeyDown(int32_t character, int32_t modifiers, int32_t keyCode) {
  // A list closed by a handler has taken the key: its window's key
  // handling goes no further with it.
  ListboxHold hold(this);
  if (EventsHeld()) return true;
  if (auto handler = reinterpret_cast<ListboxKeyHandler>(Handler(kListboxKeyDown))) {
    char c = (char)character;
    string key(&c, 1, (character & 0xFF) < 128 ? kEncodingASCII : kEncodingUnknown);
    bool taken = false;
    if (!CallApplication([&] { taken = handler(mOwnerObject, key.Storage()); }) || taken)
      return true;
  }
  if (mHierarchical && (character == kKeyLeft || character == kKeyRight)) {
    int32_t row = NuListboxFirstSelectedRow(this);
    if (row >= 0 && (character == kKeyLeft ? CollapseRow(row) : ExpandRow(row))) return true;
  }
  return NuListbox::KeyDown(character, modifiers, keyCode);
}

bool RuntimeListbox::EnableMenuItems() {
  ListboxHold hold(this);
  if (EventsHeld()) return true;
  if (MultipleSelection()) EnableItem("EditSelectAll");
  if (NuListboxSelectedCount(this) > 0) EnableItem("EditCopy");
  if (auto handler = reinterpret_cast<ListboxVoidHandler>(Handler(kListboxEnableMenuItems)))
    if (!CallApplication([&] { handler(mOwnerObject); })) return true;
  return NuListbox::EnableMenuItems();
}

bool RuntimeListbox::HandleMenuCommand(RuntimeObject* menuItem) {
  ListboxHold hold(this);
  if (EventsHeld()) return true;
  if (menuItem) {
    string name = string::Adopt(RuntimeMenuItemNameGetter(menuItem, 0));
    if (MultipleSelection() && name.Compare(string("EditSelectAll")) == 0) {
      NuListboxSelectAll(this);
      return true;
    }
    if (NuListboxSelectedCount(this) > 0 && name.Compare(string("EditCopy")) == 0) {
      string text = GetCellText(false, -1, -1);
      ClipboardPutText(text.Storage(), false);
      return true;
    }
  }
  return NuListbox::HandleMenuCommand(menuItem);
}

// Size, activation

void RuntimeListbox::SetBounds(const QN::Rect& rect, bool redraw) {
  NuListbox::SetBounds(rect, redraw);
  if (mOwner) mOwner->BoundsChanged();
}

void RuntimeListbox::SetFont(const FontSpec& font) {
  for (CommonListboxHeader* node = FirstHeader(); node; node = node->Next())
    if (BevelButton* button = node->Button()) button->SetFont(font);
}

void RuntimeListbox::Activate() {
  NuListbox::Activate();
  for (CommonListboxHeader* node = FirstHeader(); node; node = node->Next())
    if (BevelButton* button = node->Button()) button->Activate();
}

void RuntimeListbox::Deactivate() {
  NuListbox::Deactivate();
  for (CommonListboxHeader* node = FirstHeader(); node; node = node->Next())
    if (BevelButton* button = node->Button()) button->Deactivate();
}

// Data binding

void RuntimeListbox::BindDataSource(const string& name) {
  if (name.IsEmpty()) {
    UnbindDataSource();
    return;
  }
  if (!mOwnerObject) return;
  if (!Binding()) {
    StartBinding(mOwnerObject, kBoundListBox, name);
    return;
  }
  Binding()->SetSourceName(name);
  Binding()->Bind();
  if (RuntimeObject* data = Binding()->BoundDataControl()) DataControlUpdateBoundControls(data);
}

void RuntimeListbox::UnbindDataSource() {
  if (Binding()) Binding()->Unbind();
}

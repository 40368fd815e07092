// ListColumn: an object view of one column's sizing settings (or, with
// index -1, of every column's), handed out and taken in by the Listbox's
// Column member. A ListColumn taken from a list is a snapshot plus a link:
// while its list has a pane and its index names a column, its getters read
// the live column and its setters write the live columns as well as its
// own fields; otherwise it keeps its own fields.
#include "listbox/class/Listbox.h"
#include "listbox/class/ListboxBinding.h"
#include "listbox/class/ListboxObjectOwner.h"
#include "listbox/pane/RuntimeListbox.h"
#include "listbox/core/ColumnWidths.h"
#include "objects/classes/DefinitionConverter.h"

namespace {

// The values of the which argument shared by the expression and pixel members. The helpers below
// test for minimum and maximum and treat anything else as the width.
enum : int32_t { kWidth = 0, kMinimum = 1, kMaximum = 2 };

// -1 (every column, where allowed) or 0 to the column count; never a slot
// beyond the 64 that exist. Otherwise OutOfBoundsException.
bool ColumnIndexOK(RuntimeListbox* pane, int32_t index, bool allowAll) {
  // The count itself passes as an index: with 3 columns 0 to 3 are accepted and 4 raises. The last
  // test stops the count from being accepted when all the slots are in use.
  if (index >= (allowAll ? -1 : 0) && index <= pane->ColumnCount() && index < kListboxMaxColumns)
    return true;
  ListboxRaiseOutOfBounds();
  return false;
}

// The columns an index stands for: one, or (-1) every column.
template <typename F>
void ForTargets(RuntimeListbox* pane, int32_t index, F f) {
  // A single index is passed on without being compared with the count, so callers run
  // ColumnIndexOK first.
  if (index >= 0) {
    f(index);
    return;
  }
  // With 3 columns, -1 calls f for 0, 1 and 2; with none it does nothing.
  for (int32_t c = 0; c < pane->ColumnCount(); ++c) f(c);
}

// Decides between the live and the stored values: null means the column's own fields are used. It
// is looked up afresh on each access, since the list's pane can come and go while the ListColumn
// exists.
RuntimeListbox* PaneOf(RuntimeObject* column) {
  return column ? ListboxPane(ListColumnFields(column)->list) : nullptr;
}

void Store(stringStorage** field, const string& value) {
  // The field owns one reference. Adopting the old storage into a temporary releases it at the end
  // of this statement, and the next one gives the field a reference of its own.
  string::Adopt(*field);
  *field = value.ExtractStringStorage();
}

stringStorage** ExpressionField(ListColumnObject* o, int32_t which) {
  return which == kMinimum ? &o->minWidthExpression
                           : which == kMaximum ? &o->maxWidthExpression : &o->widthExpression;
}

int32_t* ActualField(ListColumnObject* o, int32_t which) {
  return which == kMinimum ? &o->minWidthActual
                           : which == kMaximum ? &o->maxWidthActual : &o->widthActual;
}

string Expression(RuntimeListbox* pane, int32_t c, int32_t which) {
  return which == kMinimum ? CommonListboxMinWidthExpression(pane, c)
                           : which == kMaximum ? CommonListboxMaxWidthExpression(pane, c)
                                               : CommonListboxWidthExpression(pane, c);
}

// The width comes from CommonListboxColumnAt, whereas the limits are read straight from the column
// record.
int32_t Actual(RuntimeListbox* pane, int32_t c, int32_t which) {
  return which == kMinimum ? pane->Column(c).minWidth
                           : which == kMaximum ? pane->Column(c).maxWidth
                                               : CommonListboxColumnAt(pane, c);
}

// After a width changed: the columns laid out again, the header rebuilt,
// the list drawn.
void Relayout(RuntimeListbox* pane) {
  // The widths are computed first because the header is built from them.
  CommonListboxUpdateColumnWidths(pane);
  if (pane->HasHeading()) CommonListboxBuildHeader(pane);
  pane->InvalidateCells(-1, -1);
}

}  // namespace

extern "C" {

// Builds the snapshot behind Column(index). The result is null if the list has no pane, the index
// is refused or the object cannot be made.
RuntimeObject* listColumnGetter(RuntimeObject* list, int32_t index) {
  RuntimeListbox* pane = ListboxPane(list);
  if (!pane || !ColumnIndexOK(pane, index, true)) return nullptr;
  RuntimeClass* c = DefinitionRuntimeClass(ListColumnClassDefinition());
  RuntimeObject* made = c ? RuntimeNewObject(c) : nullptr;
  if (!made) return nullptr;
  ListColumnObject* o = ListColumnFields(made);
  // Keeps the list alive as long as the ListColumn points to it; RuntimeListColumnDestructor gives
  // the reference back.
  RuntimeLockObject(list);
  o->list = list;
  o->column = index;
  // Index -1 names no single column to copy from, so the fields get fixed values. Later writes
  // through this object go to every column.
  if (index < 0) {
    o->userResizable = 0;
    Store(&o->widthExpression, string("0"));
    Store(&o->minWidthExpression, string("0"));
    Store(&o->maxWidthExpression, string("-1"));
    o->widthActual = 0;
    o->minWidthActual = 0;
    o->maxWidthActual = -1;
    return made;
  }
  o->userResizable = pane->Column(index).userResizable ? 1 : 0;
  // Copies each setting twice, as expression text and as pixels, so both can still be read after
  // the pane has closed.
  for (int32_t which : {kWidth, kMinimum, kMaximum}) {
    Store(ExpressionField(o, which), Expression(pane, index, which));
    *ActualField(o, which) = Actual(pane, index, which);
  }
  return made;
}

// Copies the fields of the given ListColumn, not the live values of the column it came from. The
// object's own index plays no part: the target is the index argument, or every column for -1.
void listColumnSetter(RuntimeObject* list, int32_t index, RuntimeObject* column) {
  RuntimeListbox* pane = ListboxPane(list);
  if (!pane || !ColumnIndexOK(pane, index, true) || !column) return;
  ListColumnObject* o = ListColumnFields(column);
  ForTargets(pane, index, [&](int32_t c) {
    pane->Column(c).userResizable = o->userResizable != 0;
    CommonListboxSetWidthExpression(pane, c, string(o->widthExpression));
    CommonListboxSetMinWidthExpression(pane, c, string(o->minWidthExpression));
    CommonListboxSetMaxWidthExpression(pane, c, string(o->maxWidthExpression));
    // The pixel values go in after the expressions, so the pixels are the last thing set on each
    // column.
    CommonListboxSetActualWidth(pane, c, o->widthActual);
    CommonListboxSetMinWidth(pane, c, o->minWidthActual);
    CommonListboxSetMaxWidth(pane, c, o->maxWidthActual);
  });
  pane->InvalidateCells(-1, -1);
}

void RuntimeListColumnConstructor(RuntimeObject* column) {
  // A ListColumn made by the program itself belongs to no list, so its members work on its own
  // fields until the end.
  if (column) ListColumnFields(column)->list = nullptr;
}

void RuntimeListColumnDestructor(RuntimeObject* column) {
  ListColumnObject* o = ListColumnFields(column);
  for (stringStorage** s : {&o->widthExpression, &o->minWidthExpression, &o->maxWidthExpression}) {
    string::Adopt(*s);
    *s = nullptr;
  }
  // Matches the lock in listColumnGetter; an object that never came from a list has nothing to
  // unlock.
  if (o->list) RuntimeUnlockObject(o->list);
  o->list = nullptr;
}

int32_t listColUserResizableGetter(RuntimeObject* column, int32_t) {
  if (!column) return 0;
  ListColumnObject* o = ListColumnFields(column);
  // With a live pane, index -1 is refused here, because the columns may differ and there is no one
  // answer. The same holds for the two width getters.
  if (RuntimeListbox* pane = PaneOf(column))
    return ColumnIndexOK(pane, o->column, false) && pane->Column(o->column).userResizable;
  return o->userResizable;
}

void listColUserResizableSetter(RuntimeObject* column, int32_t, int32_t value) {
  if (!column) return;
  ListColumnObject* o = ListColumnFields(column);
  // Looks at the low byte alone, so 256 counts as off.
  bool on = (uint8_t)value != 0;
  if (RuntimeListbox* pane = PaneOf(column)) {
    // A refused index leaves before the object's own field is written, so live and stored values
    // both stay as they were. The width setters do the same.
    if (!ColumnIndexOK(pane, o->column, true)) return;
    ForTargets(pane, o->column, [&](int32_t c) { pane->Column(c).userResizable = on; });
  }
  o->userResizable = on;
}

stringStorage* listColWidthExpressionGetter(RuntimeObject* column, int32_t which) {
  if (!column) return nullptr;
  ListColumnObject* o = ListColumnFields(column);
  if (RuntimeListbox* pane = PaneOf(column)) {
    if (!ColumnIndexOK(pane, o->column, false)) return nullptr;
    // The caller receives a reference of its own, which it must release.
    return Expression(pane, o->column, which).ExtractStringStorage();
  }
  return string(*ExpressionField(o, which)).ExtractStringStorage();
}

void listColWidthExpressionSetter(RuntimeObject* column, int32_t which, stringStorage* text) {
  if (!column) return;
  ListColumnObject* o = ListColumnFields(column);
  string value(text);
  if (RuntimeListbox* pane = PaneOf(column)) {
    if (!ColumnIndexOK(pane, o->column, true)) return;
    ForTargets(pane, o->column, [&](int32_t c) {
      if (which == kMinimum)
        CommonListboxSetMinWidthExpression(pane, c, value);
      else if (which == kMaximum)
        CommonListboxSetMaxWidthExpression(pane, c, value);
      else
        CommonListboxSetWidthExpression(pane, c, value);
    });
    // Relayout runs once after all the target columns are set, and for a change of width but not
    // of a limit.
    if (which == kWidth) Relayout(pane);
  }
  Store(ExpressionField(o, which), value);
}

int32_t listColWidthActualGetter(RuntimeObject* column, int32_t which) {
  if (!column) return 0;
  ListColumnObject* o = ListColumnFields(column);
  if (RuntimeListbox* pane = PaneOf(column))
    return ColumnIndexOK(pane, o->column, false) ? Actual(pane, o->column, which) : 0;
  return *ActualField(o, which);
}

void listColWidthActualSetter(RuntimeObject* column, int32_t which, int32_t pixels) {
  if (!column) return;
  ListColumnObject* o = ListColumnFields(column);
  if (RuntimeListbox* pane = PaneOf(column)) {
    // Index -1 is allowed for writing, though the matching getter refuses it while the pane is
    // there.
    if (!ColumnIndexOK(pane, o->column, true)) return;
    ForTargets(pane, o->column, [&](int32_t c) {
      if (which == kMinimum)
        CommonListboxSetMinWidth(pane, c, pixels);
      else if (which == kMaximum)
        CommonListboxSetMaxWidth(pane, c, pixels);
      else
        CommonListboxSetActualWidth(pane, c, pixels);
    });
    if (which == kWidth) Relayout(pane);
  }
  *ActualField(o, which) = pixels;
}

}  // extern "C"

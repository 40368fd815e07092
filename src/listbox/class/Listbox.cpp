// The Listbox object's life: its construction, its end, its pane's
// creation (the design values handed over in a fixed order) and the owner
// through which the pane reaches the object.
#include "listbox/class/Listbox.h"

#include "ui/controlbase/Control.h"
#include "ui/controlbase/PaneAccessors.h"
#include "listbox/class/ListboxBinding.h"
#include "listbox/class/ListboxObjectOwner.h"
#include "listbox/pane/RuntimeListbox.h"
#include "objects/classes/DefinitionQueries.h"
#include "objects/core/ObjectRef.h"

ListboxObjectOwner::ListboxObjectOwner(RuntimeObject *object)
    : mObject(object),
      mOld(!RuntimeObjectIsaDefinition(object, ListBoxClassDefinition()) &&
           RuntimeObjectIsaDefinition(object, OldListboxClassDefinition())) {}

void *ListboxObjectOwner::EventHandler(ListboxEvent event) {
  if (event < 0 || event >= kListboxEventCount)
    return nullptr;
  EventDecl *const *events = mOld ? kOldListboxEvents : kListboxEvents;
  return events[event]->HandlerOf(mObject);
}

RuntimeObject *ListboxObjectOwner::BoundData() {
  return ListboxFields(mObject)->boundData;
}
bool ListboxObjectOwner::InChange() {
  return ListboxFields(mObject)->inChange != 0;
}
void ListboxObjectOwner::SetInChange(bool on) {
  ListboxFields(mObject)->inChange = on ? 1 : 0;
}
int32_t ListboxObjectOwner::DefaultRowHeight() {
  return ListboxFields(mObject)->defaultRowHeight;
}
bool ListboxObjectOwner::HasHeading() {
  return ListboxFields(mObject)->hasHeading != 0;
}
int32_t ListboxObjectOwner::GridLinesHorizontal() {
  return ListboxFields(mObject)->gridLinesHorizontal;
}
int32_t ListboxObjectOwner::GridLinesVertical() {
  return ListboxFields(mObject)->gridLinesVertical;
}
uint8_t ListboxObjectOwner::ColumnType(int32_t column) {
  if (column < 0 || column >= 64)
    return 0;
  return ListboxFields(mObject)->columnTypes[column];
}
ReceiverNode **ListboxObjectOwner::GotFocusReceivers() {
  return &ListboxFields(mObject)->gotFocusReceivers;
}
ReceiverNode **ListboxObjectOwner::LostFocusReceivers() {
  return &ListboxFields(mObject)->lostFocusReceivers;
}
void ListboxObjectOwner::BoundsChanged() { listRelayoutColumns(mObject); }

RuntimeListbox *ListboxPane(RuntimeObject *list) {
  return dynamic_cast<RuntimeListbox *>(ControlPane(list));
}

FontSpec ListboxFontSpec(RuntimeObject *list) {
  FontSpec font;
  FontSpecFromControlFields(&font, list, offsetof(ListboxObject, textFont));
  return font;
}

extern "C" {

void listboxConstructor(RuntimeObject *list) {
  if (list)
    ListboxFields(list)->columnCount = 1;
}

void listboxDestructor(RuntimeObject *list) {
  ListboxObject *o = ListboxFields(list);
  ReceiverListClear(&o->gotFocusReceivers);
  ReceiverListClear(&o->lostFocusReceivers);
  for (stringStorage **s : {&o->textFont, &o->initialValue, &o->columnWidths,
                            &o->dataSource, &o->dataField}) {
    string::Adopt(*s);
    *s = nullptr;
  }
  if (o->boundData)
    RuntimeUnlockObject(o->boundData);
  o->boundData = nullptr;
  delete o->owner;
  o->owner = nullptr;
}

// On no window the list has no pane. The design values that reach the
// application (the rows and their binding, the sorted heading with its
// HeaderPressed, SortColumn and CompareRows, the scrolling, the data
// source, a selection that is required) may have the list closed by a
// handler: the making stops there (the pane is held until it ends).
void ListboxCreatePane(RuntimeObject *list) {
  if (!list)
    return;
  ControlPaneSite site = ControlPaneSiteOf(list);
  if (!site.window)
    return;
  ListboxObject *o = ListboxFields(list);
  o->paneMade = 1;
  if (!o->owner)
    o->owner = new ListboxObjectOwner(list);
  RuntimeListbox *pane =
      new RuntimeListbox(o->owner, site.window, site.panelIndex, site.bounds,
                         o->selectionType != 0);
  ControlPlacePane(list, pane);
  auto stands = [&] { return ControlPaneStands(list, pane); };
  pane->SetHScrollOffset(o->scrollPositionX);
  FontSpec font = ListboxFontSpec(list);
  pane->SetTextFont(font.name);
  pane->SetTextSize(font.size);
  pane->SetTextStyle(FontSpecGetStyleBits(&font));
  pane->SetFont(font);
  pane->SetHierarchical(o->hierarchical != 0);
  pane->InvalidateRowHeight();
  pane->SetHasHeading(o->hasHeading != 0);
  pane->SetDrawFocusRing(o->useFocusRing != 0);
  CommonListboxSetUserResizable(pane, o->columnsResizable != 0);
  pane->SetColumnCount(o->columnCount);
  if (o->scrollBarVertical)
    pane->CreateVScrollBar();
  pane->SetEnableDrag(o->enableDrag != 0);
  pane->SetEnableDragReorder(o->enableDragReorder != 0);
  pane->SetInitialValue(string(o->initialValue));
  if (!stands())
    return;
  ListboxTakeBoundRows(list);
  if (!stands())
    return;
  listColumnWidthsSetter(list, 0, o->columnWidths);
  listHeadingIndexSetter(list, 0, o->sortedColumn);
  if (!stands())
    return;
  pane->StoreScrollTopRow(o->scrollPosition);
  NuListboxScrollToRow(pane, o->scrollPosition);
  if (!stands())
    return;
  if (o->scrollBarHorizontal) {
    pane->CreateHScrollBar();
    if (Scroller *bar = pane->HScrollBar())
      bar->SetValue(pane->HScrollOffset());
    if (!stands())
      return;
  }
  pane->BindDataSource(string(o->dataSource));
  if (!stands())
    return;
  for (int32_t c = 0; c < 64; ++c)
    CommonListboxSetColumnAlignment(pane, c, o->columnAlignments[c],
                                    o->columnAlignmentOffsets[c]);
  // Applying RequiresSelection here is setting a design value, not a
  // change the application is told of.
  int32_t nesting = pane->SelectionChangeNesting();
  pane->SetSelectionChangeNesting(nesting + 1);
  listRequiresSelectionSetter(list, 0, o->requiresSelection);
  pane->SetSelectionChangeNesting(nesting);
}

} // extern "C"

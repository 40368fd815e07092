// What the list box pane asks of its Listbox or OldListbox object: the
// object's handlers (of its own class's event table) and the design values
// in its record. One per object, made by CreatePane and deleted by the
// finalizer, so it outlives every pane of the object (a pane holds its
// object while it lives).
#pragma once
#include "graphics/fonts/FontSpec.h"
#include "listbox/pane/ListboxOwner.h"

class RuntimeListbox;

class ListboxObjectOwner : public ListboxOwner {
public:
  explicit ListboxObjectOwner(RuntimeObject *object);

  RuntimeObject *Object() override { return mObject; }
  void *EventHandler(ListboxEvent event) override;
  bool IsOldListbox() override { return mOld; }
  RuntimeObject *BoundData() override;
  void ReleaseBoundData() override; // listbox/class/ListboxBinding.cpp
  bool InChange() override;
  void SetInChange(bool on) override;
  int32_t DefaultRowHeight() override;
  bool HasHeading() override;
  int32_t GridLinesHorizontal() override;
  int32_t GridLinesVertical() override;
  uint8_t ColumnType(int32_t column) override;
  ReceiverNode **GotFocusReceivers() override;
  ReceiverNode **LostFocusReceivers() override;
  void BoundsChanged() override;

private:
  RuntimeObject *mObject; // not locked: it owns this
  bool mOld;
};

// The object's pane, or null (none yet, or gone).
RuntimeListbox *ListboxPane(RuntimeObject *list);
// The font of the object's five text-style fields.
FontSpec ListboxFontSpec(RuntimeObject *list);

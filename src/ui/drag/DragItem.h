// The dialect's DragItem: what a drop from another application delivered,
// or what the application drags itself. It holds one or more items (item 0
// always exists); each item has a rectangle (window coordinates, kept as
// the drag moves) and any of a text, a picture, a folder item and typed
// data entries. The accessors work on the current item.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "objects/core/ObjectRef.h"
#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"
#include "support/strings/String.h"
#include "support/strings/StringRecord.h"
#include "support/memory/Toolbox.h"

// Entry kinds: four-character codes as 32-bit big-endian values.
enum : uint32_t {
  kDragKindText = 0x54455854,    // 'TEXT'
  kDragKindPicture = 0x50494354, // 'PICT'
  kDragKindFolder = 0x464F4C44,  // 'FOLD'
  kDragKindMacData = 0x4D414344, // 'MACD': the text is the type, then the bytes
};

// What a DragItem holds besides its fields: the items' rectangles and the
// data entries, in the order they were added.
struct DragItemContents {
  struct ItemRect {
    int32_t item;
    QN::Rect bounds;
    QN::Point previous;  // top left before the last move
  };
  struct Entry {
    int32_t item;
    uint32_t kind;
    string text;
    int32_t extra = 0;
    ObjectRef object;  // the picture or the folder item
  };
  std::vector<ItemRect> rects;
  std::vector<Entry> entries;
};

struct DragItemObject {
  RuntimeObject header;
  RuntimeObject* destination;  // Destination (generic object accessor)
  uint8_t dropLocationValid;   // set for a drop: the Drop properties answer
  uint8_t dragReorder;         // a list box's row reordering drag
  uint8_t pad[2];
  int32_t currentItem;
  int32_t itemCount;
  int32_t originH, originV;    // added to the rectangles and Drop positions
  DragItemContents* contents;  // owned
  RuntimeObject* mouseCursor;  // MouseCursor (generic object accessor)
  QN::Rect bounds;             // the first item's rectangle as made
  QN::Rect startBounds;
};
QN_ASSERT_OFFSET(DragItemObject, destination, 24);
QN_ASSERT_OFFSET(DragItemObject, dropLocationValid, 28);
QN_ASSERT_OFFSET(DragItemObject, currentItem, 32);
QN_ASSERT_OFFSET(DragItemObject, itemCount, 36);
QN_ASSERT_OFFSET(DragItemObject, originH, 40);
QN_ASSERT_OFFSET(DragItemObject, contents, 48);
QN_ASSERT_OFFSET(DragItemObject, mouseCursor, 52);
QN_ASSERT_OFFSET(DragItemObject, bounds, 56);
static_assert(sizeof(DragItemObject) == 72, "DragItem instances are 72 bytes");

inline DragItemObject* DragItemFields(RuntimeObject* item) {
  return reinterpret_cast<DragItemObject*>(item);
}

ObjectDefinition* DragItemClassDefinition();
extern const ClassSpec kDragItemClass;

// A new DragItem (the caller's reference) whose first item has the
// rectangle (left, top, width, height), given in the coordinates of the
// top-level window (WindowDragOrigin moves a rectangle of an embedded
// window there).
RuntimeObject* DragItemNew(int32_t left, int32_t top, int32_t width, int32_t height);
// The entry of the current item with that kind (for typed data with a
// non-empty type, the one of that type); with create, a missing one is
// added. Null when there is none.
DragItemContents::Entry* DragItemFindData(RuntimeObject* item, uint32_t kind, bool create,
                                          const string& type = string());
// The current item's rectangle, or null.
DragItemContents::ItemRect* DragItemCurrentRect(RuntimeObject* item);

extern "C" {
void DragItemInitializer(RuntimeObject* item);
void DragItemFinalizer(RuntimeObject* item);
RuntimeObject* DragItemNewUnowned(int32_t left, int32_t top, int32_t width, int32_t height);

stringStorage* dragItemTextGetter(RuntimeObject* item, int32_t parameter);
void dragItemTextSetter(RuntimeObject* item, int32_t parameter, stringStorage* text);
RuntimeObject* dragItemPictureGetter(RuntimeObject* item, int32_t parameter);
void dragItemPictureSetter(RuntimeObject* item, int32_t parameter, RuntimeObject* picture);
RuntimeObject* dragItemFolderItemGetter(RuntimeObject* item, int32_t parameter);
void dragItemFolderItemSetter(RuntimeObject* item, int32_t parameter, RuntimeObject* folder);
int32_t dragItemDropLeft(RuntimeObject* item, int32_t parameter);
int32_t dragItemDropTop(RuntimeObject* item, int32_t parameter);
int32_t dragItemDropWidth(RuntimeObject* item, int32_t parameter);
int32_t dragItemDropHeight(RuntimeObject* item, int32_t parameter);
int32_t dragItemGetHandle(RuntimeObject* item, int32_t parameter);

bool DragItemTextAvailable(RuntimeObject* item);
bool DragItemPictureAvailable(RuntimeObject* item);
bool DragItemFolderItemAvailable(RuntimeObject* item);
bool DragItemMacDataAvailable(RuntimeObject* item, stringStorage* type);
stringStorage* DragItemGetMacData(RuntimeObject* item, stringStorage* type);
void DragItemSetMacData(RuntimeObject* item, stringStorage* type, stringStorage* data);
void DragItemSetPrivateMacData(RuntimeObject* item, stringStorage* type, stringStorage* data);
bool DragItemNextItem(RuntimeObject* item);
void DragItemAddItem(RuntimeObject* item, int32_t left, int32_t top, int32_t width,
                     int32_t height);
// Runs the drag inside the application (DragLoop.cpp).
void DragItemDrag(RuntimeObject* item);
}

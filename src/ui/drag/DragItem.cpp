/*
 * Stores the data of a DragItem as numbered items, each with its rectangle and its entries by
 * kind. The current item decides what the accessors see: they search through DragItemFindData,
 * where setters ask for a missing entry to be created while getters and availability tests only
 * look. DragItemAddItem makes its new item current, so an item is filled right after it is added,
 * and DragItemNextItem steps forward from there. The contents block is made at first use and
 * belongs to the object until the finalizer deletes it.
 */
#include "ui/drag/DragItem.h"

#include "graphics/pictures/Picture.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/report/FailureReport.h"

#include <string.h>

#include <string>

namespace {

DragItemContents& Contents(RuntimeObject* item) {
  DragItemObject* fields = DragItemFields(item);
  // The initializer makes no contents, so any function that needs them may be the first to get
  // here.
  if (!fields->contents) fields->contents = new DragItemContents;
  return *fields->contents;
}

// The first four characters of a typed-data entry name its type.
bool SameType(const string& entryText, const string& type) {
  int32_t n = type.Length() < 4 ? type.Length() : 4;
  // Also keeps the comparison inside the entry's text when that is shorter than the type.
  if (entryText.Length() < n) return false;
  return memcmp(entryText.CString(), type.CString(), (size_t)n) == 0;
}

// The four type characters, padded with blanks.
string TypeKey(const string& type) {
  // "AB" becomes "AB" and two blanks, and "ABCDE" is cut to "ABCD". The fixed width lets
  // DragItemGetMacData find the data by skipping four bytes.
  char key[4] = {' ', ' ', ' ', ' '};
  int32_t n = type.Length() < 4 ? type.Length() : 4;
  if (n > 0) memcpy(key, type.CString(), (size_t)n);
  return string(key, 4, type.Encoding());
}

}  // namespace

RuntimeObject* DragItemNew(int32_t left, int32_t top, int32_t width, int32_t height) {
  RuntimeObject* item = DefinitionNewInstance(DragItemClassDefinition());
  if (!item) return nullptr;
  DragItemObject* fields = DragItemFields(item);
  fields->currentItem = 0;
  fields->itemCount = 1;
  QN::Rect r = QN::RectFromSize(left, top, width, height);
  DragItemContents& contents = Contents(item);
  contents.rects.clear();
  // The previous position starts at the rectangle's own top left, as nothing has moved yet.
  contents.rects.push_back({0, r, {r.top, r.left}});
  fields->bounds = r;
  fields->startBounds = r;
  return item;
}

// Setters reuse the entry found here, so setting a text twice replaces it instead of adding a
// second. The pointer leads into the vector: use it before another entry is added, which may move
// the storage.
DragItemContents::Entry* DragItemFindData(RuntimeObject* item, uint32_t kind, bool create,
                                          const string& type) {
  if (!item) return nullptr;
  DragItemContents& contents = Contents(item);
  int32_t current = DragItemFields(item)->currentItem;
  // Without a type, the first typed-data entry of the current item matches, whatever its type.
  bool byType = kind == kDragKindMacData && !type.IsEmpty();
  for (DragItemContents::Entry& entry : contents.entries) {
    if (entry.item != current || entry.kind != kind) continue;
    if (byType && !SameType(entry.text, type)) continue;
    return &entry;
  }
  if (!create) return nullptr;
  // A new entry has an empty text even when a type was given; the caller must store the type, or
  // later searches by type will miss it.
  DragItemContents::Entry entry;
  entry.item = current;
  entry.kind = kind;
  contents.entries.push_back(entry);
  return &contents.entries.back();
}

// The pointer leads into the rectangle vector and may dangle once DragItemAddItem has grown it.
DragItemContents::ItemRect* DragItemCurrentRect(RuntimeObject* item) {
  if (!item) return nullptr;
  int32_t current = DragItemFields(item)->currentItem;
  for (DragItemContents::ItemRect& r : Contents(item).rects)
    if (r.item == current) return &r;
  return nullptr;
}

extern "C" {

// Counts item 0 but gives it no rectangle; DragItemNew adds that. Until then the Drop properties
// answer 0, because DragItemCurrentRect finds nothing.
void DragItemInitializer(RuntimeObject* item) {
  DragItemObject* fields = DragItemFields(item);
  fields->itemCount = 1;
  fields->currentItem = 0;
}

void DragItemFinalizer(RuntimeObject* item) {
  DragItemObject* fields = DragItemFields(item);
  // The texts and object references held by the entries go with the contents.
  delete fields->contents;
  fields->contents = nullptr;
  RuntimeUnlockObject(fields->destination);
  fields->destination = nullptr;
  RuntimeUnlockObject(fields->mouseCursor);
  fields->mouseCursor = nullptr;
}

RuntimeObject* DragItemNewUnowned(int32_t left, int32_t top, int32_t width, int32_t height) {
  return DragItemNew(left, top, width, height);
}

stringStorage* dragItemTextGetter(RuntimeObject* item, int32_t) {
  DragItemContents::Entry* entry = DragItemFindData(item, kDragKindText, false);
  return entry ? entry->text.ExtractStringStorage() : nullptr;
}

void dragItemTextSetter(RuntimeObject* item, int32_t, stringStorage* text) {
  if (DragItemContents::Entry* entry = DragItemFindData(item, kDragKindText, true))
    entry->text = string(text);
}

RuntimeObject* dragItemPictureGetter(RuntimeObject* item, int32_t) {
  DragItemContents::Entry* entry = DragItemFindData(item, kDragKindPicture, false);
  return entry ? entry->object.Extract() : nullptr;
}

void dragItemPictureSetter(RuntimeObject* item, int32_t, RuntimeObject* picture) {
  // A picture without pixels cannot be dragged.
  if (!PictureGetDrawable(picture)) return;
  if (DragItemContents::Entry* entry = DragItemFindData(item, kDragKindPicture, true))
    entry->object = ObjectRef(picture);
}

RuntimeObject* dragItemFolderItemGetter(RuntimeObject* item, int32_t) {
  DragItemContents::Entry* entry = DragItemFindData(item, kDragKindFolder, false);
  return entry ? entry->object.Extract() : nullptr;
}

void dragItemFolderItemSetter(RuntimeObject* item, int32_t, RuntimeObject* folder) {
  if (DragItemContents::Entry* entry = DragItemFindData(item, kDragKindFolder, true))
    entry->object = ObjectRef(folder);
}

int32_t dragItemDropLeft(RuntimeObject* item, int32_t) {
  DragItemContents::ItemRect* r = DragItemCurrentRect(item);
  // 0 stands both for a missing location and for a real position at the edge, so callers cannot
  // tell the two apart by the value.
  if (!r || !DragItemFields(item)->dropLocationValid) return 0;
  return r->bounds.left + DragItemFields(item)->originH;
}

int32_t dragItemDropTop(RuntimeObject* item, int32_t) {
  DragItemContents::ItemRect* r = DragItemCurrentRect(item);
  if (!r || !DragItemFields(item)->dropLocationValid) return 0;
  return r->bounds.top + DragItemFields(item)->originV;
}

int32_t dragItemDropWidth(RuntimeObject* item, int32_t) {
  DragItemContents::ItemRect* r = DragItemCurrentRect(item);
  if (!r || !DragItemFields(item)->dropLocationValid) return 0;
  int32_t width = r->bounds.right - r->bounds.left;
  // Edges the wrong way round, say left 40 and right 30, would give -10; 0 is answered instead.
  return width > 0 ? width : 0;
}

int32_t dragItemDropHeight(RuntimeObject* item, int32_t) {
  DragItemContents::ItemRect* r = DragItemCurrentRect(item);
  if (!r || !DragItemFields(item)->dropLocationValid) return 0;
  int32_t height = r->bounds.bottom - r->bounds.top;
  return height > 0 ? height : 0;
}

// There is no handle to give: the item is only asserted, and the answer is 0 for each one.
int32_t dragItemGetHandle(RuntimeObject* item, int32_t) {
  QN_ASSERT(item);
  return 0;
}

bool DragItemTextAvailable(RuntimeObject* item) {
  return DragItemFindData(item, kDragKindText, false) != nullptr;
}

bool DragItemPictureAvailable(RuntimeObject* item) {
  return DragItemFindData(item, kDragKindPicture, false) != nullptr;
}

bool DragItemFolderItemAvailable(RuntimeObject* item) {
  return DragItemFindData(item, kDragKindFolder, false) != nullptr;
}

bool DragItemMacDataAvailable(RuntimeObject* item, stringStorage* type) {
  return DragItemFindData(item, kDragKindMacData, false, string(type)) != nullptr;
}

stringStorage* DragItemGetMacData(RuntimeObject* item, stringStorage* type) {
  DragItemContents::Entry* entry = DragItemFindData(item, kDragKindMacData, false, string(type));
  // An entry of just the four type characters holds no data and answers null like a missing one,
  // although DragItemMacDataAvailable reports it as present.
  if (!entry || entry->text.Length() <= 4) return nullptr;
  string data(entry->text.CString() + 4, entry->text.Length() - 4, entry->text.Encoding());
  return data.ExtractStringStorage();
}

void DragItemSetMacData(RuntimeObject* item, stringStorage* type, stringStorage* data) {
  // Padding comes before the search so that all four characters are compared: setting "AB" does
  // not overwrite "ABCD". An empty type becomes four blanks and so gets an entry of its own.
  string key = TypeKey(string(type));
  DragItemContents::Entry* entry = DragItemFindData(item, kDragKindMacData, true, key);
  if (!entry) return;
  // The bytes join the type as they are, keeping the data's encoding.
  string bytes(data);
  // Joined by length, so zero bytes in the data are kept.
  std::string joined(key.CString(), 4);
  if (bytes.Length() > 0) joined.append(bytes.CString(), (size_t)bytes.Length());
  string text(joined.data(), (int32_t)joined.size(),
              bytes.IsEmpty() ? key.Encoding() : bytes.Encoding());
  entry->text = text;
}

// Stored exactly like other typed data, under the same key: setting either replaces the other.
void DragItemSetPrivateMacData(RuntimeObject* item, stringStorage* type, stringStorage* data) {
  DragItemSetMacData(item, type, data);
}

bool DragItemNextItem(RuntimeObject* item) {
  if (!item) return false;
  DragItemObject* fields = DragItemFields(item);
  // With three items the current one goes 0, 1, 2; the next call answers false and stays at 2.
  if (fields->currentItem + 1 >= fields->itemCount) return false;
  fields->currentItem++;
  return true;
}

void DragItemAddItem(RuntimeObject* item, int32_t left, int32_t top, int32_t width,
                     int32_t height) {
  if (!item) return;
  DragItemObject* fields = DragItemFields(item);
  QN::Rect r = QN::RectFromSize(left + fields->originH, top + fields->originV, width, height);
  // Items count from 0, so the old count is the new index: the first one added to a fresh DragItem
  // is item 1.
  int32_t index = fields->itemCount;
  Contents(item).rects.push_back({index, r, {r.top, r.left}});
  fields->currentItem = index;
  fields->itemCount++;
}

}  // extern "C"

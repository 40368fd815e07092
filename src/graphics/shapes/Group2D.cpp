// The item lists of Group2D and FigureShape, and the figure's curve
// makers. A group holds one reference to each item. A group never holds
// itself, directly or through the groups inside it: such an item is
// refused, so that moving, scaling, turning, drawing and releasing a group
// always come to an end.
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "graphics/shapes/Object2D.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/core/RuntimeExceptionRaise.h"

namespace {

Group2DObject* AsGroup(RuntimeObject* o) { return reinterpret_cast<Group2DObject*>(o); }

void RaiseOutOfBounds() { RaiseRuntimeExceptionNamed("OutOfBoundsException"); }

bool Resize(Group2DObject* g, uint32_t capacity) {
  if (capacity > 0x0FFFFFFF) return false;
  void* items = realloc(g->items, capacity * sizeof(RuntimeObject*));
  if (!items && capacity) return false;
  g->items = static_cast<RuntimeObject**>(items);
  g->capacity = capacity;
  return true;
}

// Room for one item more.
bool Grow(Group2DObject* g) {
  if (g->count < g->capacity) return true;
  uint32_t step = g->growth ? g->growth : 16;
  return Resize(g, g->capacity + step);
}

// After a removal: gives memory back when more than two increments are
// free, keeping the smallest multiple of the increment above the count.
void Shrink(Group2DObject* g) {
  uint32_t step = g->growth ? g->growth : 16;
  if (g->capacity - g->count <= 2 * step) return;
  Resize(g, (g->count / step + 1) * step);
}

// Whether putting item into group would make the group part of itself:
// the item is the group, or the group sits somewhere inside the item.
bool WouldNest(RuntimeObject* group, RuntimeObject* item) {
  std::vector<RuntimeObject*> pending = {item};
  while (!pending.empty()) {
    RuntimeObject* o = pending.back();
    pending.pop_back();
    if (o == group) return true;
    if (!IsGroupKind(ShapeKind(o))) continue;
    Group2DObject* g = AsGroup(o);
    for (uint32_t i = 0; i < g->count; ++i) pending.push_back(g->items[i]);
  }
  return false;
}

// Refuses an item that would nest the group in itself.
bool Acceptable(RuntimeObject* group, RuntimeObject* item) {
  if (!WouldNest(group, item)) return true;
  RaiseOutOfBounds();
  return false;
}

void InsertAt(RuntimeObject* group, uint32_t index, RuntimeObject* item) {
  Group2DObject* g = AsGroup(group);
  if (!Acceptable(group, item) || !Grow(g)) return;
  RuntimeLockObject(item);
  memmove(&g->items[index + 1], &g->items[index], (g->count - index) * sizeof(RuntimeObject*));
  g->items[index] = item;
  g->count++;
}

void RemoveAt(Group2DObject* g, uint32_t index) {
  RuntimeObject* item = g->items[index];
  memmove(&g->items[index], &g->items[index + 1], (g->count - index - 1) * sizeof(RuntimeObject*));
  g->count--;
  Shrink(g);
  RuntimeUnlockObject(item);
}

void ReleaseItems(RuntimeObject* o) {
  Group2DObject* g = AsGroup(o);
  RuntimeObject** items = g->items;
  uint32_t count = g->count;
  g->items = nullptr;
  g->count = g->capacity = 0;
  for (uint32_t i = 0; i < count; ++i) RuntimeUnlockObject(items[i]);
  free(items);
}

// A new curve of the order from (x1, y1) to (x2, y2) with its control
// points, appended to the figure, which then holds the only reference.
void AddCurve(RuntimeObject* figure, int32_t order, float x1, float y1, float x2, float y2,
              ShapePoint control1 = {0, 0}, ShapePoint control2 = {0, 0}) {
  if (!figure) return;
  RuntimeObject* o = DefinitionNewInstance(CurveShapeClassDefinition());
  if (!o) return;
  CurveShapeObject* c = reinterpret_cast<CurveShapeObject*>(o);
  c->order = order;
  c->base.x = x1;
  c->base.y = y1;
  c->x2 = x2;
  c->y2 = y2;
  c->control[0] = control1;
  c->control[1] = control2;
  Group2DAppend(figure, o);
  RuntimeUnlockObject(o);
}

}  // namespace

extern "C" {

void Group2DConstructor(RuntimeObject* o) {
  AsObject2D(o)->kind = kShapeGroup;
  AsGroup(o)->growth = 16;
}

void Group2DDestructor(RuntimeObject* o) { ReleaseItems(o); }

void FigureShapeConstructor(RuntimeObject* o) {
  AsObject2D(o)->kind = kShapeFigure;
  AsGroup(o)->growth = 16;
}

void FigureShapeDestructor(RuntimeObject* o) { ReleaseItems(o); }

int32_t Group2DCount(RuntimeObject* o, int32_t) { return o ? (int32_t)AsGroup(o)->count : 0; }

void Group2DAppend(RuntimeObject* group, RuntimeObject* item) {
  if (group) InsertAt(group, AsGroup(group)->count, item);
}

void Group2DInsert(RuntimeObject* group, int32_t index, RuntimeObject* item) {
  if (!group) return;
  if (index < 0 || (uint32_t)index > AsGroup(group)->count) return RaiseOutOfBounds();
  InsertAt(group, (uint32_t)index, item);
}

RuntimeObject* Group2DGetItem(RuntimeObject* group, int32_t index) {
  if (!group) return nullptr;
  Group2DObject* g = AsGroup(group);
  if (index < 0 || (uint32_t)index >= g->count) {
    RaiseOutOfBounds();
    return nullptr;
  }
  RuntimeLockObject(g->items[index]);
  return g->items[index];
}

void Group2DSetItem(RuntimeObject* group, int32_t index, RuntimeObject* item) {
  if (!group) return;
  Group2DObject* g = AsGroup(group);
  if (index < 0 || (uint32_t)index >= g->count) return RaiseOutOfBounds();
  if (!Acceptable(group, item)) return;
  RuntimeObject* old = g->items[index];
  RuntimeLockObject(item);
  g->items[index] = item;
  RuntimeUnlockObject(old);
}

void Group2DRemoveByObject(RuntimeObject* group, RuntimeObject* item) {
  if (!group) return;
  Group2DObject* g = AsGroup(group);
  for (uint32_t i = 0; i < g->count; ++i)
    if (g->items[i] == item) return RemoveAt(g, i);
}

void Group2DRemoveByIndex(RuntimeObject* group, int32_t index) {
  if (!group) return;
  Group2DObject* g = AsGroup(group);
  if (index < 0 || (uint32_t)index >= g->count) return RaiseOutOfBounds();
  RemoveAt(g, (uint32_t)index);
}

void FigureShapeAddLine(RuntimeObject* figure, float x1, float y1, float x2, float y2) {
  AddCurve(figure, 0, x1, y1, x2, y2);
}

void FigureShapeAddQuad(RuntimeObject* figure, float x1, float y1, float x2, float y2, float cx1,
                        float cy1) {
  AddCurve(figure, 1, x1, y1, x2, y2, {cx1, cy1});
}

void FigureShapeAddCubic(RuntimeObject* figure, float x1, float y1, float x2, float y2, float cx1,
                         float cy1, float cx2, float cy2) {
  AddCurve(figure, 2, x1, y1, x2, y2, {cx1, cy1}, {cx2, cy2});
}

}  // extern "C"

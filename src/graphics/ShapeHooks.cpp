/*
 * Forwards shape drawing and group requests through one table of function pointers, so that
 * callers need not know the shape code. Each call tests its own hook, so a partly filled table
 * works.
 */
#include "graphics/ShapeHooks.h"

#include "objects/classes/IntrinsicClassRegistry.h"
#include "support/String.h"

namespace {
ShapeHooks gHooks = {};
}  // namespace

// Replaces the whole table: a null member also removes a hook set earlier.
void RegisterShapeHooks(const ShapeHooks& hooks) { gHooks = hooks; }

void ShapePlotObject(Graphics* port, RuntimeObject* shape, int32_t depth) {
  if (gHooks.plotObject && port && shape) gHooks.plotObject(port, shape, depth);
}

void ShapePlotObjectAt(Graphics* port, RuntimeObject* shape, double dx, double dy) {
  if (gHooks.plotObjectAt && port && shape) gHooks.plotObjectAt(port, shape, dx, dy);
}

int32_t ShapeGroupCount(RuntimeObject* group) {
  return gHooks.groupCount && group ? gHooks.groupCount(group) : 0;
}

RuntimeObject* ShapeNewGroup() {
  // A registered maker has the final say; its null is not followed by the class lookup.
  if (gHooks.newGroup) return gHooks.newGroup();
  string name("Group2D");
  RuntimeClass* c = RuntimeLookupClass(name.Storage());
  return c ? RuntimeNewObject(c) : nullptr;
}

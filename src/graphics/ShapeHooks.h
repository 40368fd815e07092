// What pictures and the dialect's Graphics class need of the 2D shapes and
// their plotter: drawing a shape on a port, and the groups that vector
// pictures hold. The shapes fill these in at start-up; until then shapes
// draw nothing, a group counts as empty, and a vector picture's group is
// made from the registered class "Group2D" when there is one.
#pragma once
#include <stdint.h>

#include "objects/RuntimeObject.h"

class Graphics;

struct ShapeHooks {
  // Plots the shape (a group: its items, depth levels deep).
  void (*plotObject)(Graphics* port, RuntimeObject* shape, int32_t depth);
  // Plots the shape moved by (dx, dy).
  void (*plotObjectAt)(Graphics* port, RuntimeObject* shape, double dx, double dy);
  // The number of items of a group.
  int32_t (*groupCount)(RuntimeObject* group);
  // A new empty group (one reference for the caller), or null.
  RuntimeObject* (*newGroup)();
};

// Every member may be null: its default stands.
void RegisterShapeHooks(const ShapeHooks& hooks);

void ShapePlotObject(Graphics* port, RuntimeObject* shape, int32_t depth);
void ShapePlotObjectAt(Graphics* port, RuntimeObject* shape, double dx, double dy);
int32_t ShapeGroupCount(RuntimeObject* group);
RuntimeObject* ShapeNewGroup();

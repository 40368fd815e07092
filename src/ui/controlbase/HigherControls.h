// What the control base, and the windows above it, need of two controls
// that are built on the base in the layer above it: the
// EmbeddedWindowControl that stands for an embedded ContainerControl
// window. The controls layer registers these (RegisterHigherControlLink);
// until it does, no object is an EmbeddedWindowControl.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

struct HigherControlLink {
  bool (*isEmbeddedWindowControl)(RuntimeObject* object);
  // The window an EmbeddedWindowControl stands for (not locked), else null.
  RuntimeObject* (*embeddedWindow)(RuntimeObject* control);
};

void RegisterHigherControlLink(const HigherControlLink& link);
const HigherControlLink& HigherControls();

// What the control base, and the windows above it, need of the controls
// that are built on the base in the layer above: the
// EmbeddedWindowControl that stands for an embedded ContainerControl
// window, and the pages of tab and page panels. The controls layer
// registers these (RegisterHigherControlLink); until it does, no object is
// an EmbeddedWindowControl and no panel has a page.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

struct HigherControlLink {
  bool (*isEmbeddedWindowControl)(RuntimeObject* object);
  // The window an EmbeddedWindowControl stands for (not locked), else null.
  RuntimeObject* (*embeddedWindow)(RuntimeObject* control);
  // A new EmbeddedWindowControl for a ContainerControl window (null while
  // the class is missing).
  RuntimeObject* (*newEmbeddedWindowControl)(RuntimeObject* window);
  // A tab or page panel's current page, counted from 0 as its Value.
  int32_t (*currentPage)(RuntimeObject* control);
  // Once a window has opened: each of its tab and page panels shows the
  // controls of its current page and hides the others.
  void (*updatePanelVisibility)(RuntimeObject* window);
};

void RegisterHigherControlLink(const HigherControlLink& link);
const HigherControlLink& HigherControls();

// A pane that shows a field of a data control on its window: it keeps the
// name of the field's data control and the data control it is bound to,
// and binds and unbinds itself by that name.
#pragma once
#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

class DataAwareClass {
 public:
  virtual ~DataAwareClass() {}
  // Binds the pane to the data control named by dataFieldName, after
  // leaving the one it was bound to (so it stays unbound when the name is
  // empty or names no data control).
  virtual void BindDataControl() = 0;
  // Leaves the bound data control, when there is one, and forgets it.
  virtual void UnbindDataControl() = 0;

  string dataFieldName;                      // "" (ASCII): bound to nothing
  // Not locked (the data control holds the owner instead); the data
  // control clears it when it goes first.
  RuntimeObject* boundDataControl = nullptr;
};

// A pane that shows a field of a data control on its window: it keeps the
// name of the field's data control and the data control it is bound to,
// and binds and unbinds itself by that name.
#pragma once
#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

class DataAwareClass {
 public:
  virtual ~DataAwareClass() {}
  // Binds the pane to the data control named by dataFieldName (unbinds it
  // when the name is empty).
  virtual void BindDataControl() = 0;
  // Leaves the bound data control, when there is one.
  virtual void UnbindDataControl() = 0;

  string dataFieldName;                      // "" (ASCII): bound to nothing
  RuntimeObject* boundDataControl = nullptr;  // not locked
};

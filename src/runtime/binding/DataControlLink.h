// What a data-aware control (edit field, static text, list box, popup
// menu, check box) asks of the DataControl it names on its window: to be
// added to the data control's bound controls under the kind of part it is,
// to be removed again, and to have the current record pushed into them.
// The DataControl lives with the database classes, above the controls,
// and fills this at start-up (RegisterDataControlLink). Until it does, and
// for an object that is no DataControl, nothing binds.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

// The kinds of bound part a data control keeps for each control.
enum DataBoundPart : int32_t {
  kBoundEditField = 0,
  kBoundStaticText = 1,
  kBoundListBox = 2,
  kBoundPopupMenu = 3,
  kBoundCheckBox = 4,
};

struct DataControlLink {
  // Adds (control, part) to the data control's bound controls, holding
  // the control; false (nothing held) when the object is no DataControl.
  bool (*bind)(RuntimeObject* dataControl, RuntimeObject* control, int32_t part);
  // Removes the pair and lets go of the control; no pair changes nothing.
  void (*unbind)(RuntimeObject* dataControl, RuntimeObject* control, int32_t part);
  // Pushes the current record's field values into every bound control.
  void (*update)(RuntimeObject* dataControl);
};
void RegisterDataControlLink(const DataControlLink& link);

bool DataControlBindControl(RuntimeObject* dataControl, RuntimeObject* control, int32_t part);
void DataControlUnbindControl(RuntimeObject* dataControl, RuntimeObject* control, int32_t part);
void DataControlUpdateBoundControls(RuntimeObject* dataControl);

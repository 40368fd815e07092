// The ProgressBar's properties: stored in the control, and handed to the
// pane when there is one.
#include "controls/progressbar/ProgressBar.h"

#include "ui/controlbase/Control.h"

extern "C" {

// Reads answer from the control's fields without asking the pane, so a number set out of range or
// before a pane exists reads back as given. On a null control the getters return 0 and the setters
// do nothing.
int32_t progressValueGetter(RuntimeObject* control, int32_t) {
  return control ? ProgressBarFields(control)->value : 0;
}

void progressValueSetter(RuntimeObject* control, int32_t, int32_t value) {
  if (!control) return;
  if (SubPane* pane = ControlPane(control)) ProgressPaneSetValue(pane, value);
  ProgressBarFields(control)->value = value;
}

int32_t progressMaximumGetter(RuntimeObject* control, int32_t) {
  return control ? ProgressBarFields(control)->maximum : 0;
}

void progressMaximumSetter(RuntimeObject* control, int32_t, int32_t maximum) {
  if (!control) return;
  if (SubPane* pane = ControlPane(control)) ProgressPaneSetMaximum(pane, maximum);
  ProgressBarFields(control)->maximum = maximum;
}

}  // extern "C"

int32_t ProgressFilledLength(int32_t width, int32_t value, int32_t maximum) {
  if (maximum <= 0 || width <= 4 || value <= 0) return 0;
  if (value >= maximum) return width - 4;
  // The product is taken in 64 bits because it can pass the int32_t range. Width 104, value 1,
  // maximum 3: 100 * 1 / 3 = 33.
  return (int32_t)((int64_t)(width - 4) * value / maximum);
}

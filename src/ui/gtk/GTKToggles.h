// A check box or radio button drawn into another port (a picture of the
// window): the indicator and the caption painted with GTK's own painters
// onto the port's drawable, as the widget shows them on the screen.
#pragma once
#include "graphics/fonts/FontSpec.h"
#include "support/platform/GtkForward.h"
#include "support/memory/Toolbox.h"

class Graphics;

enum GTKToggleKind { kGTKToggleCheck, kGTKToggleRadio };

// bounds: the control's, in the port's pane; label: the button's label
// (null: no caption). Nothing is drawn into a port without a drawable.
void GTKPaintToggleInto(Graphics* port, GtkWidget* button, GtkWidget* label,
                        const QN::Rect& bounds, const FontSpec& font, GTKToggleKind kind,
                        bool on, bool enabled);

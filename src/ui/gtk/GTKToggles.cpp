/*
 * Paints a check box or radio button onto another port's drawable, first the indicator and then
 * the caption, using the real button's style. A port that is not a GraphicsGTK is left untouched.
 */
#include "ui/gtk/GTKToggles.h"

#include <gtk/gtk.h>

#include "graphics/port/GraphicsGTK.h"

void GTKPaintToggleInto(Graphics* port, GtkWidget* button, GtkWidget* label,
                        const QN::Rect& bounds, const FontSpec& font, GTKToggleKind kind,
                        bool on, bool enabled) {
  GraphicsGTK* gtkPort = dynamic_cast<GraphicsGTK*>(port);
  GdkDrawable* drawable = gtkPort ? gtkPort->GetGdkDrawable() : nullptr;
  if (!drawable || !button) return;
  QN::Rect mapped;
  gtkPort->MapRect(bounds, false, &mapped);
  int32_t height = bounds.bottom - bounds.top;
  GdkRectangle area = {mapped.left, mapped.top, 18, height};
  // The painters need the style's graphics contexts, which GTK prepares when the widget is
  // realized.
  if (!button->window) gtk_widget_realize(button);
  GtkStateType state = enabled ? GTK_STATE_NORMAL : GTK_STATE_INSENSITIVE;
  GtkShadowType shadow = on ? GTK_SHADOW_IN : GTK_SHADOW_OUT;
  if (kind == kGTKToggleRadio)
    gtk_paint_option(button->style, drawable, state, shadow, &area, button, "checkbox", area.x,
                     area.y, area.width, area.height);
  else
    gtk_paint_check(button->style, drawable, state, shadow, &area, button, "checkbox", area.x,
                    area.y, area.width, area.height);
  // The font must be set before TextHeight is asked; a height of 20 and a text height of 14 put
  // the caption 3 down.
  port->SetFont(font);
  int32_t v = (height - port->TextHeight()) / 2;
  // The clip was 18 wide for the indicator and now spans the control, or the caption, starting at
  // 20, would be cut away.
  area.width = bounds.right - bounds.left;
  if (label)
    gtk_paint_layout(button->style, drawable, state, FALSE, &area, button, "label", area.x + 20,
                     area.y + v, gtk_label_get_layout(GTK_LABEL(label)));
}

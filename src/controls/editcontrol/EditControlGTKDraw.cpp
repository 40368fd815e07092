// The GTK edit pane drawn into a port (a window or control drawn into a
// picture or onto a page): the field's background, its text in the pane's
// font, its frame and its scroll bars, painted with the widget's style
// where the port draws on GDK.
#include <gtk/gtk.h>

#include <string>

#include "controls/editcontrol/EditControlGTK.h"
#include "graphics/port/GraphicsGTK.h"
#include "pane/PanePorts.h"

namespace {

constexpr int32_t kScrollBarRoom = 20;   // what a scroll bar takes of the text area
constexpr int32_t kScrollBarWidth = 16;  // the bar painted

// A bar's trough and a slider at its start (value 0 of 100).
void PaintScrollBar(GtkWidget* widget, GdkDrawable* drawable, const QN::Rect& r,
                    bool horizontal) {
  int32_t w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  gtk_paint_box(widget->style, drawable, GTK_STATE_ACTIVE, GTK_SHADOW_IN, nullptr, widget,
                "trough", r.left, r.top, w, h);
  int32_t sw = horizontal ? MAX(w / 4, 8) : w, sh = horizontal ? h : MAX(h / 4, 8);
  gtk_paint_slider(widget->style, drawable, GTK_STATE_NORMAL, GTK_SHADOW_OUT, nullptr, widget,
                   "slider", r.left, r.top, MIN(sw, w), MIN(sh, h),
                   horizontal ? GTK_ORIENTATION_HORIZONTAL : GTK_ORIENTATION_VERTICAL);
}

}  // namespace

void EditControlGTK::DrawChildren(Graphics* port) {
  GtkWidget* widget = GetWidget();
  const QN::Rect bounds = Bounds();
  QN::Rect text = bounds;
  if (mTextViewKind) {
    if (mVerticalScrollBar) text.right = (int16_t)(text.right - kScrollBarRoom);
    if (mHorizontalScrollBar) text.bottom = (int16_t)(text.bottom - kScrollBarRoom);
  }
  GraphicsGTK* gtkPort = dynamic_cast<GraphicsGTK*>(port);
  GdkDrawable* drawable = gtkPort ? gtkPort->GetGdkDrawable() : nullptr;
  if (drawable && widget) {
    if (!widget->window) gtk_widget_realize(widget);
    QN::Rect r;
    gtkPort->MapRect(text, false, &r);
    gtk_paint_flat_box(widget->style, drawable, (GtkStateType)GTK_WIDGET_STATE(widget),
                       GTK_SHADOW_NONE, nullptr, widget, "entry_bg", r.left, r.top,
                       r.right - r.left, r.bottom - r.top);
  }

  PaneSavedClip saved;
  PaneSaveClip(&saved, port);
  PanePorts().setClip(port, &text);
  port->SetFont(mFont);
  RGBColor previous = port->ForeColor();
  port->SetForeColor(RGBColor{0, 0, 0});
  string shown = GetText(kEncodingUTF8);
  // A password field shows, and so draws, only its mask characters.
  if (!mTextViewKind && !gtk_entry_get_visibility(GTK_ENTRY(widget))) {
    gunichar mask = gtk_entry_get_invisible_char(GTK_ENTRY(widget));
    char bytes[8];
    int32_t n = g_unichar_to_utf8(mask ? mask : '*', bytes);
    std::string masked;
    for (int32_t i = 0, count = GetTextLength(); i < count; ++i) masked.append(bytes, n);
    shown = string(masked.data(), (int32_t)masked.size(), kEncodingUTF8);
  }
  if (mTextViewKind) {
    QN::Rect area = text;
    area.left = (int16_t)(area.left + 4);
    area.top = (int16_t)(area.top + 3);
    area.right = (int16_t)(area.right - 3);
    port->DrawStringWrapped(shown, area, mAlignment);
  } else {
    port->DrawString(shown, bounds.left + 4, bounds.top + port->TextAscent() + 3);
  }
  port->SetForeColor(previous);
  PaneRestoreClip(&saved);

  if (drawable && widget) {
    QN::Rect r;
    gtkPort->MapRect(bounds, false, &r);
    if (mBorder)
      gtk_paint_shadow(widget->style, drawable, GTK_STATE_NORMAL,
                       mTextViewKind ? GTK_SHADOW_ETCHED_IN : GTK_SHADOW_IN, nullptr, widget,
                       "entry", r.left, r.top, r.right - r.left, r.bottom - r.top);
    int32_t shortBy = mHorizontalScrollBar && mVerticalScrollBar ? kScrollBarRoom : 0;
    if (mHorizontalScrollBar) {
      QN::Rect bar = {(int16_t)(r.bottom - kScrollBarWidth), r.left, r.bottom,
                      (int16_t)(r.right - shortBy)};
      PaintScrollBar(widget, drawable, bar, true);
    }
    if (mVerticalScrollBar) {
      QN::Rect bar = {r.top, (int16_t)(r.right - kScrollBarWidth), (int16_t)(r.bottom - shortBy),
                      r.right};
      PaintScrollBar(widget, drawable, bar, false);
    }
  }
  // Panes inside the field, as any pane draws them.
  EditControl::DrawChildren(port);
}

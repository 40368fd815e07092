/*
 * Creates and runs the placeholder pane of a movie player. MediaCreatePane finds the control's
 * place and attaches a new pane there; the pane then draws itself through the graphics port and
 * reports painting, moving, showing and hiding to the media hooks. Its shown flag, kept up to date
 * by ChangeState, decides together with the page whether it can take the focus.
 */
#include "controls/media/MoviePlayerPane.h"

#include <gtk/gtk.h>

#include "ui/controlbase/Control.h"
#include "controls/media/MoviePlayer.h"
#include "graphics/port/Graphics.h"
#include "graphics/media/MediaHooks.h"
#include "pane/CurrentPane.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneControlLink.h"

// The pane stands on the player's window; a player on no window has none.
extern "C" void MediaCreatePane(RuntimeObject* player) {
  if (!player) return;
  ControlPaneSite site = ControlPaneSiteOf(player);
  if (!site.window) return;
  ControlPlacePane(player,
                   new RuntimeMedia(site.window, site.panelIndex, site.bounds, player, site.visible));
}

RuntimeMedia::RuntimeMedia(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
                           RuntimeObject* player, bool shown)
    : SubPane(parent, panelIndex, bounds), mShown(shown), mPlayer(player) {
  // Bounds() is read back from the base class, already constructed here, so the control stores the
  // pane's own rectangle.
  if (player) PaneControlStoreBounds(player, Bounds());
  SetWidget(gtk_drawing_area_new());
  GTKPutPaneWidget(this, shown);
}

void RuntimeMedia::Paint(Graphics*) { MediaPaintHook(this); }

// The placeholder is all there is to draw.
void RuntimeMedia::DrawInto(Graphics* port, bool draw) {
  if (draw) DrawChildren(port);
}

// The frame is drawn after the fill, which would otherwise cover it. The port's colour is put back
// for whatever draws next.
void RuntimeMedia::DrawChildren(Graphics* port) {
  RGBColor previous = port->ForeColor();
  port->SetForeColor(RGBColor{0x2323, 0x2323, 0xFFFF});
  port->FillRect(Bounds());
  port->SetForeColor(RGBColor{0, 0, 0});
  port->DrawRect(Bounds());
  port->SetForeColor(previous);
}

bool RuntimeMedia::MouseDown(int32_t, int32_t, int32_t) {
  SubPane::SetFocus(this);
  PaneSetCurrent(this);
  // True claims the press for this pane.
  return true;
}

bool RuntimeMedia::CanTakeFocus() { return mShown && PageShown(); }

void RuntimeMedia::SetBounds(const QN::Rect& rect, bool redraw) {
  SubPane::SetBounds(rect, redraw);
  // The hook runs after the base class has taken the new bounds, so it sees the new rectangle.
  MediaBoundsHook(this);
}

int32_t RuntimeMedia::ChangeState(int32_t code) {
  if (code == kPaneStateShow || code == kPaneStateHide) {
    // The flag changes before the hook and the redraw, so both find the new state. The code still
    // goes on to the base class.
    mShown = code == kPaneStateShow;
    if (mShown)
      MediaShowHook(this);
    else
      MediaHideHook(this);
    InvalidateBounds();
  }
  return SubPane::ChangeState(code);
}

void RuntimeMedia::InvalidateBounds(bool) {
  PaneSetCurrent(this);
  // A negative inset grows the rectangle: with a border, 10,10 to 110,60 becomes 9,9 to 111,61.
  QN::Rect r = Bounds();
  // The border is drawn around the player.
  if (mPlayer && reinterpret_cast<MoviePlayerInstance*>(mPlayer)->border) QN::InsetRect(&r, -1, -1);
  PaneInvalidateRect(this, r);
}

// The DataControl pane on GTK: a drawing area on which the four buttons
// are painted as GTK button boxes with the stock go-to icons, and the
// caption in a white field between them; the buttons are hit-tested and
// tracked by the pane itself.
#include <gtk/gtk.h>

#include <algorithm>

#include "controls/reports/PaneReports.h"
#include "database/classes/DatabaseCursor.h"
#include "database/datacontrol/DataControl.h"
#include "database/datacontrol/DataControlPane.h"
#include "graphics/port/Graphics.h"
#include "graphics/port/GraphicsGTK.h"
#include "pane/PanePorts.h"
#include "runtime/loop/MainLoopViews.h"
#include "support/memory/Toolbox.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneCall.h"

namespace {

// Paints the record navigator, follows the mouse over it and turns a completed click into a record
// move. The button geometry is computed from the bounds alone, so painting, hit-testing and
// invalidation agree on the same rectangles. The mouse methods leave their state in pressedButton
// and hotButton and invalidate the button, and Paint later reads that state to choose its look. A
// release over the pressed button first asks the delegate, then calls the control's move routine
// unless the move was handled. Application code runs during that step and may destroy the pane, so
// members must not be touched once its death is reported.
constexpr uint16_t kFrameGrey = 0x1313;

// The stock icons, rendered once for the process (menu size); their size
// is taken from the first.
struct ButtonIcons {
  // Indexed by button number minus one, so First is at 0 and Last at 3.
  GdkPixbuf* icons[4] = {};
  int32_t width = 0;
  int32_t height = 0;
};

// The first icon doubles as the mark that the set is loaded. The pixbufs stay referenced by the
// static for later paints, so callers must not unref them.
const ButtonIcons& IconsFor(GtkWidget* widget) {
  static ButtonIcons icons;
  if (icons.icons[0]) return icons;
  // The order must follow DataControlButton, because DrawButton finds its icon by number.
  static const char* const kStock[4] = {GTK_STOCK_GOTO_FIRST, GTK_STOCK_GO_BACK,
                                        GTK_STOCK_GO_FORWARD, GTK_STOCK_GOTO_LAST};
  for (int i = 0; i < 4; ++i)
    icons.icons[i] = gtk_widget_render_icon(widget, kStock[i], GTK_ICON_SIZE_MENU, nullptr);
  if (icons.icons[0]) {
    icons.width = gdk_pixbuf_get_width(icons.icons[0]);
    icons.height = gdk_pixbuf_get_height(icons.icons[0]);
  }
  return icons;
}

}  // namespace

// Bounds of 300 by 20 give 20, since 5 * 20 fits in 300. Bounds of 60 by 20 give 60 / 5 = 12, and
// 300 by 50 gives 50, cut to 35.
int32_t DataControlButtonSize(const QN::Rect& bounds) {
  int32_t width = bounds.right - bounds.left;
  int32_t height = bounds.bottom - bounds.top;
  int32_t size = 5 * height <= width ? height : width / 5;
  return std::min(size, 35);
}

QN::Rect DataControlButtonRect(const QN::Rect& bounds, int32_t button) {
  int32_t s = DataControlButtonSize(bounds);
  // Starting from the whole bounds keeps the full height and the outer edges of First and Last.
  // With bounds from 0 to 300 and s = 20, the buttons span 0-20, 20-40, 260-280 and 280-300.
  QN::Rect r = bounds;
  switch (button) {
    case kDataButtonFirst: r.right = (int16_t)(bounds.left + s); break;
    case kDataButtonPrevious:
      r.left = (int16_t)(bounds.left + s);
      r.right = (int16_t)(bounds.left + 2 * s);
      break;
    case kDataButtonNext:
      r.left = (int16_t)(bounds.right - 2 * s);
      r.right = (int16_t)(bounds.right - s);
      break;
    case kDataButtonLast: r.left = (int16_t)(bounds.right - s); break;
    // An unknown number gives a rectangle of zero width.
    default: r.right = r.left; break;
  }
  return r;
}

// Any other alignment starts at x0.
int32_t DataControlCaptionX(const QN::Rect& bounds, int32_t align, int32_t captionWidth) {
  int32_t s = DataControlButtonSize(bounds);
  int32_t x0 = bounds.left + 2 * s + 5;
  int32_t x = x0;
  // With bounds from 0 to 300, s = 20 and a caption 100 wide, x0 is 45 and centring gives 45 +
  // (260 - 45 - 100 - 5) / 2 = 100. Right alignment gives 260 - 100 - 5 = 155.
  if (align == 1) x = x0 + (bounds.right - 2 * s - x0 - captionWidth - 5) / 2;
  if (align == 2) x = bounds.right - 2 * s - captionWidth - 5;
  // A caption wider than the field would otherwise start under the left buttons: at width 250,
  // right alignment gives 5, which is raised to 45.
  return std::max(x, x0);
}

DataControlPane::DataControlPane(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
                                 RuntimeObject* control, DataControlDelegate* delegate, bool shown)
    : SubPane(parent, panelIndex, bounds), mControl(control), delegate(delegate) {
  // SetWidget connects the generic handlers, the expose handler among them.
  SetWidget(gtk_drawing_area_new());
  GTKPutPaneWidget(this, shown);
}

DataControlPane::~DataControlPane() {
  // MouseDown may have made this pane the tracking view; the runtime must not keep a pointer to it
  // once it is gone.
  if (RuntimeGetTrackingView() == static_cast<LoopView*>(this)) RuntimeClearTrackingView();
  if (cursor.Get()) {
    if (database) cursorClose(cursor.Get());
    cursor = nullptr;
  }
}

// The pointers are cleared before the cursor is closed, so whatever runs during the close finds no
// control, delegate or database here. The destructor later finds no cursor and does not close it a
// second time.
void DataControlPane::ForgetControl() {
  mControl = nullptr;
  delegate = nullptr;
  database = nullptr;
  if (cursor.Get()) {
    cursorClose(cursor.Get());
    cursor = nullptr;
  }
}

void DataControlPane::SetCaption(const string& text) {
  caption = text;
  InvalidateBounds();
}

void DataControlPane::SetTextAlign(int32_t align) {
  textAlign = align;
  InvalidateBounds();
}

void DataControlPane::SetTextColor(uint32_t colour) {
  if (textColor == colour) return;
  textColor = colour;
  InvalidateBounds();
}

void DataControlPane::SetFont(const FontSpec& value) {
  if (FontSpecAssign(&font, &value)) InvalidateBounds();
}

void DataControlPane::InvalidateButton(int32_t button) {
  PaneInvalidateRect(this, DataControlButtonRect(Bounds(), button));
}

int32_t DataControlPane::HitButton(int32_t x, int32_t y) const {
  QN::Point point{y, x};
  for (int32_t button : {kDataButtonFirst, kDataButtonPrevious, kDataButtonNext, kDataButtonLast}) {
    // Relies on the enum's order: First and Previous follow canGoBack, Next and Last follow
    // canGoForward. Paint uses the same test, so a button that looks insensitive for lack of
    // records cannot be hit.
    bool live = button <= kDataButtonPrevious ? canGoBack : canGoForward;
    QN::Rect r = DataControlButtonRect(Bounds(), button);
    if (live && QN::PtInRect(point, &r)) return button;
  }
  return kDataButtonNone;
}

// Drawing

namespace {

void DrawButton(DataControlPane* pane, GraphicsGTK* port, const QN::Rect& rect, int32_t button,
                GtkStateType state) {
  GtkWidget* widget = pane->GetWidget();
  GdkDrawable* drawable = port->GetGdkDrawable();
  if (!widget || !drawable) return;
  // Painting needs the widget's window and its attached style, and realizing the widget provides
  // both.
  if (!widget->window) gtk_widget_realize(widget);
  QN::Rect mapped;
  // GTK paints straight on the drawable, so the rectangle has to be converted from the port's
  // coordinates first.
  port->MapRect(rect, false, &mapped);
  GdkRectangle area = {mapped.left, mapped.top, mapped.right - mapped.left,
                       mapped.bottom - mapped.top};
  if (area.width <= 0 || area.height <= 0) return;
  gtk_paint_box(widget->style, drawable, state, GTK_SHADOW_OUT, &area, widget, nullptr, area.x,
                area.y, area.width, area.height);
  const ButtonIcons& icons = IconsFor(widget);
  GdkPixbuf* icon = icons.icons[button - 1];
  // Leaves 3 pixels on each side of the icon: a 20 by 20 box holds a 14 by 14 icon, drawn at an
  // offset of 3.
  int32_t w = area.width - 6, h = area.height - 6;
  if (!icon || w <= 0 || h <= 0 || icons.width <= 0 || icons.height <= 0) return;
  GdkPixbuf* scaled = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, w, h);
  if (!scaled) return;
  // A new pixbuf's contents are undefined, so it is cleared to transparent before the icon is
  // scaled into it.
  gdk_pixbuf_fill(scaled, 0);
  gdk_pixbuf_scale(icon, scaled, 0, 0, w, h, 0, 0, (double)w / icons.width,
                   (double)h / icons.height, GDK_INTERP_BILINEAR);
  gdk_draw_pixbuf(drawable, nullptr, scaled, 0, 0, area.x + 3, area.y + 3, w, h,
                  GDK_RGB_DITHER_NONE, 0, 0);
  g_object_unref(scaled);
}

}  // namespace

void DataControlPane::Paint(Graphics* port) {
  if (!port || !Shown()) return;
  // A port of another kind gets no buttons, but the field and the caption are still drawn.
  GraphicsGTK* gtkPort = dynamic_cast<GraphicsGTK*>(port);
  const QN::Rect& b = Bounds();
  int32_t s = DataControlButtonSize(b);
  // The font must be set before ShownPart and StringWidth measure the caption with this port.
  port->SetTextFont(font.name);
  port->SetTextSize(font.size);
  port->SetTextStyle(FontSpecGetStyleBits(&font));
  port->SetForeColor(RGBColor{kFrameGrey, kFrameGrey, kFrameGrey});
  if (gtkPort) {
    for (int32_t button : {kDataButtonFirst, kDataButtonPrevious, kDataButtonLast, kDataButtonNext}) {
      bool live = button <= kDataButtonPrevious ? canGoBack : canGoForward;
      GtkStateType state = GTK_STATE_INSENSITIVE;
      // The pressed look comes first, ahead of the enabled and live tests, so a held button stays
      // down even if either changes meanwhile.
      if (pressedButton == button)
        state = GTK_STATE_ACTIVE;
      else if (Enabled() && live)
        state = hotButton == button ? GTK_STATE_PRELIGHT : GTK_STATE_NORMAL;
      DrawButton(this, gtkPort, DataControlButtonRect(b, button), button, state);
    }
  }
  QN::Rect field = b;
  // The field reaches 2 pixels over the buttons on either side and is drawn after them, so its
  // frame lies on top of their edges.
  field.left = (int16_t)(b.left + 2 * s - 2);
  field.right = (int16_t)(b.right - 2 * s + 2);
  port->DrawRect(field);
  QN::InsetRect(&field, 1, 1);
  port->SetForeColor(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
  port->FillRect(field);

  // Multiplying by 257 spreads 8 bits over 16 exactly: 0xFF becomes 0xFFFF and 0x80 becomes
  // 0x8080.
  uint32_t components[3] = {(textColor >> 16 & 0xFF) * 257u, (textColor >> 8 & 0xFF) * 257u,
                            (textColor & 0xFF) * 257u};
  // Dimming mixes one part of the colour with three parts of 0x8000, so 0 becomes 0x6000 and
  // 0xFFFF becomes 0x9FFF. The sum exceeds 16 bits, hence the 32-bit components.
  if (!(Active() && Enabled()))
    for (uint32_t& v : components) v = (v + 0x18000) / 4;
  int32_t baseline = 0;
  GetBaseline(&baseline);
  int32_t x0 = b.left + 2 * s + 5;
  // The margins must match those in DataControlCaptionX. With bounds from 0 to 300 and s = 20, the
  // room is 260 - 5 - 45 = 210.
  int32_t room = b.right - 2 * s - 5 - x0;
  // Only what can show between the buttons is measured and drawn: a cut
  // caption is still wider than the room, which is all the placing needs.
  string shown = port->ShownPart(caption, std::max(room, 0), false, nullptr);
  int32_t x = DataControlCaptionX(b, textAlign, port->StringWidth(shown));
  port->SetForeColor(RGBColor{(uint16_t)components[0], (uint16_t)components[1],
                              (uint16_t)components[2]});
  // The width passed on is what remains to the right of x: a caption placed at 100 with x0 = 45
  // has 210 - 55 = 155 left.
  if (!shown.IsEmpty() && room > 0)
    port->DrawStringCondensed(shown, x, b.top + baseline, room - (x - x0), string("..."));
}

// Measures on a temporary port, which must be disposed of afterwards. The result counts from the
// pane's top: height 20, text height 14 and ascent 11 give 11 + 3 = 14. Without a port the value
// is left as it was, which is why Paint starts from 0.
bool DataControlPane::GetBaseline(int32_t* value) {
  Graphics* port = NewGraphics();
  if (!port) return false;
  port->SetFont(font);
  *value = port->TextAscent() + (Height() - port->TextHeight()) / 2;
  PanePorts().dispose(port);
  return true;
}

void DataControlPane::SetEnabled(bool enable, bool redraw) {
  if (enable == Enabled()) return;
  SubPane::SetEnabled(enable, redraw);
  if (redraw) InvalidateBounds();
}

// The mouse

bool DataControlPane::MouseDown(int32_t x, int32_t y, int32_t) {
  // Cleared first, so a press that hits no live button leaves nothing for MouseUp to act on.
  pressedButton = kDataButtonNone;
  if (!Enabled()) return true;
  int32_t button = HitButton(x, y);
  if (button != kDataButtonNone) {
    pressedButton = button;
    RuntimeSetTrackingView(this);
    InvalidateButton(button);
  }
  return true;
}

void DataControlPane::ClearHover() {
  if (hotButton == kDataButtonNone) return;
  // The old number is kept because the field must already be reset when the button is repainted,
  // yet its rectangle is still needed.
  int32_t old = hotButton;
  hotButton = kDataButtonNone;
  InvalidateButton(old);
}

void DataControlPane::MouseMove(int32_t x, int32_t y) {
  x += Left();
  y += Top();
  // A disabled pane counts as having no button under the mouse, so a highlight left from before is
  // removed at the next move.
  int32_t button = Enabled() ? HitButton(x, y) : kDataButtonNone;
  if (button == kDataButtonNone) {
    ClearHover();
  } else if (button != hotButton) {
    ClearHover();
    hotButton = button;
    InvalidateButton(button);
  }
}

void DataControlPane::MouseExit() { ClearHover(); }

// A release over the pressed button moves, unless the application's
// handler of the move says it has moved itself.
void DataControlPane::MouseUp(int32_t x, int32_t y) {
  // A local copy, since the handlers run below could change pressedButton while this release still
  // has to finish with its own button.
  int32_t button = pressedButton;
  if (button == kDataButtonNone) return;
  QN::Rect r = DataControlButtonRect(Bounds(), button);
  RuntimeObject* control = PaneReportsTo(this, mControl);
  if (control && QN::PtInRect(QN::Point{y, x}, &r)) {
    PaneCallResult call = PaneCallApplication(this, [&] {
      // Keeps the control alive through the handler and the move that follows, even if the
      // application drops its own references.
      ObjectRef hold(control);
      bool handled = false;
      if (delegate) {
        switch (button) {
          case kDataButtonFirst: handled = delegate->MoveFirstRequest(control); break;
          case kDataButtonPrevious: handled = delegate->MovePreviousRequest(control); break;
          case kDataButtonNext: handled = delegate->MoveNextRequest(control); break;
          case kDataButtonLast: handled = delegate->MoveLastRequest(control); break;
        }
      }
      // The handler may have cut the pane off from its control, so reporting is checked again
      // before the move.
      if (handled || !PaneReports(this)) return;
      switch (button) {
        case kDataButtonFirst: DataControlMoveFirst(control); break;
        case kDataButtonPrevious: DataControlMovePrev(control); break;
        case kDataButtonNext: DataControlMoveNext(control); break;
        case kDataButtonLast: DataControlMoveLast(control); break;
      }
    });
    // The pane no longer exists here, so the reset below must be skipped.
    if (call == PaneCallResult::kDied) return;
  }
  // Reset after the move rather than before it, so the button keeps its pressed look while the
  // move runs. A release outside the button also ends here, without moving.
  pressedButton = kDataButtonNone;
  InvalidateButton(button);
}

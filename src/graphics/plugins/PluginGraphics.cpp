// A Graphics object as plug-ins see it: its drawing port's text style,
// origin, GDK graphics context and drawable.
#include "graphics/plugins/PluginGraphics.h"

#include "graphics/port/GraphicsGTK.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "pane/Pane.h"

namespace {

// Every port this program makes is a GraphicsGTK (GraphicsNewForPane).
GraphicsGTK* GtkPortOf(RuntimeObject* g) {
  // The cast is unchecked and holds only while that stays true. A null port stays null, which the
  // callers test for.
  return static_cast<GraphicsGTK*>(GraphicsObjectPort(g));
}

}  // namespace

extern "C" {

void QUILGetGraphicsFontStyle(RuntimeObject* g, QUILfontStyle* style) {
  Graphics* port = GraphicsObjectPort(g);
  if (!port || !style) return;
  // The old name is released before it is overwritten, so the caller must pass a record whose
  // fontName is already initialised.
  RuntimeUnlockString(style->fontName);
  style->fontName = string(port->TextFont()).ExtractStringStorage();
  style->size = port->TextSize();
  // The colour is read through the object's property getter, not from the port, and
  // QUILSetGraphicsStyle writes it back through the matching setter.
  style->color = (uint32_t)graphicsForeColorGetter(g, 0);
  int32_t bits = port->TextStyle();
  style->bold = (bits & kPaneStyleBold) ? 1 : 0;
  style->italic = (bits & kPaneStyleItalic) ? 1 : 0;
  style->underline = (bits & kPaneStyleUnderline) ? 1 : 0;
  style->extra = 0;
}

void QUILSetGraphicsStyle(RuntimeObject* g, const QUILfontStyle* style) {
  Graphics* port = GraphicsObjectPort(g);
  if (!port || !style) return;
  // A null name keeps the port's current font, while size, colour and style are set regardless.
  if (style->fontName) port->SetTextFont(string(style->fontName));
  port->SetTextSize(style->size);
  graphicsForeColorSetter(g, 0, (int32_t)style->color);
  // The style is replaced as a whole: a flag of zero clears its bit, and no bits beyond these
  // three are passed on.
  port->SetTextStyle((style->bold ? kPaneStyleBold : 0) | (style->italic ? kPaneStyleItalic : 0) |
                     (style->underline ? kPaneStyleUnderline : 0));
}

void QUILGetGraphicsOrigin(RuntimeObject* g, int32_t* x, int32_t* y) {
  Graphics* port = GraphicsObjectPort(g);
  // Either pointer may be null when the caller wants only one coordinate.
  if (x) *x = port ? port->OriginX() : 0;
  if (y) *y = port ? port->OriginY() : 0;
}

void QUILSetGraphicsOrigin(RuntimeObject* g, int32_t x, int32_t y) {
  if (Graphics* port = GraphicsObjectPort(g)) port->SetOrigin(x, y);
}

GdkGC* QUILGraphicsDC(RuntimeObject* g) {
  GraphicsGTK* port = GtkPortOf(g);
  return port ? port->GetGC() : nullptr;
}

GdkDrawable* QUILGraphicsGdkDrawable(RuntimeObject* g) {
  GraphicsGTK* port = GtkPortOf(g);
  return port ? port->GetGdkDrawable() : nullptr;
}

}  // extern "C"

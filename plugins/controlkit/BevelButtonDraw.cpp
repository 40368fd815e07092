// The bevel button's drawing: face, icon, frame, caption and menu arrow.
#include <gtk/gtk.h>
#include <stdio.h>
#include <string.h>

#include "BevelButton.h"
#include "support/memory/Toolbox.h"
#include "support/strings/TextEncoding.h"

// Paints a bevel button from back to front: face, icon, frame and edges, caption, then menu arrow.
// BevelDrawButton is the entry: it settles the bevel kind, picks the face colour from the button's
// state and calls the helpers. Two coordinate systems run side by side: icon and arrow are placed
// from the control's bounds in its window, the rest from ox, oy on the drawable. Captions have
// their ampersands resolved first, so that "&Save && Quit" is shown as "Save & Quit".
void BevelShownCaption(const char* text, char* out) {
  for (; *text; text++) {
    if (*text == '&') {
      // A single ampersand is dropped, one at the very end included, since the terminator that
      // follows it is not an ampersand. The output is therefore no longer than the input, and a
      // buffer of the input's size is enough.
      if (text[1] != '&') continue;
      text++;
    }
    *out++ = *text;
  }
  *out = 0;
}

namespace {

// Bevels the button does not draw fall back to the plain one; the seventh
// is a toggle.
void NormaliseBevel(BevelButtonData* data) {
  if (data->bevel == 3 || data->bevel == 5 || data->bevel == 6) data->bevel = 0;
  if (data->bevel == 7) {
    data->bevel = 0;
    data->buttonType = 1;
  }
}

// The icon's place, in window coordinates.
QN::Rect IconRect(BevelButtonData* data, const QN::Rect& bounds) {
  QN::Rect inner = bounds;
  QN::InsetRect(&inner, 2, 2);
  int32_t w = data->iconDescription.width, h = data->iconDescription.height;
  int32_t left = inner.left + data->iconDX;
  int32_t top = inner.top + ((inner.bottom - inner.top) - h) / 2;
  // With inner edges 12 and 108, a 16 pixel icon and an iconDX of 4, left is 16, right is 88 and
  // the centred place of case 1 is 52. Centring ignores iconDX, and iconDY counts only for the top
  // and bottom places.
  int32_t right = inner.right - w - data->iconDX;
  int32_t bottom = inner.bottom - h - data->iconDY;
  switch (data->iconAlign) {
    case 1:
      left = inner.left + ((inner.right - inner.left) - w) / 2;
      break;
    case 3: left = right; break;
    case 4: top = inner.top + data->iconDY; break;
    case 5: top = bottom; break;
    case 6: top = inner.top + data->iconDY; break;
    case 7: top = bottom; break;
    case 8: left = right, top = inner.top + data->iconDY; break;
    case 9: left = right, top = bottom; break;
    default: break;
  }
  QN::Rect at;
  QN::SetRect(&at, left, top, left + w, top + h);
  return at;
}

// The caption's text in UTF-8 as shown, or an empty string.
void CaptionText(BevelButtonData* data, char* out, size_t size) {
  out[0] = 0;
  if (!data->caption) return;
  QUILstringStruct* interpreted = QUILInterpretConstantValue(data->caption);
  // A caption that does not resolve as a constant is converted as it stands.
  QUILstringStruct* utf8 = QUILConvertString(interpreted ? interpreted : data->caption,
                                             kEncodingUTF8);
  const char* text = utf8 ? QUILCString(utf8) : nullptr;
  if (text) {
    // Cut to size - 1 bytes, which leaves room for the terminator. The text is read through utf8,
    // so this has to come before the unlocking below.
    char* copy = g_strndup(text, size - 1);
    BevelShownCaption(copy, out);
    g_free(copy);
  }
  QUILUnlockString(utf8);
  QUILUnlockString(interpreted);
}

PangoLayout* CaptionLayout(void* instance, BevelButtonData* data, const char* text) {
  GtkWidget* widget = QUILGetControlHandle(instance);
  // Both branches give a new layout that the caller must unref. The one made without a widget
  // starts empty and gets its text on the next line.
  PangoLayout* layout = widget ? gtk_widget_create_pango_layout(widget, text)
                               : pango_layout_new(gdk_pango_context_get());
  if (!widget) pango_layout_set_text(layout, text, -1);
  const char* font = data->textFont ? QUILCString(data->textFont) : nullptr;
  if (!font || !*font || strcmp(font, "System") == 0) font = "Sans";
  char description[256];
  snprintf(description, sizeof description, "%s %d", font,
           data->textSize >= 1 ? data->textSize - 3 : 9);
  PangoFontDescription* desc = pango_font_description_from_string(description);
  if (data->bold) pango_font_description_set_weight(desc, PANGO_WEIGHT_BOLD);
  if (data->italic) pango_font_description_set_style(desc, PANGO_STYLE_ITALIC);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  return layout;
}

void DrawCaption(void* instance, BevelButtonData* data, ControlCanvas& canvas, int32_t ox,
                 int32_t oy, int32_t w, int32_t h, const QN::Rect* icon) {
  char text[1024];
  CaptionText(data, text, sizeof text);
  if (!*text) return;
  PangoLayout* layout = CaptionLayout(instance, data, text);
  int tw = 0, th = 0;
  pango_layout_get_pixel_size(layout, &tw, &th);
  int32_t innerLeft = ox + 2, innerRight = ox + w - 2;
  // Centred unless a case below says otherwise: with ox 0, w 100 and a text 40 wide, x is 2 + (96
  // - 40) / 2 = 30.
  int32_t x = innerLeft + ((innerRight - innerLeft) - tw) / 2;
  int32_t y = oy + (h - th) / 2;
  bool beside = false;
  if (icon) {
    switch (data->captionPlacement) {
      case 2: x = icon->right + data->captionDelta, beside = true; break;
      case 3: x = icon->left - tw - data->captionDelta, beside = true; break;
      // Below and above the icon only y changes, so beside stays false and captionAlign still
      // chooses x.
      case 4: y = icon->bottom + 2; break;
      case 5: y = icon->top - th - 2; break;
      default: break;
    }
  }
  if (!beside) {
    switch (data->captionAlign) {
      case 1: x = innerRight - tw - data->captionDelta; break;
      case 0:
      case 2: x = innerLeft + data->captionDelta; break;
      default: break;
    }
  }
  if (QUILGetControlEnabled(instance)) {
    canvas.SetColour(kBlack);
  } else {
    canvas.SetStyleForeground(StyleState::kInsensitive);
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, gdk_pango_attr_embossed_new(TRUE));
    // The layout takes its own reference to the list, so ours is given back at once.
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
  }
  canvas.DrawLayout(x, y, layout);
  g_object_unref(layout);
}

}  // namespace

void BevelDrawButton(void* instance, ControlCanvas& canvas, int32_t ox, int32_t oy,
                     bool intoGraphics) {
  if (!canvas.Ready()) return;
  BevelButtonData* data = BevelData(instance);
  NormaliseBevel(data);
  QN::Rect bounds = ControlBounds(instance);
  int32_t w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
  bool down = data->pressed || data->value;
  bool enabled = QUILGetControlEnabled(instance) != 0;
  // The order matters: a pressed or set button looks active even when disabled, and the pointer
  // being inside counts only for an enabled one.
  StyleState face = down       ? StyleState::kActive
                    : !enabled ? StyleState::kInsensitive
                    : data->inside ? StyleState::kPrelight
                                   : StyleState::kNormal;
  canvas.SetStyleBackground(face);
  canvas.FillRect(ox, oy, w - 1, h - 1);

  // The icon goes through the Graphics object, in window coordinates, and
  // the caption is placed in the drawable's: the icon's place is moved by
  // the same amount for it.
  QN::Rect iconAt, iconShown;
  // The two icon rectangles are filled in only when there is an icon, so the caption gets a null
  // pointer without one.
  bool hasIcon = data->icon != nullptr;
  if (hasIcon) {
    iconAt = IconRect(data, bounds);
    canvas.DrawPicture(data->icon, iconAt, ox, oy, w - 1, h - 1);
    iconShown = iconAt;
    QN::OffsetRect(&iconShown, ox - bounds.left, oy - bounds.top);
  }

  canvas.SetColour(kBlack);
  // GDK's outline reaches one pixel past the given size, so w - 1 makes it cover exactly w pixels:
  // 100 wide runs from ox to ox + 99. It comes after the icon, which may reach to the edge.
  canvas.FrameRect(ox, oy, w - 1, h - 1);
  // Light above and left with grey below and right looks raised; swapping the two when down makes
  // the button look sunken.
  canvas.SetColour(down ? kLightGrey : kWhite);
  canvas.Line(ox + 1, oy + 1, ox + w - 2, oy + 1);
  canvas.Line(ox + 1, oy + 1, ox + 1, oy + h - 2);
  canvas.SetColour(down ? kWhite : kLightGrey);
  canvas.Line(ox + w - 2, oy + 2, ox + w - 2, oy + h - 2);
  canvas.Line(ox + 2, oy + h - 2, ox + w - 2, oy + h - 2);

  DrawCaption(instance, data, canvas, ox, oy, w, h, hasIcon ? &iconShown : nullptr);

  // The menu's arrow in the inner rectangle's bottom right corner, as the
  // popup arrow draws it (in window coordinates).
  if (data->hasMenu == 1 || data->hasMenu == 2) {
    QN::Rect inner = bounds;
    QN::InsetRect(&inner, 2, 2);
    QN::Rect arrow;
    // A value of 1 gives a box 10 by 6 for an arrow facing down (3), and 2 gives one 6 by 10 for
    // an arrow facing right (0).
    if (data->hasMenu == 1)
      QN::SetRect(&arrow, inner.right - 10, inner.bottom - 6, inner.right, inner.bottom);
    else
      QN::SetRect(&arrow, inner.right - 6, inner.bottom - 10, inner.right, inner.bottom);
    drawNonAppearancePopupArrow(instance, canvas, arrow, data->hasMenu == 1 ? 3 : 0, intoGraphics);
  }
}

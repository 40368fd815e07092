// GraphicsGTK: text through the port's one Pango layout, and its metrics.
// The layout and the font description are rebuilt only when the font
// changes; the metrics are kept until then.
#include <gdk/gdk.h>
#include <math.h>
#include <string.h>

#include "graphics/fonts/FontMapping.h"
#include "graphics/port/GraphicsGTK.h"
#include "pane/Pane.h"

namespace {

// One underline attribute list for single lines and one for wrapped text,
// made on first use and kept: each use sets the range to the text's bytes.
PangoAttrList* UnderlineList(bool wrapped, PangoAttribute** attribute) {
  static PangoAttrList* lists[2];
  static PangoAttribute* attributes[2];
  int n = wrapped ? 1 : 0;
  if (!lists[n]) {
    lists[n] = pango_attr_list_new();
    attributes[n] = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
    pango_attr_list_insert(lists[n], attributes[n]);  // the list owns it
  }
  *attribute = attributes[n];
  return lists[n];
}

// The text's bytes as UTF-8: texts of ASCII bytes go as they are, others
// are converted (into holder).
const char* UTF8Text(const string& text, string* holder) {
  if (text.IsEmpty()) return "";
  uint32_t encoding = text.Encoding();
  if (encoding == kEncodingUTF8 || (encoding != kEncodingUTF16 && text.ContainsOnlyASCII()))
    return text.CString();
  *holder = text.GetUTF8String();
  return holder->IsEmpty() ? "" : holder->CString();
}

int32_t PangoPixels(int units) { return (int32_t)lround(units / (double)PANGO_SCALE); }

}  // namespace

void GraphicsGTK::FontChanged() { mFontApplied = 0; }

void GraphicsGTK::UpdateFont() {
  if (!mPane) return;
  if (mFontApplied && mFontDescription) return;
  if (!mContext) {
    if (!gdk_display_get_default()) return;
    mContext = GObjectRef<PangoContext>::Adopt(gdk_pango_context_get());
  }
  FontSpec font;
  font.name = mTextFont;
  font.size = (uint16_t)mTextSize;
  FontSpecSetStyleBits(&font, mTextStyle);
  mFontDescription.reset(GTKMakeFontDescription(font));
  mLayout = GObjectRef<PangoLayout>::Adopt(pango_layout_new(mContext.Get()));
  pango_layout_set_font_description(mLayout.Get(), mFontDescription.get());
  mLayoutWrapped = 0;
  mFontApplied = 1;
  mMetricsValid = 0;
  mNarrowest = 0;
}

// The narrowest of the thin glyphs of the font, each measured as a cluster
// of one layout (once per font). Texts cut to the room this allows are
// wider than the room whenever anything was cut.
int32_t GraphicsGTK::NarrowestGlyph() {
  UpdateFont();
  if (mNarrowest > 0) return mNarrowest;
  PangoLayout* layout = mPane ? LayoutText(string("' .,:;!|ijlI`"), -1, false) : nullptr;
  if (!layout) return 1;
  int32_t narrowest = 0;
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  do {
    PangoRectangle logical;
    pango_layout_iter_get_cluster_extents(iter, nullptr, &logical);
    int32_t width = logical.width / PANGO_SCALE;
    if (logical.width > 0 && (narrowest == 0 || width < narrowest)) narrowest = width;
  } while (pango_layout_iter_next_cluster(iter));
  pango_layout_iter_free(iter);
  mNarrowest = narrowest > 0 ? narrowest : 1;
  return mNarrowest;
}

PangoLayout* GraphicsGTK::Layout() {
  UpdateFont();
  return mFontApplied ? mLayout.Get() : nullptr;
}

PangoLayout* GraphicsGTK::LayoutText(const string& text, int32_t wrapWidth, bool wrapped) {
  PangoLayout* layout = Layout();
  if (!layout) return nullptr;
  string holder;
  const char* bytes = UTF8Text(text, &holder);
  // Pango lays a text out again whenever it is set, even to the text it
  // holds: a text measured and then drawn (a list's cell, a condensed
  // string) is laid out once.
  const char* current = pango_layout_get_text(layout);
  if (!current || strcmp(current, bytes) != 0) pango_layout_set_text(layout, bytes, -1);
  if (wrapWidth >= 0) {
    pango_layout_set_width(layout, wrapWidth * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    mLayoutWrapped = 1;
  } else if (mLayoutWrapped) {
    // Single lines are never wrapped by a width an earlier wrapped text
    // left behind.
    pango_layout_set_width(layout, -1);
    mLayoutWrapped = 0;
  }
  if (mTextStyle & kFontStyleUnderline) {
    PangoAttribute* underline;
    PangoAttrList* list = UnderlineList(wrapped, &underline);
    underline->start_index = 0;
    underline->end_index = (guint)strlen(bytes);
    pango_layout_set_attributes(layout, list);
  } else if (pango_layout_get_attributes(layout)) {
    pango_layout_set_attributes(layout, nullptr);
  }
  return layout;
}

void GraphicsGTK::DrawString(const string& text, int32_t x, int32_t y) {
  GdkDrawable* drawable = GetGdkDrawable();
  GdkGC* gc = drawable ? GetGC() : nullptr;
  if (!gc) return;
  int32_t ascent = TextAscent();
  PangoLayout* layout = LayoutText(text, -1, false);
  if (!layout) return;
  QN::Rect p;
  QN::SetRect(&p, x, y, x, y);
  MapRect(p, false, &p);
  gdk_draw_layout(drawable, gc, p.left, p.top - ascent, layout);
}

void GraphicsGTK::DrawStringWrapped(const string& text, const QN::Rect& rect,
                                    int32_t alignment) {
  GdkDrawable* drawable = GetGdkDrawable();
  GdkGC* gc = drawable ? GetGC() : nullptr;
  if (!gc) return;
  PangoLayout* layout = LayoutText(text, rect.right - rect.left, true);
  if (!layout) return;
  if (alignment == 1) pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
  if (alignment == 2) pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
  QN::Rect p;
  QN::SetRect(&p, rect.left, rect.top, rect.left, rect.top);
  MapRect(p, false, &p);
  gdk_draw_layout(drawable, gc, p.left, p.top, layout);
}

int32_t GraphicsGTK::StringWidth(const string& text) {
  if (!mPane) return 0;
  PangoLayout* layout = LayoutText(text, -1, false);
  if (!layout) return 0;
  int width = 0;
  pango_layout_get_pixel_size(layout, &width, nullptr);
  return width;
}

int32_t GraphicsGTK::StringHeight(const string& text, int32_t wrapWidth) {
  if (!mPane) return 0;
  PangoLayout* layout = LayoutText(text, wrapWidth, true);
  if (!layout) return 0;
  int height = 0;
  pango_layout_get_pixel_size(layout, nullptr, &height);
  return height;
}

void GraphicsGTK::LoadMetrics() {
  UpdateFont();
  if (mMetricsValid || !mContext || !mFontDescription) return;
  pango_context_set_font_description(mContext.Get(), mFontDescription.get());
  auto font = GObjectRef<PangoFont>::Adopt(
      pango_context_load_font(mContext.Get(), mFontDescription.get()));
  if (!font) {
    mAscent = mDescent = mLineHeight = -1;
    return;
  }
  PangoFontMetricsPtr metrics(pango_font_get_metrics(font.Get(), nullptr));
  mAscent = PangoPixels(pango_font_metrics_get_ascent(metrics.get())) - 1;
  mDescent = PangoPixels(pango_font_metrics_get_descent(metrics.get()));
  mLineHeight = mAscent + mDescent;
  mMetricsValid = 1;
}

int32_t GraphicsGTK::TextAscent() {
  LoadMetrics();
  return mAscent;
}

int32_t GraphicsGTK::TextDescent() {
  LoadMetrics();
  return mDescent;
}

int32_t GraphicsGTK::TextHeight() {
  LoadMetrics();
  return mLineHeight;
}

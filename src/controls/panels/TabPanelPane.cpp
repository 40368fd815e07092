// The TabPanel pane on GTK: a GtkNotebook whose pages are empty GtkFixed
// widgets with a GtkLabel as tab label. The controls on the panel are not
// put into the pages: they stay children of the pane with a panel number,
// and the pane shows those of the current tab.
//
// A tab chosen by the user reaches the pane after GTK has switched
// ("switch-page", connected after GTK's own handler); the pane then shows
// the new tab's controls and reports the change once. Switches that the
// pane makes itself (Value, adding and removing tabs) are not taken for
// the user's: it reports those itself, as the application's change, or
// not at all. A tab the user chooses once the pane's events are held
// (PaneReports) shows its controls and reports nothing.
#include <gtk/gtk.h>

#include <algorithm>
#include <vector>

#include "builtins/text/CaptionAccelerators.h"
#include "controls/panels/PanelPanes.h"
#include "graphics/port/Graphics.h"
#include "graphics/port/GraphicsGTK.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/gtk/GTKLabels.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneCall.h"

namespace {

// Set while the pane itself changes the notebook's pages.
bool gSwitching = false;

class SwitchingGuard {
 public:
  SwitchingGuard() : mWas(gSwitching) { gSwitching = true; }
  ~SwitchingGuard() { gSwitching = mWas; }

 private:
  bool mWas;
};

class TabPanelGTK : public TabPanel {
 public:
  TabPanelGTK(TabPanelDelegate* delegate, const FontSpec& font, SubPane* parent,
              int32_t panelIndex, const QN::Rect& bounds, RuntimeObject* control, int32_t facing,
              bool shown);
  ~TabPanelGTK() override;

  void SetFacing(int32_t facing) override;
  void SetFont(const FontSpec& font) override;
  void AppendTab(const string& caption) override;
  void InsertTab(int32_t index, const string& caption) override;
  void RemoveTab(int32_t index) override;
  void SetCaption(int32_t index, const string& caption) override;
  string Caption(int32_t index) override;
  int32_t TabCount() override { return gtk_notebook_get_n_pages(Notebook()); }
  int32_t TabHitTest(int32_t x, int32_t y) override;
  int32_t GetCurrentTab() override { return std::max(0, gtk_notebook_get_current_page(Notebook()) + 1); }
  void SetCurrentTab(int32_t n) override;

  bool CanTakeFocus() override { return Enabled() && Visible() && PageShown(); }
  void FocusGained() override {
    if (TabPanelDelegate* delegate = mDelegate.Reporting()) delegate->GotFocus(this);
  }
  void FocusLost() override {
    if (TabPanelDelegate* delegate = mDelegate.Reporting()) delegate->LostFocus(this);
  }
  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  int32_t MouseDrag(int32_t x, int32_t y) override;
  void MouseUp(int32_t x, int32_t y) override;
  void DrawChildren(Graphics* port) override;
  void BoundsChanged() override;

 private:
  // A tab's caption as given; with mnemonic an '&' marks the mnemonic (the
  // label shows it stripped), without it shows as it is.
  struct TabCaption {
    string text;
    bool mnemonic;
  };
  // The tab's label holds what can show across the panel of its caption.
  void ShowCaption(int32_t index);
  // What a port draws of the tab's caption: the part that can show.
  string ShownCaption(Graphics* port, int32_t index);
  GtkNotebook* Notebook() const { return GTK_NOTEBOOK(GetWidget()); }
  GtkLabel* Label(int32_t index) const;
  void Reported();
  static void SwitchPageSignal(GtkNotebook*, gpointer, guint page, gpointer pane);

  bool mMouseClaimed = false;  // MouseDown claimed the click being tracked
  std::vector<TabCaption> mCaptions;  // a tab's whole caption, in tab order
};

TabPanelGTK::TabPanelGTK(TabPanelDelegate* delegate, const FontSpec& font, SubPane* parent,
                         int32_t panelIndex, const QN::Rect& bounds, RuntimeObject* control,
                         int32_t facing, bool shown)
    : TabPanel(parent, panelIndex, bounds, control, delegate) {
  FontSpecInit(&mFont);
  SetWidget(gtk_notebook_new());
  GTKPutPaneWidget(this, shown);
  SetFont(font);
  SetFacing(facing);
  g_signal_connect_after(GetWidget(), "switch-page", G_CALLBACK(SwitchPageSignal), this);
}

TabPanelGTK::~TabPanelGTK() {
  g_signal_handlers_disconnect_by_func(GetWidget(), (gpointer)SwitchPageSignal, this);
  if (RuntimeGetTrackingView() == static_cast<LoopView*>(this)) RuntimeClearTrackingView();
}

GtkLabel* TabPanelGTK::Label(int32_t index) const {
  GtkWidget* page = gtk_notebook_get_nth_page(Notebook(), index);
  GtkWidget* label = page ? gtk_notebook_get_tab_label(Notebook(), page) : nullptr;
  return label && GTK_IS_LABEL(label) ? GTK_LABEL(label) : nullptr;
}

// Other values leave the notebook as it is, but are kept.
void TabPanelGTK::SetFacing(int32_t facing) {
  static const GtkPositionType kSides[] = {GTK_POS_TOP, GTK_POS_BOTTOM, GTK_POS_LEFT,
                                           GTK_POS_RIGHT};
  if (facing >= 0 && facing <= 3) gtk_notebook_set_tab_pos(Notebook(), kSides[facing]);
  mFacing = facing;
}

void TabPanelGTK::SetFont(const FontSpec& font) {
  FontSpecAssign(&mFont, &font);
  for (int32_t i = 0, n = TabCount(); i < n; ++i)
    if (GtkLabel* label = Label(i)) GTKSetPaneFont(GTK_WIDGET(label), mFont);
}

// The caption shows as it is: an '&' is no mnemonic here.
void TabPanelGTK::AppendTab(const string& caption) {
  GtkWidget* page = gtk_fixed_new();
  GtkWidget* label = gtk_label_new("");
  gtk_widget_show(page);
  gtk_widget_show(label);
  GTKSetPaneFont(label, mFont);
  string shown = GTKLabelShownText(label, caption, Width(), Height(), false).GetUTF8String();
  gtk_label_set_text(GTK_LABEL(label), shown.IsEmpty() ? "" : shown.CString());
  mCaptions.push_back(TabCaption{caption, false});
  bool first = TabCount() == 0;
  {
    SwitchingGuard guard;
    gtk_notebook_append_page(Notebook(), page, label);
  }
  // The first tab becomes the current one.
  if (first) ShowCurrentPanel();
}

// The new tab is added at the end and the captions move up to make room,
// so that the current tab keeps its place (and takes the new caption when
// the tab is inserted there).
void TabPanelGTK::InsertTab(int32_t index, const string& caption) {
  AppendTab(caption);
  int32_t n = TabCount();
  if (index < 0 || index > n) return;
  for (int32_t i = n - 1; i > index; --i) {
    GtkLabel* to = Label(i);
    GtkLabel* from = Label(i - 1);
    if (!to || !from) continue;
    gtk_label_set_use_underline(to, gtk_label_get_use_underline(from));
    gtk_label_set_label(to, gtk_label_get_label(from));
  }
  if (!mCaptions.empty()) {
    mCaptions.pop_back();
    mCaptions.insert(mCaptions.begin() + std::min<size_t>(index, mCaptions.size()),
                     TabCaption{caption, false});
  }
  if (GtkLabel* label = Label(index)) {
    string text = GTKLabelShownText(GTK_WIDGET(label), caption, Width(), Height(), false)
                      .GetUTF8String();
    gtk_label_set_use_underline(label, FALSE);
    gtk_label_set_text(label, text.IsEmpty() ? "" : text.CString());
  }
  PaneInvalidate(this);
  RenumberAbove(index, 1);
  if (index == GetCurrentTab() - 1) ShowCurrentPanel();
}

// When the removed tab was the current one, the tab that takes its place
// becomes current, or the new last tab when it was the last.
void TabPanelGTK::RemoveTab(int32_t index) {
  if (!LockChain()) return;
  ClosePanel(index + 1);
  if (UnlockChain()) return;
  int32_t current = GetCurrentTab() - 1;
  {
    SwitchingGuard guard;
    gtk_notebook_remove_page(Notebook(), index);
  }
  if (index >= 0 && index < (int32_t)mCaptions.size()) mCaptions.erase(mCaptions.begin() + index);
  RenumberAbove(index, -1);
  int32_t n = TabCount();
  if (n == 0) ShowCurrentPanel();
  else if (index == current) SetCurrentTab(std::min(index, n - 1) + 1);
}

void TabPanelGTK::SetCaption(int32_t index, const string& caption) {
  if (index < 0 || index >= (int32_t)mCaptions.size()) return;
  mCaptions[index] = TabCaption{caption, true};
  ShowCaption(index);
}

// The caption as its tab shows it, whole, in UTF-8.
string TabPanelGTK::Caption(int32_t index) {
  if (index < 0 || index >= (int32_t)mCaptions.size() || !Label(index)) return string();
  const TabCaption& caption = mCaptions[index];
  string text = caption.text.GetUTF8String();
  if (caption.mnemonic) CaptionStripAmpersand(text, nullptr);
  return text.IsEmpty() ? string() : text;
}

void TabPanelGTK::ShowCaption(int32_t index) {
  GtkLabel* label = Label(index);
  if (!label || index < 0 || index >= (int32_t)mCaptions.size()) return;
  const TabCaption& caption = mCaptions[index];
  if (caption.mnemonic) {
    GTKSetLabelShownText(GTK_WIDGET(label), caption.text, &mFont, Width(), Height(), false);
    return;
  }
  string text =
      GTKLabelShownText(GTK_WIDGET(label), caption.text, Width(), Height(), false).GetUTF8String();
  gtk_label_set_text(label, text.IsEmpty() ? "" : text.CString());
}

void TabPanelGTK::BoundsChanged() {
  for (int32_t i = 0, n = (int32_t)mCaptions.size(); i < n; ++i) ShowCaption(i);
}

string TabPanelGTK::ShownCaption(Graphics* port, int32_t index) {
  if (index < 0 || index >= (int32_t)mCaptions.size()) return string();
  const TabCaption& caption = mCaptions[index];
  string text = port->ShownPart(caption.text, Width(), false, nullptr);
  if (caption.mnemonic) CaptionStripAmpersand(text, nullptr);
  return text;
}

void TabPanelGTK::SetCurrentTab(int32_t n) {
  ApplicationChange change;
  {
    SwitchingGuard guard;
    gtk_notebook_set_current_page(Notebook(), n - 1);
  }
  Reported();
}

// The controls of the current tab are shown; the delegate, when there is
// one, does that and raises Change.
void TabPanelGTK::Reported() {
  if (TabPanelDelegate* delegate = mDelegate.Reporting()) delegate->PageChanged(this);
  else ShowCurrentPanel();
}

void TabPanelGTK::SwitchPageSignal(GtkNotebook*, gpointer, guint, gpointer data) {
  if (gSwitching) return;
  SwitchingGuard guard;
  static_cast<TabPanelGTK*>(data)->Reported();
}

// A click that no control on the panel takes goes to MouseDown; unless
// that claims it, GTK handles it (a click on a tab selects the tab).
bool TabPanelGTK::MouseDown(int32_t x, int32_t y, int32_t modifiers) {
  if (TabPanel::MouseDown(x, y, modifiers)) return true;
  TabPanelDelegate* delegate = mDelegate.Reporting();
  if (!Enabled() || !delegate) return false;
  bool claimed = false;
  // A pane its handler closed is gone: GTK must not go on with the press.
  if (PaneCallApplication(this, [&] { claimed = delegate->MouseDown(this, x, y); }) ==
      PaneCallResult::kDied)
    return true;
  mMouseClaimed = claimed;
  return claimed;
}

// The drags and the release of a claimed click (the pane is then the
// tracking view); a pane closed by MouseDown never gets here.
int32_t TabPanelGTK::MouseDrag(int32_t x, int32_t y) {
  TabPanelDelegate* delegate = mDelegate.Reporting();
  if (mMouseClaimed && delegate) delegate->MouseDrag(this, x, y);
  return y;
}

void TabPanelGTK::MouseUp(int32_t x, int32_t y) {
  bool claimed = mMouseClaimed;
  mMouseClaimed = false;
  TabPanelDelegate* delegate = mDelegate.Reporting();
  if (claimed && delegate) delegate->MouseUp(this, x, y);
}

// The tab band is as high as the text of the tab font plus 10 pixels;
// each tab is as wide as its caption plus 10, with one pixel between tabs.
// Tabs on the left or right are never hit.
int32_t TabPanelGTK::TabHitTest(int32_t x, int32_t y) {
  Graphics* port = GraphicsNewForPane(this);
  if (!port) return -1;
  port->SetFont(mFont);
  int32_t band = port->TextHeight() + 10;
  int32_t result = -1;
  bool inBand = (mFacing == 0 && y <= band) || (mFacing == 1 && y >= Height() - band);
  if (inBand) {
    int32_t start = 0;
    // Tabs that start beyond the point are not measured.
    for (int32_t i = 0, n = TabCount(); i < n && start <= x; ++i) {
      int32_t width = port->StringWidth(ShownCaption(port, i));
      if (x >= start && x <= start + width + 10) {
        result = i;
        break;
      }
      start += width + 11;
    }
  }
  DisposeGraphics(port);
  return result;
}

// Drawn into another port: the notebook's frame with its tabs, the
// current one joined to the frame, painted by GTK onto the port's
// drawable, then the controls of the current tab.
void TabPanelGTK::DrawChildren(Graphics* port) {
  GraphicsGTK* gtkPort = dynamic_cast<GraphicsGTK*>(port);
  GdkDrawable* drawable = gtkPort ? gtkPort->GetGdkDrawable() : nullptr;
  GtkWidget* widget = GetWidget();
  int32_t n = TabCount();
  if (drawable && widget) {
    if (!widget->window) gtk_widget_realize(widget);
    QN::Rect mapped;
    gtkPort->MapRect(Bounds(), false, &mapped);
    port->SetFont(mFont);
    int32_t band = port->TextHeight() + 10;
    GdkRectangle area = {mapped.left, mapped.top, Width(), Height()};
    GtkStyle* style = widget->style;
    int32_t current = GetCurrentTab() - 1, start = 0, gapStart = 0, gapWidth = 0;
    // Tabs that start beyond the panel's right edge do not show: they are
    // neither measured nor painted.
    for (int32_t i = 0; i < n && start < Width(); ++i) {
      int32_t width = port->StringWidth(ShownCaption(port, i)) + 10;
      if (i == current) gapStart = start, gapWidth = width;
      start += width + 1;
    }
    bool bottom = mFacing == 1;
    int32_t frameTop = bottom ? area.y : area.y + band;
    gtk_paint_box_gap(style, drawable, GTK_STATE_NORMAL, GTK_SHADOW_OUT, &area, widget, "notebook",
                      area.x, frameTop, area.width, area.height - band,
                      bottom ? GTK_POS_BOTTOM : GTK_POS_TOP, gapStart, gapWidth);
    start = 0;
    for (int32_t i = 0; i < n && start < Width(); ++i) {
      string text = ShownCaption(port, i);
      int32_t width = port->StringWidth(text) + 10;
      int32_t tabTop = bottom ? area.y + area.height - band : area.y;
      gtk_paint_extension(style, drawable, i == current ? GTK_STATE_NORMAL : GTK_STATE_ACTIVE,
                          GTK_SHADOW_OUT, &area, widget, "tab", area.x + start, tabTop, width, band,
                          bottom ? GTK_POS_TOP : GTK_POS_BOTTOM);
      int32_t textTop = (bottom ? Height() - band : 0) + 5 + port->TextAscent();
      port->DrawString(text, Left() + start + 5, Top() + textTop);
      start += width + 1;
    }
  }
  SubPane::DrawChildren(port);
}

}  // namespace

TabPanel* TabPanelNewPane(TabPanelDelegate* delegate, const FontSpec& font, SubPane* parent,
                          int32_t panelIndex, const QN::Rect& bounds, RuntimeObject* control,
                          int32_t facing, bool shown) {
  return new TabPanelGTK(delegate, font, parent, panelIndex, bounds, control, facing, shown);
}

// The popup menu pane on GTK: a GtkCombo whose drop-down list is rebuilt
// from the pane's rows after every change of them. The pane's "changed"
// handler on the entry is blocked while the pane itself changes the entry
// (rebuilds, choosing a row by code), so that only the user's picks and
// typing, and the text code sets, report; a choice made by code reports
// explicitly. A rebuild keeps what the entry showed, so that adding or
// removing rows never changes the chosen row behind the application's back.
#include <gtk/gtk.h>
#include <string.h>

#include "builtins/text/CaptionAccelerators.h"
#include "controls/popupmenu/PopupMenuPane.h"
#include "graphics/port/GraphicsGTK.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/gtk/GTKLabels.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneCall.h"
#include "ui/subpane/PaneSignals.h"

int32_t PopupMenuPane::IndexOfTag(RuntimeObject* tag) const {
  for (int32_t i = 0, n = RowCount(); i < n; ++i)
    if (GetRowTag(i) == tag) return i;
  return -1;
}

namespace {

class PopupMenuGTK : public PopupMenuPane {
 public:
  PopupMenuGTK(PopupMenuDelegate* delegate, const FontSpec& font, SubPane* parent,
               int32_t panelIndex, const QN::Rect& bounds, bool editable);
  ~PopupMenuGTK() override;

  void AddRow(const string& text, RuntimeObject* tag) override;
  void AddRows(const std::vector<string>& texts) override;
  void InsertRow(int32_t index, const string& text, RuntimeObject* tag) override;
  void RemoveRow(int32_t index) override;
  void DeleteAllRows() override;
  void SetRow(int32_t index, const string& text) override;
  int32_t RowCount() const override { return (int32_t)mTexts.size(); }
  string GetRow(int32_t index) const override;
  RuntimeObject* GetRowTag(int32_t index) const override;
  void SetRowTag(int32_t index, RuntimeObject* tag) override;
  int32_t GetListIndex() const override;
  void SetListIndex(int32_t index, bool notify) override;
  string GetText() const override;
  void SetText(const string& text) override;

  void SetFont(const FontSpec& font) override;
  void Close() override;
  int32_t ChangeState(int32_t code) override;
  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  void MouseUp(int32_t x, int32_t y) override;
  bool CanTakeFocus() override { return Enabled() && Shown(); }
  void FocusGained() override;
  void FocusLost() override;
  void DrawChildren(Graphics* port) override;

 private:
  // The pane's own changes of the entry reach no handler while one lives.
  struct Quiet {
    explicit Quiet(PopupMenuGTK* p) : pane(p) {
      g_signal_handler_block(pane->Entry(), pane->mChangedId);
    }
    ~Quiet() { g_signal_handler_unblock(pane->Entry(), pane->mChangedId); }
    PopupMenuGTK* pane;
  };

  PopupMenuDelegate* Reporting() const { return Closing() ? nullptr : mDelegate; }
  GtkCombo* Combo() const { return GTK_COMBO(GetWidget()); }
  GtkWidget* Entry() const { return Combo()->entry; }
  GtkList* List() const { return GTK_LIST(Combo()->list); }
  string EntryText() const;
  void SetEntryText(const string& text);
  string RowText(const string& text) const;
  // Hands the rows to the drop-down list (the entry keeps its text).
  void Rebuild();
  void ApplyListFont();
  void SelectQuietly(int32_t index);
  // Reports Change; false when the report closed the pane.
  bool SelectionChanged();
  static void ChangedSignal(GtkEditable*, gpointer pane);

  std::vector<string> mTexts;  // UTF-8
  std::vector<RuntimeObject*> mTags;  // locked, nil allowed
  gulong mChangedId = 0;
  int32_t mLastReported = -1;
};

PopupMenuGTK::PopupMenuGTK(PopupMenuDelegate* delegate, const FontSpec& font, SubPane* parent,
                           int32_t panelIndex, const QN::Rect& bounds, bool editable)
    : PopupMenuPane(parent, panelIndex, bounds, delegate, editable) {
  SetWidget(gtk_combo_new());
  GTKPutPaneWidget(this, true);
  SetFont(font);
  GtkWidget* entry = Entry();
  gtk_editable_set_editable(GTK_EDITABLE(entry), editable);
  // The combo matches a typed text to an item with case counted, so that
  // it never rewrites the text the user typed or code set ("B" stays "B");
  // the chosen row is found without regard to case all the same.
  gtk_combo_set_case_sensitive(Combo(), TRUE);
  mChangedId = g_signal_connect(entry, "changed", G_CALLBACK(ChangedSignal), this);
  SubPane* pane = this;
  g_signal_connect(entry, "grab-focus", G_CALLBACK(PaneGrabFocusSignal), pane);
  g_signal_connect(entry, "button-press-event", G_CALLBACK(PaneButtonPressSignal), pane);
  g_signal_connect(entry, "button-release-event", G_CALLBACK(PaneButtonReleaseSignal), pane);
}

PopupMenuGTK::~PopupMenuGTK() {
  if (GetWidget()) {
    GtkWidget* entry = Entry();
    g_signal_handlers_disconnect_matched(entry, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                         this);
    g_signal_handlers_disconnect_matched(entry, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                         static_cast<SubPane*>(this));
  }
  for (RuntimeObject* tag : mTags)
    if (tag) RuntimeUnlockObject(tag);
  if (RuntimeGetTrackingView() == static_cast<LoopView*>(this)) RuntimeClearTrackingView();
}

string PopupMenuGTK::EntryText() const {
  const char* text = gtk_entry_get_text(GTK_ENTRY(Entry()));
  return text ? string(text, (int32_t)strlen(text), kEncodingUTF8) : string();
}

void PopupMenuGTK::SetEntryText(const string& text) {
  string utf8 = text.GetUTF8String();
  gtk_entry_set_text(GTK_ENTRY(Entry()), utf8.IsEmpty() ? "" : utf8.CString());
}

string PopupMenuGTK::RowText(const string& text) const {
  string utf8 = text.GetUTF8String();
  if (StripsAmpersands()) CaptionStripAmpersand(utf8, nullptr);
  return utf8;
}

void PopupMenuGTK::Rebuild() {
  Quiet quiet(this);
  string shown = EntryText();
  GList* strings = nullptr;
  for (const string& text : mTexts)
    strings = g_list_append(strings, (gpointer)(text.IsEmpty() ? "" : text.CString()));
  gtk_combo_set_popdown_strings(Combo(), strings);
  g_list_free(strings);
  if (!mTexts.empty()) ApplyListFont();
  // GTK may have chosen the first new item: the entry shows what it did.
  if (EntryText().CompareWithCase(shown) != 0) SetEntryText(shown);
}

void PopupMenuGTK::ApplyListFont() {
  GList* items = gtk_container_get_children(GTK_CONTAINER(List()));
  for (GList* item = items; item; item = item->next)
    if (GtkWidget* label = gtk_bin_get_child(GTK_BIN(item->data))) GTKSetPaneFont(label, mFont);
  g_list_free(items);
}

void PopupMenuGTK::AddRow(const string& text, RuntimeObject* tag) {
  if (tag) RuntimeLockObject(tag);
  mTexts.push_back(RowText(text));
  mTags.push_back(tag);
  Rebuild();
}

void PopupMenuGTK::AddRows(const std::vector<string>& texts) {
  for (const string& text : texts) {
    mTexts.push_back(text.GetUTF8String());
    mTags.push_back(nullptr);
  }
  Rebuild();
}

void PopupMenuGTK::InsertRow(int32_t index, const string& text, RuntimeObject* tag) {
  int32_t chosen = GetListIndex();
  if (index < 0 || index > RowCount()) index = RowCount();
  if (tag) RuntimeLockObject(tag);
  mTexts.insert(mTexts.begin() + index, RowText(text));
  mTags.insert(mTags.begin() + index, tag);
  Rebuild();
  // The same number as before is chosen again: a row inserted above the
  // chosen one moves the choice to the row before it.
  SelectQuietly(chosen);
  SelectionChanged();
}

void PopupMenuGTK::RemoveRow(int32_t index) {
  if (index < 0 || index >= RowCount()) return;
  int32_t chosen = GetListIndex();
  RuntimeObject* tag = mTags[index];
  mTexts.erase(mTexts.begin() + index);
  mTags.erase(mTags.begin() + index);
  if (mTexts.empty()) {
    DeleteAllRows();
  } else {
    Rebuild();
    if (chosen >= 0 && chosen < RowCount()) {
      SelectQuietly(chosen);
      // The tag goes after the report: its handler may still read it.
      bool alive = SelectionChanged();
      if (tag) RuntimeUnlockObject(tag);
      (void)alive;
      return;
    }
    // The chosen row is gone: nothing is chosen any more.
    if (chosen >= 0) {
      Quiet quiet(this);
      SetEntryText(string());
    }
  }
  if (tag) RuntimeUnlockObject(tag);
}

void PopupMenuGTK::DeleteAllRows() {
  std::vector<RuntimeObject*> tags;
  tags.swap(mTags);
  bool hadRows = !mTexts.empty();
  mTexts.clear();
  if (hadRows) {
    Quiet quiet(this);
    gtk_combo_set_popdown_strings(Combo(), nullptr);
    if (!mEditable) SetEntryText(string());
  }
  for (RuntimeObject* tag : tags)
    if (tag) RuntimeUnlockObject(tag);
}

void PopupMenuGTK::SetRow(int32_t index, const string& text) {
  if (index < 0 || index >= RowCount()) return;
  mTexts[index] = RowText(text);
  Rebuild();
}

string PopupMenuGTK::GetRow(int32_t index) const {
  if (index < 0 || index >= RowCount()) return string();
  return mTexts[index];
}

RuntimeObject* PopupMenuGTK::GetRowTag(int32_t index) const {
  if (index < 0 || index >= RowCount()) return nullptr;
  return mTags[index];
}

void PopupMenuGTK::SetRowTag(int32_t index, RuntimeObject* tag) {
  if (index < 0 || index >= RowCount()) return;
  if (tag) RuntimeLockObject(tag);
  RuntimeObject* old = mTags[index];
  mTags[index] = tag;
  if (old) RuntimeUnlockObject(old);
}

int32_t PopupMenuGTK::GetListIndex() const {
  string shown = EntryText();
  for (int32_t i = 0, n = RowCount(); i < n; ++i)
    if (mTexts[i].Compare(shown) == 0) return i;
  return -1;
}

void PopupMenuGTK::SelectQuietly(int32_t index) {
  if (index < 0 || index >= RowCount()) return;
  Quiet quiet(this);
  gtk_list_select_item(List(), index);
  // The list may hold that item selected already: the entry shows it anyway.
  SetEntryText(mTexts[index]);
}

void PopupMenuGTK::SetListIndex(int32_t index, bool notify) {
  SelectQuietly(index);
  if (notify) SelectionChanged();
}

bool PopupMenuGTK::SelectionChanged() {
  PopupMenuDelegate* delegate = Reporting();
  if (!delegate) return true;
  if (PaneCallApplication(this, [&] { delegate->Change(this); }) == PaneCallResult::kDied)
    return false;
  mLastReported = GetListIndex();
  return true;
}

string PopupMenuGTK::GetText() const {
  if (mEditable) return EntryText();
  return GetRow(GetListIndex());
}

void PopupMenuGTK::SetText(const string& text) {
  if (mEditable) SetEntryText(text);
}

void PopupMenuGTK::SetFont(const FontSpec& font) {
  mFont = font;
  ApplyListFont();
  GTKSetPaneFont(Entry(), font);
}

// The rows go (their tags let go) before the pane closes.
void PopupMenuGTK::Close() {
  if (!Closing()) DeleteAllRows();
  PopupMenuPane::Close();
}

// The control's action notice: a choice not reported yet is reported.
int32_t PopupMenuGTK::ChangeState(int32_t code) {
  if (code != kPaneStateAction) return PopupMenuPane::ChangeState(code);
  if (GetListIndex() != mLastReported) SelectionChanged();
  return 1;
}

bool PopupMenuGTK::MouseDown(int32_t x, int32_t y, int32_t) {
  PopupMenuDelegate* delegate = Reporting();
  if (!Enabled() || !delegate) return false;
  bool claimed = false;
  PaneCallResult call = PaneCallApplication(
      this, [&] { claimed = delegate->MouseDown(this, x - Left(), y - Top()); });
  // A pane its handler closed is gone: GTK must not go on with the press.
  if (call == PaneCallResult::kDied) return true;
  if (claimed) RuntimeSetTrackingView(this);
  return claimed;
}

void PopupMenuGTK::MouseUp(int32_t x, int32_t y) {
  if (PopupMenuDelegate* delegate = Reporting())
    PaneCallApplication(this, [&] { delegate->MouseUp(this, x - Left(), y - Top()); });
}

void PopupMenuGTK::FocusGained() {
  if (!GTK_WIDGET_HAS_FOCUS(Entry())) gtk_widget_grab_focus(Entry());
  if (PopupMenuDelegate* delegate = Reporting())
    PaneCallApplication(this, [&] { delegate->GotFocus(this); });
}

void PopupMenuGTK::FocusLost() {
  if (PopupMenuDelegate* delegate = Reporting())
    PaneCallApplication(this, [&] { delegate->LostFocus(this); });
}

// Drawn into another port (a picture of the window): the entry with its
// text and the button with its arrow, painted with GTK's own painters.
void PopupMenuGTK::DrawChildren(Graphics* port) {
  GraphicsGTK* gtkPort = dynamic_cast<GraphicsGTK*>(port);
  GdkDrawable* drawable = gtkPort ? gtkPort->GetGdkDrawable() : nullptr;
  GtkWidget* widget = GetWidget();
  if (drawable && widget) {
    if (!widget->window) gtk_widget_realize(widget);
    QN::Rect mapped;
    gtkPort->MapRect(Bounds(), false, &mapped);
    const int32_t kButton = 21;
    GdkRectangle area = {mapped.left, mapped.top, Width(), Height()};
    GdkRectangle entry = {area.x, area.y, area.width > kButton ? area.width - kButton : 0,
                          area.height};
    GtkStateType state = Enabled() ? GTK_STATE_NORMAL : GTK_STATE_INSENSITIVE;
    GtkStyle* style = widget->style;
    gtk_paint_flat_box(style, drawable, state, GTK_SHADOW_NONE, &area, widget, "entry_bg",
                       entry.x, entry.y, entry.width, entry.height);
    PangoLayout* layout = gtk_entry_get_layout(GTK_ENTRY(Entry()));
    int32_t textHeight = 0;
    pango_layout_get_pixel_size(layout, nullptr, &textHeight);
    gtk_paint_layout(style, drawable, state, TRUE, &entry, widget, "entry", entry.x + 4,
                     entry.y + (entry.height - textHeight) / 2, layout);
    gtk_paint_shadow(style, drawable, state, GTK_SHADOW_IN, &area, widget, "entry", entry.x,
                     entry.y, entry.width, entry.height);
    int32_t buttonX = entry.x + entry.width;
    gtk_paint_box(style, drawable, state, GTK_SHADOW_OUT, &area, widget, "vscrollbar", buttonX,
                  area.y + 1, kButton, area.height - 2);
    gtk_paint_arrow(style, drawable, state, GTK_SHADOW_OUT, &area, widget, nullptr,
                    GTK_ARROW_DOWN, TRUE, buttonX + 6, area.y + 6, 10, 5);
  }
  SubPane::DrawChildren(port);
}

// Every change of the entry's text that is not the pane's own: the user's
// pick or typing, or the text code set.
void PopupMenuGTK::ChangedSignal(GtkEditable*, gpointer data) {
  PopupMenuGTK* pane = static_cast<PopupMenuGTK*>(data);
  if (pane->mEditable) {
    PopupMenuDelegate* delegate = pane->Reporting();
    if (delegate && PaneCallApplication(pane, [&] { delegate->TextChanged(pane); }) ==
                        PaneCallResult::kDied)
      return;
  }
  if (pane->GetListIndex() != -1) pane->SelectionChanged();
}

}  // namespace

PopupMenuPane* PopupMenuPaneNew(PopupMenuDelegate* delegate, const FontSpec& font,
                                SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
                                bool editable) {
  return new PopupMenuGTK(delegate, font, parent, panelIndex, bounds, editable);
}

// The popup menu's rows and its chosen row on the GtkCombo's list: one
// GtkListItem per row, added, inserted, removed or changed alone, and the
// choice kept by its index (PopupMenuGTK.h).
#include <gtk/gtk.h>
#include <string.h>

#include "builtins/text/CaptionAccelerators.h"
#include "controls/popupmenu/PopupMenuGTK.h"
#include "graphics/fonts/FontMapping.h"
#include "ui/gtk/GTKLabels.h"
#include "ui/subpane/PaneCall.h"

namespace {

// What a line of a label may hold beyond its width in the narrowest glyph
// (GTKLabelShownText's spare columns and one): a text of no more bytes has
// no more characters than that, and shows whole without being measured.
constexpr int32_t kSpareBytes = 6;

GList* OneItem(GtkWidget* item) { return g_list_prepend(nullptr, item); }

}  // namespace

// The combo's own handler of the list's selection puts the selected row's
// text in the entry whenever the list is not down: a selection the pane makes
// (the list in browse mode may select a row where it was asked to select
// none) must not rewrite the entry behind its back.
void PopupMenuGTK::Quiet::BlockCombo(bool block) {
  GtkCombo* combo = GTK_COMBO(mPane->GetWidget());
  auto match = static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA);
  guint id = g_signal_lookup("selection-changed", GTK_TYPE_LIST);
  if (block)
    g_signal_handlers_block_matched(combo->list, match, id, 0, nullptr, nullptr, combo);
  else
    g_signal_handlers_unblock_matched(combo->list, match, id, 0, nullptr, nullptr, combo);
}

PopupMenuGTK::Quiet::Quiet(PopupMenuGTK* pane) : mPane(pane) {
  if (mPane->mQuiet++ > 0) return;
  g_signal_handler_block(mPane->Entry(), mPane->mChangedId);
  BlockCombo(true);
}

PopupMenuGTK::Quiet::~Quiet() {
  if (--mPane->mQuiet > 0) return;
  g_signal_handler_unblock(mPane->Entry(), mPane->mChangedId);
  BlockCombo(false);
}

string PopupMenuGTK::RowText(const string& text) const {
  string utf8 = text.GetUTF8String();
  if (StripsAmpersands()) CaptionStripAmpersand(utf8, nullptr);
  return utf8;
}

string PopupMenuGTK::ShownText(const string& text) {
  if (text.Length() <= Width() + kSpareBytes) return text;
  return GTKLabelShownText(Entry(), text, Width(), Height(), false);
}

string PopupMenuGTK::EntryTextFor(int32_t index) {
  if (index < 0 || index >= RowCount()) return string();
  return mEditable ? mTexts[index] : ShownText(mTexts[index]);
}

void PopupMenuGTK::ShowRowIn(GtkWidget* item, const string& text) {
  string shown = ShownText(text);
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
  gtk_label_set_text(GTK_LABEL(label), shown.IsEmpty() ? "" : shown.CString());
  if (mFont.underline) GTKUnderlineLabel(label);
  TakeWholeText(item, text, shown);
}

// In the editable pane a pick puts the whole row in the entry, as typing
// could; the item's own text is what the entry takes otherwise.
void PopupMenuGTK::TakeWholeText(GtkWidget* item, const string& text, const string& shown) {
  if (!mEditable) return;
  bool cut = shown.Length() != text.Length();
  if (cut || g_object_get_data(G_OBJECT(item), "gtk-combo-string-value"))
    gtk_combo_set_item_string(GTK_COMBO(GetWidget()), GTK_ITEM(item),
                              cut ? text.CString() : nullptr);
}

// The font's description is made once for every item (making one looks
// the family up among the installed ones).
void PopupMenuGTK::ApplyItemFont(GtkWidget* item) {
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
  gtk_widget_modify_font(label, mItemFont.get());
  if (mFont.underline) GTKUnderlineLabel(label);
}

GtkWidget* PopupMenuGTK::NewItem(const string& text) {
  string shown = ShownText(text);
  GtkWidget* item = gtk_list_item_new_with_label(shown.IsEmpty() ? "" : shown.CString());
  ApplyItemFont(item);
  TakeWholeText(item, text, shown);
  gtk_widget_show(item);
  return item;
}

GtkWidget* PopupMenuGTK::Item(int32_t index) const {
  GtkList* list = GTK_LIST(GTK_COMBO(GetWidget())->list);
  return GTK_WIDGET(g_list_nth_data(list->children, (guint)index));
}

int32_t PopupMenuGTK::SelectedRow() const {
  GtkList* list = GTK_LIST(GTK_COMBO(GetWidget())->list);
  if (!list->selection) return -1;
  return gtk_list_child_position(list, GTK_WIDGET(list->selection->data));
}

void PopupMenuGTK::Choose(int32_t index) {
  Quiet quiet(this);
  mChosen = index;
  gtk_list_select_item(GTK_LIST(GTK_COMBO(GetWidget())->list), index);
  mListSelection = SelectedRow();
  // An item selected already changes nothing: the entry shows the row
  // either way.
  string shown = EntryTextFor(index);
  if (EntryText().CompareWithCase(shown) != 0) SetEntryText(shown);
  // Chosen by code while the list is down: the entry keeps it when the
  // list goes up.
  if (mDown) mEntryAtDrop = EntryText();
}

void PopupMenuGTK::ChooseNothing() {
  Quiet quiet(this);
  mChosen = -1;
  gtk_list_unselect_all(GTK_LIST(GTK_COMBO(GetWidget())->list));
  mListSelection = -1;
  if (!mEditable && !EntryText().IsEmpty()) SetEntryText(string());
}

int32_t PopupMenuGTK::ListTarget() {
  if (mChosen < 0 || !mEditable) return mChosen;
  // Selecting an item while the list is up puts its text in the entry: in
  // the editable pane only an item whose text the entry holds as it stands
  // is selected then. The list down writes nothing into the entry: it
  // highlights the chosen row as ListIndex finds it, without regard to case.
  string row = EntryTextFor(mChosen), entry = EntryText();
  if ((mDown ? row.Compare(entry) : row.CompareWithCase(entry)) != 0) return -1;
  return mChosen;
}

void PopupMenuGTK::SelectTarget(bool exactly) {
  Quiet quiet(this);
  int32_t target = ListTarget();
  GtkList* list = GTK_LIST(GTK_COMBO(GetWidget())->list);
  if (target >= 0 && SelectedRow() != target)
    gtk_list_select_item(list, target);
  else if (target < 0 && exactly && list->selection)
    gtk_list_unselect_all(list);
  mListSelection = SelectedRow();
}

bool PopupMenuGTK::ListSelectsNothing() const {
  return GTK_LIST(GTK_COMBO(GetWidget())->list)->selection == nullptr;
}

// The list may keep an item selected while nothing is chosen: it selects
// the first item it is given whenever it selects none, which would put that
// row's text in the entry at every AddRow. It selects nothing once it
// drops down (ListShown).
void PopupMenuGTK::Resync(const string& entryBefore) {
  Quiet quiet(this);
  string shown = mEditable ? entryBefore : EntryTextFor(mChosen);
  if (EntryText().CompareWithCase(shown) != 0) SetEntryText(shown);
  SelectTarget(false);
}

void PopupMenuGTK::AddRow(const string& text, RuntimeObject* tag) {
  if (tag) RuntimeLockObject(tag);
  mTexts.push_back(RowText(text));
  mTags.push_back(tag);
  // Only a list that selects nothing selects the item it is given.
  bool selects = ListSelectsNothing();
  string before = selects ? EntryText() : string();
  Quiet quiet(this);
  gtk_list_append_items(GTK_LIST(GTK_COMBO(GetWidget())->list), OneItem(NewItem(mTexts.back())));
  if (selects) Resync(before);
}

void PopupMenuGTK::AddRows(const std::vector<string>& texts) {
  if (texts.empty()) return;
  GList* items = nullptr;
  for (const string& text : texts) {
    mTexts.push_back(text.GetUTF8String());
    mTags.push_back(nullptr);
    items = g_list_prepend(items, NewItem(mTexts.back()));
  }
  bool selects = ListSelectsNothing();
  string before = selects ? EntryText() : string();
  Quiet quiet(this);
  gtk_list_append_items(GTK_LIST(GTK_COMBO(GetWidget())->list), g_list_reverse(items));
  if (selects) Resync(before);
}

// The same number as before is chosen again, and reported: a row inserted
// above the chosen one moves the choice to the row before it.
void PopupMenuGTK::InsertRow(int32_t index, const string& text, RuntimeObject* tag) {
  ApplicationChange change;
  int32_t chosen = mChosen;
  if (index < 0 || index > RowCount()) index = RowCount();
  if (tag) RuntimeLockObject(tag);
  mTexts.insert(mTexts.begin() + index, RowText(text));
  mTags.insert(mTags.begin() + index, tag);
  string before = EntryText();
  {
    Quiet quiet(this);
    gtk_list_insert_items(GTK_LIST(GTK_COMBO(GetWidget())->list), OneItem(NewItem(mTexts[index])),
                          index);
  }
  Resync(before);
  if (chosen >= 0) Choose(chosen);
  SelectionChanged();
}

// The same number stays chosen while it is a row (and is reported); the
// chosen row gone from the end leaves nothing chosen.
void PopupMenuGTK::RemoveRow(int32_t index) {
  if (index < 0 || index >= RowCount()) return;
  ApplicationChange change;
  int32_t chosen = mChosen;
  RuntimeObject* tag = mTags[index];
  if (RowCount() == 1) {
    mTags[0] = nullptr;
    DeleteAllRows();
  } else {
    mTexts.erase(mTexts.begin() + index);
    mTags.erase(mTags.begin() + index);
    string before = EntryText();
    {
      Quiet quiet(this);
      gtk_list_clear_items(GTK_LIST(GTK_COMBO(GetWidget())->list), index, index + 1);
    }
    if (chosen >= 0 && chosen < RowCount()) {
      Resync(before);
      Choose(chosen);
      // The tag goes after the report: its handler may still read it.
      SelectionChanged();
    } else if (chosen >= 0) {
      ChooseNothing();
      Quiet quiet(this);
      SetEntryText(string());
    } else {
      Resync(before);
    }
  }
  if (tag) RuntimeUnlockObject(tag);
}

void PopupMenuGTK::DeleteAllRows() {
  std::vector<RuntimeObject*> tags;
  tags.swap(mTags);
  bool hadRows = !mTexts.empty();
  mTexts.clear();
  mChosen = mListSelection = -1;
  if (hadRows) {
    Quiet quiet(this);
    gtk_list_clear_items(GTK_LIST(GTK_COMBO(GetWidget())->list), 0, -1);
    if (!mEditable) SetEntryText(string());
  }
  for (RuntimeObject* tag : tags)
    if (tag) RuntimeUnlockObject(tag);
}

void PopupMenuGTK::SetRow(int32_t index, const string& text) {
  if (index < 0 || index >= RowCount()) return;
  mTexts[index] = RowText(text);
  Quiet quiet(this);
  ShowRowIn(Item(index), mTexts[index]);
  if (index == mChosen && !mEditable) SetEntryText(EntryTextFor(index));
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

// An index of no row leaves the choice and the entry as they are.
void PopupMenuGTK::SetListIndex(int32_t index, bool notify) {
  ApplicationChange change;
  if (index >= 0 && index < RowCount()) Choose(index);
  if (notify) SelectionChanged();
}

int32_t PopupMenuGTK::RowNamedBy(const string& text) const {
  for (int32_t i = 0, n = RowCount(); i < n; ++i)
    if (mTexts[i].Compare(text) == 0) return i;
  return -1;
}

string PopupMenuGTK::GetText() const {
  if (mEditable) return EntryText();
  return GetRow(mChosen);
}

void PopupMenuGTK::SetText(const string& text) {
  if (!mEditable) return;
  ApplicationChange change;
  mTextByCode = true;
  SetEntryText(text);
  mTextByCode = false;
}

// A new width or font shows another part of the long rows.
void PopupMenuGTK::BoundsChanged() {
  PopupMenuPane::BoundsChanged();
  if (Width() == mShownWidth) return;
  mShownWidth = Width();
  Quiet quiet(this);
  GtkList* list = GTK_LIST(GTK_COMBO(GetWidget())->list);
  int32_t i = 0;
  for (GList* node = list->children; node && i < RowCount(); node = node->next, ++i)
    if (mTexts[i].Length() > Width() + kSpareBytes) ShowRowIn(GTK_WIDGET(node->data), mTexts[i]);
  if (mChosen >= 0 && !mEditable) SetEntryText(EntryTextFor(mChosen));
}

void PopupMenuGTK::SetFont(const FontSpec& font) {
  mFont = font;
  mItemFont.reset(GTKMakeFontDescription(font));
  GTKSetPaneFont(Entry(), font);
  Quiet quiet(this);
  GtkList* list = GTK_LIST(GTK_COMBO(GetWidget())->list);
  int32_t i = 0;
  for (GList* node = list->children; node && i < RowCount(); node = node->next, ++i) {
    GtkWidget* item = GTK_WIDGET(node->data);
    ApplyItemFont(item);
    if (mTexts[i].Length() > Width() + kSpareBytes) ShowRowIn(item, mTexts[i]);
  }
  if (mChosen >= 0 && !mEditable) SetEntryText(EntryTextFor(mChosen));
}

// The entry's text changed, not by the pane: in the editable pane the
// user typed (or code set Text), which is a TextChanged, and chooses the
// first row whose text equals the entry's without regard to case (a Change
// when there is one). While the list is down, the combo shows the
// highlighted row in the entry (at a click's release, at the space bar):
// nothing is chosen until the list goes up (ListHidden).
void PopupMenuGTK::EntryChanged() {
  if (!mEditable || (mDown && !mTextByCode)) return;
  mChosen = RowNamedBy(EntryText());
  // What code sets while the list is down stays when it goes up.
  if (mDown) mEntryAtDrop = EntryText();
  PopupMenuDelegate* delegate = mDelegate.Reporting();
  if (delegate && PaneCallApplication(this, [&] { delegate->TextChanged(this); }) ==
                      PaneCallResult::kDied)
    return;
  if (Closing()) return;
  SelectTarget(true);
  if (mChosen >= 0) SelectionChanged();
}

// Reported at once: the entry's key press holds the combo, which a handler
// that closes the window leaves to be destroyed once the press is handled.
bool PopupMenuGTK::StepChoice(int32_t step) {
  int32_t next = mChosen + step;
  if (mChosen < 0 || next < 0 || next >= RowCount()) return false;
  string before = EntryText();
  Choose(next);
  // The entry's text changed as if the row had been picked from the list.
  if (mEditable && EntryText().CompareWithCase(before) != 0) {
    PopupMenuDelegate* delegate = mDelegate.Reporting();
    if (delegate && PaneCallApplication(this, [&] { delegate->TextChanged(this); }) ==
                        PaneCallResult::kDied)
      return true;
  }
  SelectionChanged();
  return true;
}

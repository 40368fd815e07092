// The list box header: building it from the columns, taking it down, and
// what a heading's button reports (clicks and hover).
#include "listbox/core/CommonListboxHeader.h"

#include "graphics/fonts/FontSpec.h"
#include "listbox/core/CommonListbox.h"

namespace {

// The button's rectangle for the header from left to right (kept within the
// header's own left and right).
QN::Rect HeaderButtonRect(const QN::Rect& header, int32_t left, int32_t right) {
  if (left < header.left) left = header.left;
  if (right > header.right) right = header.right;
  QN::Rect r;
  QN::SetRect(&r, left, header.top, right, header.bottom);
  return r;
}

// Closes the node's button and frees the node. A button in the middle of
// reporting to the application outlives its close until the report ends:
// it no longer reports to the freed node.
void FreeNode(CommonListboxHeader* node) {
  if (BevelButton* button = node->Button()) {
    button->SetDelegate(nullptr);
    button->Close();
  }
  delete node;
}

}  // namespace

void CommonListboxBuildHeader(CommonListbox* list) {
  FontSpec font;
  font.name = list->TextFont();
  font.size = (uint16_t)list->TextSize();
  QN::Rect content = list->GetContentRect();
  QN::Rect header;
  int32_t top = content.top - kListboxHeaderHeight + 1;
  QN::SetRect(&header, content.left, top, content.right,
              top + kListboxHeaderHeight + 1 - list->InsetBottom());
  int32_t count = list->ColumnCount();
  if (count == 0) {
    list->SetHasHeading(false);
    list->SetHeaderChanged(true);
    return;
  }
  list->SetHasHeading(true);

  CommonListboxHeader* previous = nullptr;
  CommonListboxHeader* node = list->FirstHeader();
  int32_t left = header.left;
  for (int32_t i = -1; i <= count; ++i) {
    bool filler = i == -1 || i == count;
    int32_t right = i == -1      ? list->Column(0).left - 1
                    : i < count ? list->Column(i).right - 1
                                : header.right;
    QN::Rect r = HeaderButtonRect(header, left, right);
    string caption = filler ? string() : list->Heading(i);
    if (node && node->Button()) {
      BevelButton* button = node->Button();
      node->SetFiller(filler);
      if (button->Caption().CompareWithCase(caption) != 0) button->SetCaption(caption);
      button->SetBounds(r, false);
    } else {
      if (!node) {
        node = new CommonListboxHeader(list, filler);
        if (previous)
          previous->SetNext(node);
        else
          list->SetFirstHeader(node);
      }
      node->SetFiller(filler);
      BevelButton* button = new BevelButton(node, font, list, r, caption, i);
      button->SetPartOfParent();
      node->SetButton(button);
      if (!filler) {
        // A heading shows its column's alignment and sort direction from
        // the start, however late the header is made.
        button->SetAlignment(list->Column(i).alignment, list->Column(i).alignmentOffset);
        button->SetSortDirection(list->SortDirection(i));
      }
      button->SetEnabled(list->Enabled(), false);
      button->SetVisible(list->Visible());
      button->SetPageShown(list->PageShown());
    }
    if (i + 1 < kListboxMaxColumns) left = list->Column(i + 1).left - 1;
    previous = node;
    node = node->Next();
  }

  // Nodes beyond the trailing filler belong to columns that are gone.
  previous->SetNext(nullptr);
  while (node) {
    CommonListboxHeader* next = node->Next();
    FreeNode(node);
    node = next;
  }
  list->SetHeaderChanged(true);
}

void CommonListboxFreeHeaderNodes(CommonListbox* list) {
  CommonListboxHeader* node = list->FirstHeader();
  list->SetFirstHeader(nullptr);
  while (node) {
    CommonListboxHeader* next = node->Next();
    FreeNode(node);
    node = next;
  }
}

void CommonListboxDeleteHeader(CommonListbox* list) {
  CommonListboxFreeHeaderNodes(list);
  list->SetHeaderTracking(false);
  if (list->HeaderCursor()) list->SetHeaderCursor(nullptr);
}

CommonListboxHeader* CommonListboxHeaderNodeFor(CommonListbox* list, int32_t c) {
  int32_t n = 0;
  for (CommonListboxHeader* node = list->FirstHeader(); node; node = node->Next()) {
    if (node->IsFiller()) continue;
    if (n++ == c) return node;
  }
  return nullptr;
}

int32_t CommonListboxHeaderColumnOf(CommonListbox* list, const CommonListboxHeader* target) {
  int32_t n = 0;
  for (CommonListboxHeader* node = list->FirstHeader(); node; node = node->Next()) {
    if (node->IsFiller()) continue;
    if (node == target) return n;
    ++n;
  }
  return -1;
}

bool CommonListboxHeader::Clicked(BevelButton* button) {
  if (mFiller) return false;
  CommonListbox* list = mOwner;
  int32_t column = CommonListboxHeaderColumnOf(list, this);
  if (column < 0) return false;
  for (CommonListboxHeader* node = list->FirstHeader(); node; node = node->Next()) {
    BevelButton* other = node->Button();
    if (node == this || node->IsFiller() || !other || !other->Value()) continue;
    other->SetValue(0);
  }
  button->SetValue(1);
  list->StoreSortDirection(column, button->SortDirection());
  // The application's handler may take the header down: nothing of this
  // node is touched after it.
  list->HeaderPressed(column);
  return false;
}

bool CommonListboxHeader::MouseMoved(BevelButton*, int32_t x, int32_t y) {
  CommonListboxHeaderAdjustCursor(this, x, y);
  return false;
}

bool CommonListboxHeader::MouseMovedAfter(BevelButton* button, int32_t, int32_t) {
  for (CommonListboxHeader* node = mOwner->FirstHeader(); node; node = node->Next()) {
    BevelButton* other = node->Button();
    if (other && other != button && !node->IsFiller() && other->Hover()) other->MouseExit();
  }
  if (!button->Hover()) button->MouseEnter();
  return false;
}

// Computing the columns' widths, and holding a dragged width in its limits.
#include "listbox/core/ColumnWidths.h"

#include <algorithm>

#include "builtins/text/NumberText.h"
#include "listbox/core/CommonListbox.h"
#include "listbox/core/WidthExpression.h"

namespace {

int32_t ContentWidth(CommonListbox* list) {
  QN::Rect content = list->GetContentRect();
  return content.right - content.left;
}

}  // namespace

void CommonListboxComputeColumnWidths(CommonListbox* list) {
  int32_t total = ContentWidth(list);
  // Widths, minimums and maximums each draw on a budget of their own, so a column's minimum takes
  // nothing from the space for the widths.
  int32_t widthBudget = total, minBudget = total, maxBudget = total;
  double widthSum = 0, minSum = 0, maxSum = 0;
  int32_t count = list->ColumnCount();
  for (int32_t c = 0; c < count; ++c) {
    CommonListboxColumn& column = list->Column(c);
    int32_t left = count - c;
    // Reading through CommonListboxWidthExpression turns a width set in pixels back into an
    // expression first. A percent column set to 50 pixels in a list 200 wide is read as 25%, so
    // the new width is not lost here.
    column.actualWidth = ResolveWidthExpression(CommonListboxWidthExpression(list, c),
                                                &widthBudget, total, left, &widthSum);
    column.minWidth = ResolveWidthExpression(CommonListboxMinWidthExpression(list, c), &minBudget,
                                             total, left, &minSum);
    string maxExpression = CommonListboxMaxWidthExpression(list, c);
    // A negative maximum means no limit: it is stored as -1 and takes nothing from maxBudget.
    column.maxWidth = ValCore(maxExpression) >= 0
                          ? ResolveWidthExpression(maxExpression, &maxBudget, total, left, &maxSum)
                          : -1;
  }
  list->SetTotalStarWeight(widthSum);
  if (widthSum != 0) {
    // Pixel and percent columns may take more than the list has: asterisk
    // columns then share nothing (a negative budget would make their
    // shares negative, and the last one the difference, beyond any pane).
    if (widthBudget < 0) widthBudget = 0;
    // A budget of 100 shared by three columns of 1* gives 33 to each of the first two. The third
    // gets the remaining 34, while its share is still 33.
    double unit = widthBudget / widthSum;
    for (int32_t c = 0; c < count; ++c) {
      if (widthBudget < 0) widthBudget = 0;
      double weight = 0;
      if (ParseWidthExpression(list->Column(c).widthExpression, &weight) != kWidthAsterisk)
        continue;
      int32_t share = WidthPixels(unit * weight);
      if (c == count - 1) {
        // The last asterisk column takes what truncation left over.
        list->Column(c).actualWidth = WidthPixels(widthBudget);
        // The truncated share is kept beside the real width, since the constraint below reads it
        // as the last column's width.
        list->SetLastStarShare(share);
      } else {
        list->Column(c).actualWidth = share;
      }
      widthBudget -= share;
    }
  }
  CommonListboxUpdateColumnWidths(list);
  if (list->HasHeading())
    CommonListboxBuildHeader(list);
  else
    list->SetHeaderChanged(true);
}

// Nothing is stored in the list: the held width goes back through the pointer, and
// column.actualWidth still counts as the width before the change.
int32_t CommonListboxConstrainColumnWidth(CommonListbox* list, int32_t c, int32_t* width,
                                          int32_t x) {
  const CommonListboxColumn& column = list->Column(c);
  int32_t w = *width;
  int32_t state = kWidthFree;
  int32_t low = w, high = w;
  // A width exactly on a limit already counts as held by it.
  if (w <= column.minWidth) {
    state = kWidthAtMinimum;
    low = column.minWidth;
  } else if (column.maxWidth != -1 && w >= column.maxWidth) {
    state = kWidthAtMaximum;
    high = column.maxWidth;
  }
  int32_t count = list->ColumnCount();
  if (list->TotalStarWeight() != 0 && c + 1 < count) {
    // The next column gives way.
    const CommonListboxColumn& following = list->Column(c + 1);
    bool nextIsLast = c + 1 == count - 1;
    int32_t next = nextIsLast ? list->LastStarShare() : following.actualWidth;
    // What this column gains the next one loses: going from 100 to 120 beside a column of 80
    // leaves that one 60.
    int32_t newNext = next + (column.actualWidth - w);
    if (newNext > 0 && newNext > following.minWidth) {
      if (newNext >= following.maxWidth && following.maxWidth != -1) {
        state = kWidthAtMinimum;
        // If the next column is 80 wide and may have at most 90, this one cannot shrink from 100
        // below 100 + 80 - 90 = 90.
        low = std::max(low, column.actualWidth + next - following.maxWidth);
      }
    } else {
      state = kWidthAtMaximum;
      // If the next column needs at least 70, this one can grow from 100 to 110 at most, or to 111
      // when the next is the last.
      high = std::min(high, column.actualWidth + next - following.minWidth + (nextIsLast ? 1 : 0));
    }
    // The pointer is held inside the row area.
    QN::Rect content = list->GetContentRect();
    if (x <= content.left) {
      // The width is moved by as much as the pointer lies outside: with the left edge at 10 and x
      // at 4, it grows by 6.
      w = w + content.left - x;
      state = kWidthAtMinimum;
    } else if (x > content.right) {
      w = w + content.right - x + 1;
      state = kWidthAtMaximum;
    }
  }
  // Only one bound is applied, the one belonging to the state that was set last.
  if (state == kWidthAtMinimum) w = std::max(w, low);
  if (state == kWidthAtMaximum) w = std::min(w, high);
  *width = w;
  return state;
}

// Reading and setting the columns' width expressions, and setting a width
// in pixels.
#include <math.h>

#include <string>

#include "builtins/text/NumberText.h"
#include "listbox/core/CommonListbox.h"
#include "listbox/core/ColumnWidths.h"
#include "listbox/core/WidthExpression.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "support/report/FailureReport.h"

namespace {

int32_t ContentWidth(CommonListbox* list) {
  QN::Rect content = list->GetContentRect();
  return content.right - content.left;
}

// The number as the dialect's Str writes it (7 significant digits).
string NumberText(double value) { return FormatNumber(value, -1, 7); }

// The expression rebuilt from the pixels when they were set directly. A
// percent column of a list without width keeps its text (and stays stale,
// so that a later read with a width rebuilds it).
string Rebuilt(CommonListbox* list, string* expression, bool* stale, int32_t pixels) {
  if (!*stale) return *expression;
  double value = 0;
  switch (ParseWidthExpression(*expression, &value)) {
    case kWidthPercent: {
      int32_t total = ContentWidth(list);
      if (total == 0) return *expression;
      *expression = NumberText(pixels * 100.0 / total) + string("%");
      break;
    }
    case kWidthPixels: *expression = string(std::to_string(pixels).c_str()); break;
    case kWidthAsterisk:
      // Asterisk columns are never marked stale.
      RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "CommonListbox", __LINE__,
                           "not possible", nullptr);
      break;
    default: break;
  }
  *stale = false;
  return *expression;
}

// Pixels of a minimum or maximum expression; false (nothing to store) for
// an asterisk or an invalid expression.
bool LimitPixels(CommonListbox* list, const string& expression, const char* property,
                 int32_t* pixels) {
  double value = 0;
  switch (ParseWidthExpression(expression, &value)) {
    case kWidthPercent: *pixels = WidthPixels(ContentWidth(list) * value / 100); return true;
    case kWidthPixels: *pixels = WidthPixels(value); return true;
    case kWidthAsterisk:
      RuntimeRaiseExceptionWithMessage(
          UnsupportedFormatExceptionClassDefinition(),
          string(property) + string(" doesn't support the Asterisk ('*') format."), 0);
      return false;
    default: return false;
  }
}

bool IsAsterisk(const CommonListboxColumn& column) {
  return WidthExpressionKind(column.widthExpression) == kWidthAsterisk;
}

// After a drag between columns with asterisk columns among them: every
// asterisk column's weight is written from its width, the narrowest (of at
// least 1 pixel) becoming 1*.
void NormaliseAsteriskWeights(CommonListbox* list) {
  int32_t count = list->ColumnCount();
  auto widthOf = [&](int32_t c) {
    return c == count - 1 ? list->LastStarShare() : list->Column(c).actualWidth;
  };
  double reference = 0;
  for (int32_t c = 0; c < count; ++c) {
    if (!IsAsterisk(list->Column(c))) continue;
    int32_t w = widthOf(c);
    if (reference == 0 ? w > 0 : (w < reference && w >= 1)) reference = w;
  }
  if (reference == 0) reference = 1.0;
  double total = 0;
  for (int32_t c = 0; c < count; ++c) {
    CommonListboxColumn& column = list->Column(c);
    if (!IsAsterisk(column)) continue;
    column.widthExpression = NumberText(widthOf(c) / reference) + string("*");
    double weight = 0;
    ParseWidthExpression(column.widthExpression, &weight);
    total += weight;
  }
  // The total stays the sum of the weights written.
  list->SetTotalStarWeight(total);
}

}  // namespace

string CommonListboxWidthExpression(CommonListbox* list, int32_t c) {
  CommonListboxColumn& column = list->Column(c);
  return Rebuilt(list, &column.widthExpression, &column.widthStale, column.actualWidth);
}

string CommonListboxMinWidthExpression(CommonListbox* list, int32_t c) {
  CommonListboxColumn& column = list->Column(c);
  return Rebuilt(list, &column.minWidthExpression, &column.minStale, column.minWidth);
}

string CommonListboxMaxWidthExpression(CommonListbox* list, int32_t c) {
  CommonListboxColumn& column = list->Column(c);
  return Rebuilt(list, &column.maxWidthExpression, &column.maxStale, column.maxWidth);
}

void CommonListboxSetWidthExpression(CommonListbox* list, int32_t c, const string& expression) {
  double value = 0;
  int32_t kind = ParseWidthExpression(expression, &value);
  if (kind == kWidthInvalid) return;
  CommonListboxColumn& column = list->Column(c);
  double weight = list->TotalStarWeight();
  double old = 0;
  if (ParseWidthExpression(CommonListboxWidthExpression(list, c), &old) == kWidthAsterisk)
    weight -= old;
  if (kind == kWidthPercent) column.actualWidth = WidthPixels(ContentWidth(list) * value / 100);
  if (kind == kWidthPixels) column.actualWidth = WidthPixels(value);
  if (kind == kWidthAsterisk) weight += value;
  list->SetTotalStarWeight(weight);
  column.widthExpression = expression;
  column.widthStale = false;
  if (list->TotalStarWeight() > 0) CommonListboxComputeColumnWidths(list);
}

void CommonListboxSetMinWidthExpression(CommonListbox* list, int32_t c, const string& expression) {
  int32_t pixels = 0;
  if (!LimitPixels(list, expression, "MinWidthExpression", &pixels)) return;
  CommonListboxColumn& column = list->Column(c);
  column.minWidth = pixels;
  column.minWidthExpression = expression;
  column.minStale = false;
}

void CommonListboxSetMaxWidthExpression(CommonListbox* list, int32_t c, const string& expression) {
  int32_t pixels = 0;
  if (!LimitPixels(list, expression, "MaxWidthExpression", &pixels)) return;
  CommonListboxColumn& column = list->Column(c);
  column.maxWidth = ValCore(expression) < 0 ? -1 : pixels;
  column.maxWidthExpression = expression;
  column.maxStale = false;
}

void CommonListboxSetActualWidth(CommonListbox* list, int32_t c, int32_t pixels) {
  CommonListboxColumn& column = list->Column(c);
  if (list->TotalStarWeight() == 0) {
    column.actualWidth = pixels;
    // An asterisk column (of weight 0, with none heavier) keeps its
    // expression: only pixel and percent expressions are rebuilt.
    if (!IsAsterisk(column)) column.widthStale = true;
  } else {
    int32_t count = list->ColumnCount();
    if (c + 1 >= count) return;  // the last column takes what the others leave
    CommonListboxColumn& next = list->Column(c + 1);
    int32_t delta = pixels - column.actualWidth;
    column.actualWidth = pixels;
    next.actualWidth -= delta;
    if (c + 1 == count - 1) list->SetLastStarShare(list->LastStarShare() - delta);
    if (!IsAsterisk(column)) column.widthStale = true;
    if (!IsAsterisk(next)) next.widthStale = true;
    if (IsAsterisk(column) || IsAsterisk(next)) NormaliseAsteriskWeights(list);
  }
  CommonListboxUpdateColumnWidths(list);
  if (list->HasHeading()) CommonListboxBuildHeader(list);
  list->ColumnWidthChanged(c);
}

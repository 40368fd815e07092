/*
 * Turns column width texts into pixels or asterisk weights. ResolveWidthExpression carries
 * remaining and asteriskSum from one column to the next, so columns must be resolved in order. An
 * asterisk column takes no pixels here; its weight is only summed, for the caller to share out.
 */
#include "listbox/core/WidthExpression.h"

#include <math.h>

#include "builtins/text/NumberText.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"

namespace {

int32_t KindOfLastByte(const string& expression) {
  if (expression.Length() <= 0) return kWidthAsterisk;
  char last = expression.CString()[expression.Length() - 1];
  if (last == '%') return kWidthPercent;
  if (last == '*') return kWidthAsterisk;
  if (last >= '0' && last <= '9') return kWidthPixels;
  RuntimeRaiseExceptionWithMessage(UnsupportedFormatExceptionClassDefinition(),
                                   string("Unrecognized expression '") + expression + string("'"),
                                   0);
  // Reached when the raise returns; ResolveWidthExpression then falls back to the equal share.
  return kWidthInvalid;
}

}  // namespace

int32_t WidthPixels(double value) {
  // Tested first: NaN fails both comparisons below, and casting it to an integer is undefined.
  if (isnan(value)) return 0;
  if (value > 32767.0) return 32767;
  if (value < -32768.0) return -32768;
  return (int32_t)value;
}

int32_t ParseWidthExpression(const string& expression, double* value) {
  if (expression.Length() <= 0) {
    *value = 1.0;
    return kWidthAsterisk;
  }
  double number = ValCore(expression);
  *value = number < 0 ? 0.0 : number;
  int32_t kind = KindOfLastByte(expression);
  // A lone asterisk has no digits to read, so its weight is set here; "0*" is longer and keeps 0.
  if (kind == kWidthAsterisk && expression.Length() == 1) *value = 1.0;
  return kind;
}

int32_t WidthExpressionKind(const string& expression) { return KindOfLastByte(expression); }

int32_t ResolveWidthExpression(const string& expression, int32_t* remaining, int32_t total,
                               int32_t columnsLeft, double* asteriskSum) {
  // With 90 pixels remaining and 3 columns left, an invalid expression gets 30.
  int32_t share = columnsLeft > 0 ? *remaining / columnsLeft : 0;
  if (share < 0) share = 0;
  double value = 0;
  int32_t pixels;
  switch (ParseWidthExpression(expression, &value)) {
    case kWidthPercent: pixels = WidthPixels(total * value / 100); break;
    case kWidthPixels: pixels = WidthPixels(value); break;
    case kWidthAsterisk:
      pixels = 0;
      *asteriskSum += value;
      break;
    default: pixels = share; break;
  }
  *remaining -= pixels;
  return pixels;
}

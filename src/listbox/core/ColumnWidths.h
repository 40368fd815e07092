// The columns' pixel widths from their width expressions: computing all of
// them, reading an expression (rebuilt from the pixels after a width was
// set in pixels), setting expressions and widths, and holding a width that
// the user drags within the column's limits. Pixel and percent columns are
// served first, in column order; asterisk columns share what they leave.
#pragma once
#include <stdint.h>

#include "listbox/core/CommonListbox.h"
#include "support/strings/String.h"

// What holds a dragged width (CommonListboxConstrainColumnWidth).
enum { kWidthFree = 0, kWidthAtMinimum = 1, kWidthAtMaximum = 2 };

// CommonListboxComputeColumnWidths: listbox/core/CommonListbox.h.

// Column c's expressions, each rebuilt first when its pixels were set.
string CommonListboxWidthExpression(CommonListbox* list, int32_t c);
string CommonListboxMinWidthExpression(CommonListbox* list, int32_t c);
string CommonListboxMaxWidthExpression(CommonListbox* list, int32_t c);

// An invalid expression raises UnsupportedFormatException and changes
// nothing; so does an asterisk in a minimum or maximum.
void CommonListboxSetWidthExpression(CommonListbox* list, int32_t c, const string& expression);
void CommonListboxSetMinWidthExpression(CommonListbox* list, int32_t c, const string& expression);
void CommonListboxSetMaxWidthExpression(CommonListbox* list, int32_t c, const string& expression);

// The width in pixels, set by code or by the user's drag. With asterisk
// columns the next column gives or takes the difference (the last column
// cannot be set) and the asterisk weights are written anew from the widths.
void CommonListboxSetActualWidth(CommonListbox* list, int32_t c, int32_t pixels);

// Holds a dragged width within the column's limits and, with asterisk
// columns, the next column's and the row area's (pointer at x). Answers
// kWidthFree, kWidthAtMinimum or kWidthAtMaximum.
int32_t CommonListboxConstrainColumnWidth(CommonListbox* list, int32_t c, int32_t* width,
                                          int32_t x);

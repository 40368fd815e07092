/* listbox_drawing.c as an application of version 4143 (its version
 * record, listbox_drawing_old.rsrc): a selected cell of a hierarchical
 * list keeps what its CellBackgroundPaint handler painted. */
#include "../listbox_drawing/listbox_drawing.c"

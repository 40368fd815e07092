/* The print library (libgnomeprintui-2-2) as the runtime binds it at run
 * time: the library names tried, the 27 functions in binding order with
 * their C signatures, and the one record it hands back (the unit of a
 * length). Shared with the stand-in library of the tests, which implements
 * these functions; C, so that both include it.
 *
 * The library's objects (job, context, configuration) are GObjects, the
 * dialog a GtkDialog; the runtime sees them as opaque pointers.
 *
 * Unit record (i386):
 *   0  u32     version (low 8 bits), base kind (next 8 bits)
 *   4  double  unittobase: the factor to the base unit (points for lengths)
 *  12  char*   name, 16 abbreviation, 20 plural, 24 plural abbreviation
 */
#ifndef QN_GRAPHICS_PRINTING_PRINTLIBRARY_H
#define QN_GRAPHICS_PRINTING_PRINTLIBRARY_H

#include <stddef.h>
#include <stdint.h>

#include "support/records/RecordLayout.h"

#define QN_PRINT_LIBRARY_NAME "libgnomeprintui-2-2.so"

typedef struct QNPrintUnit {
  uint32_t versionAndBase;
  double unittobase;
  const char* name;
  const char* abbr;
  const char* plural;
  const char* abbrPlural;
} QNPrintUnit;
QN_ASSERT_OFFSET(QNPrintUnit, unittobase, 4);
QN_ASSERT_OFFSET(QNPrintUnit, name, 12);
QN_ASSERT_OFFSET(QNPrintUnit, abbrPlural, 24);
QN_ASSERT_SIZE(QNPrintUnit, 28);

/* Flags of the dialog and its page-range part. */
#define QN_PRINT_DIALOG_FLAGS 3
#define QN_PRINT_RANGE_FLAGS 6

/* X(name, result, parameters): the functions, in binding order. */
#define QN_PRINT_LIBRARY_FUNCTIONS(X)                                                          \
  X(gnome_print_job_new, void*, (void* config))                                               \
  X(gnome_print_job_get_context, void*, (void* job))                                          \
  X(gnome_print_beginpage, int, (void* context, const char* name))                            \
  X(gnome_print_showpage, int, (void* context))                                               \
  X(gnome_print_moveto, int, (void* context, double x, double y))                             \
  X(gnome_print_show, int, (void* context, const char* text))                                 \
  X(gnome_print_job_close, int, (void* job))                                                  \
  X(gnome_print_job_print_to_file, int, (void* job, char* output))                            \
  X(gnome_print_dialog_new, void*, (void* job, const char* title, int flags))                 \
  X(gnome_print_job_get_config, void*, (void* job))                                           \
  X(gnome_print_config_dump, void, (void* config))                                            \
  X(gnome_print_config_get_double, int, (void* config, const char* key, double* value))       \
  X(gnome_print_config_get_int, int, (void* config, const char* key, int* value))             \
  X(gnome_print_config_get, char*, (void* config, const char* key))                           \
  X(gnome_print_dialog_construct_range_page, void,                                            \
    (void* dialog, int flags, int start, int end, const char* currentLabel,                   \
     const char* rangeLabel))                                                                 \
  X(gnome_print_dialog_get_type, unsigned long, (void))                                       \
  X(gnome_print_dialog_get_range_page, int, (void* dialog, int* start, int* end))             \
  X(gnome_print_config_get_length, int,                                                       \
    (void* config, const char* key, double* value, const QNPrintUnit** unit))                 \
  X(gnome_print_job_print, int, (void* job))                                                  \
  X(gnome_print_rgbimage, int,                                                                \
    (void* context, const unsigned char* data, int width, int height, int rowstride))         \
  X(gnome_print_dialog_construct, void, (void* dialog, void* job, const char* title, int flags)) \
  X(gnome_print_gsave, int, (void* context))                                                  \
  X(gnome_print_grestore, int, (void* context))                                               \
  X(gnome_print_concat, int, (void* context, const double* matrix))                           \
  X(gnome_print_translate, int, (void* context, double x, double y))                          \
  X(gnome_print_rect_stroked, int, (void* context, double x, double y, double w, double h))   \
  X(gnome_print_line_stroked, int, (void* context, double x0, double y0, double x1, double y1))

#endif

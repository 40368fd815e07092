/* The stand-in print library. Everything happens in the folder named by
 * QN_PRINT_TEST_FOLDER (the working folder without it):
 *   printer.conf  read when a job is made: "key=value" lines; lengths are
 *                 "NUMBER UNIT" with UNIT pt, in or mm. Keys not there read
 *                 as not set, except the defaults below.
 *   jobN.pdf      the pages of the N-th job of the process that began a
 *                 page (jobs that only answered settings do not count), each labelled
 *                 with the name the runtime gave it.
 *   calls.txt     one line for each call.
 * The dialog is a GtkDialog with Cancel (-6) and Print (-5) buttons. */
#include <cairo-pdf.h>
#include <cairo.h>
#include <glib-object.h>
#include <gtk/gtk.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "graphics/printing/PrintLibrary.h"

/* Each job is a plain GObject carrying a Job, and its context object points at the same Job, so
   calls on either one reach the same state. Creating a job loads its settings; page sizes, the
   dialog's range and the config getters all read from that table. The first page begun opens a PDF
   surface, the drawing calls then act on its cairo context, and closing the job finishes the file.
   Drawing calls made before any page has begun draw nothing but are still logged. */
#define EXPORT __attribute__((visibility("default")))

/* The floating-point number is the count of points in one unit, which PageLength multiplies by: 72
   to the inch, and 72 / 25.4 to the millimetre because an inch is 25.4 mm. */
static const QNPrintUnit kPoints = {0x0201, 1.0, "Point", "pt", "Points", "pt"};
static const QNPrintUnit kInches = {0x0201, 72.0, "Inch", "in", "Inches", "in"};
static const QNPrintUnit kMillimetres = {0x0201, 72.0 / 25.4, "Millimeter", "mm",
                                         "Millimeters", "mm"};

/* Written in the syntax of printer.conf so that AddSetting parses both. The closing NULL ends the
   loop in ReadSettings. The default page is 612 by 792 points, or 8.5 by 11 inches. */
static const char* const kDefaults[] = {
    "Settings.Output.Resolution.DPI.X=300",
    "Settings.Output.Resolution.DPI.Y=300",
    "Settings.Output.Job.NumCopies=1",
    "Settings.Output.Media.PhysicalSize.Width=612 pt",
    "Settings.Output.Media.PhysicalSize.Height=792 pt",
    "Settings.Document.Page.Margins.Left=36 pt",
    "Settings.Document.Page.Margins.Top=36 pt",
    "Settings.Document.Page.Margins.Right=36 pt",
    "Settings.Document.Page.Margins.Bottom=36 pt",
    NULL};

/* Owned by the job object alone, through FreeJob. surface and cr stay NULL until the first page
   begins, so the drawing calls test cr before they use it. */
typedef struct {
  GObject* config;   /* a GHashTable of the settings as its data "settings" */
  GObject* context;
  cairo_surface_t* surface;
  cairo_t* cr;
  char* pageName;
  int number;  /* of the PDF file, counted when a job begins its first page */
} Job;

static int gJobs = 0;

static const char* Folder(void) {
  /* An empty variable counts as unset. The environment is read on each call, so a change applies
     to the next file opened. */
  const char* folder = getenv("QN_PRINT_TEST_FOLDER");
  return folder && *folder ? folder : ".";
}

static void Log(const char* format, ...) {
  char* path = g_strdup_printf("%s/calls.txt", Folder());
  /* Opened for appending and closed again on each call, so every line is written out in call order
     even if the process ends abruptly later. If the file can't be opened, the line is dropped and
     the caller goes on as usual. */
  FILE* f = fopen(path, "a");
  g_free(path);
  if (!f) return;
  va_list args;
  va_start(args, format);
  vfprintf(f, format, args);
  va_end(args);
  fputc('\n', f);
  fclose(f);
}

/* Splits at the first "=", so a value may itself contain one; lines without "=" are ignored.
   Spaces around key and value are stripped, and the table takes ownership of both copies. A
   repeated key replaces the earlier value. */
static void AddSetting(GHashTable* settings, const char* line) {
  const char* equals = strchr(line, '=');
  if (!equals) return;
  g_hash_table_insert(settings, g_strstrip(g_strndup(line, equals - line)),
                      g_strstrip(g_strdup(equals + 1)));
}

static GHashTable* ReadSettings(void) {
  GHashTable* settings = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free);
  /* Defaults go in first so that the file's lines override them: "Settings.Output.Job.NumCopies=3"
     in printer.conf replaces the 1. With no readable file, the defaults stand alone. */
  for (const char* const* d = kDefaults; *d; ++d) AddSetting(settings, *d);
  char* path = g_strdup_printf("%s/printer.conf", Folder());
  gchar* text = NULL;
  if (g_file_get_contents(path, &text, NULL, NULL)) {
    gchar** lines = g_strsplit(text, "\n", -1);
    for (gchar** l = lines; *l; ++l) AddSetting(settings, *l);
    g_strfreev(lines);
    g_free(text);
  }
  g_free(path);
  return settings;
}

/* The returned string belongs to the settings table: callers copy or parse it and must not free
   it. */
static const char* Setting(void* config, const char* key) {
  if (!config) return NULL;
  GHashTable* settings = g_object_get_data(G_OBJECT(config), "settings");
  return settings ? g_hash_table_lookup(settings, key) : NULL;
}

/* Accepts the job object or its context, since both carry the "job" data. NULL gives NULL, which
   the callers treat as no job. */
static Job* JobOf(void* object) {
  return object ? g_object_get_data(G_OBJECT(object), "job") : NULL;
}

/* Converts to points: "8.5 in" gives 8.5 * 72 = 612. A missing key leaves unit NULL and gives 0. */
static double PageLength(Job* job, const char* key) {
  const QNPrintUnit* unit = NULL;
  double value = 0;
  gnome_print_config_get_length(job->config, key, &value, &unit);
  return unit ? value * unit->unittobase : value;
}

/* Runs when the last reference to the job object goes. If the job was never closed, dropping the
   surface's last reference is what finishes its PDF. */
static void FreeJob(gpointer data) {
  Job* job = data;
  if (job->cr) cairo_destroy(job->cr);
  if (job->surface) cairo_surface_destroy(job->surface);
  g_free(job->pageName);
  g_object_unref(job->config);
  g_object_unref(job->context);
  g_free(job);
}

EXPORT void* gnome_print_job_new(void* config) {
  Job* job = g_new0(Job, 1);
  /* The config argument is not read; each job gets a fresh table, so edits to printer.conf affect
     only jobs made afterwards. */
  job->config = g_object_new(G_TYPE_OBJECT, NULL);
  g_object_set_data_full(G_OBJECT(job->config), "settings", ReadSettings(),
                         (GDestroyNotify)g_hash_table_destroy);
  job->context = g_object_new(G_TYPE_OBJECT, NULL);
  /* Set without a destroy function, because the job object below owns the Job and two owners would
     free it twice. */
  g_object_set_data(G_OBJECT(job->context), "job", job);
  GObject* object = g_object_new(G_TYPE_OBJECT, NULL);
  g_object_set_data_full(object, "job", job, FreeJob);
  Log("job_new");
  return object;
}

EXPORT void* gnome_print_job_get_context(void* object) {
  Job* job = JobOf(object);
  /* The caller gets a reference of its own to release; the Job keeps the one that FreeJob drops. */
  return job ? g_object_ref(job->context) : NULL;
}

EXPORT void* gnome_print_job_get_config(void* object) {
  Job* job = JobOf(object);
  return job ? g_object_ref(job->config) : NULL;
}

EXPORT int gnome_print_beginpage(void* context, const char* name) {
  Job* job = JobOf(context);
  if (!job) return -1;
  double width = PageLength(job, "Settings.Output.Media.PhysicalSize.Width");
  double height = PageLength(job, "Settings.Output.Media.PhysicalSize.Height");
  /* Only the first page creates the surface, so one PDF collects all pages of the job at the size
     read here. */
  if (!job->surface) {
    job->number = ++gJobs;
    char* path = g_strdup_printf("%s/job%d.pdf", Folder(), job->number);
    job->surface = cairo_pdf_surface_create(path, width, height);
    g_free(path);
    job->cr = cairo_create(job->surface);
  }
  g_free(job->pageName);
  job->pageName = g_strdup(name);
  /* The library's space: points, origin at the bottom left, y up. */
  cairo_identity_matrix(job->cr);
  /* The matrix outlives a page, hence the reset before this flip. A point (x, y) lands at (x,
     height - y): on a 792-point page, (36, 36) is drawn 756 points below the top edge. */
  cairo_translate(job->cr, 0, height);
  cairo_scale(job->cr, 1, -1);
  Log("beginpage %s", name);
  return 0;
}

EXPORT int gnome_print_showpage(void* context) {
  Job* job = JobOf(context);
  if (!job || !job->cr) return -1;
  /* The PDF page begins when it is emitted: the label goes with it. */
  if (job->pageName) cairo_pdf_surface_set_page_label(job->surface, job->pageName);
  cairo_show_page(job->cr);
  Log("showpage");
  return 0;
}

EXPORT int gnome_print_gsave(void* context) {
  Job* job = JobOf(context);
  if (job && job->cr) cairo_save(job->cr);
  Log("gsave");
  return 0;
}

/* Needs an earlier gsave: an unmatched cairo_restore puts the cairo context into an error state,
   after which it draws nothing. */
EXPORT int gnome_print_grestore(void* context) {
  Job* job = JobOf(context);
  if (job && job->cr) cairo_restore(job->cr);
  Log("grestore");
  return 0;
}

EXPORT int gnome_print_concat(void* context, const double* m) {
  Job* job = JobOf(context);
  if (job && job->cr) {
    cairo_matrix_t matrix;
    /* The six numbers are used as x' = m0*x + m2*y + m4 and y' = m1*x + m3*y + m5. With 2 0 0 2 10
       20, the point (1, 1) goes to (12, 22) in the space that was current before. */
    cairo_matrix_init(&matrix, m[0], m[1], m[2], m[3], m[4], m[5]);
    cairo_transform(job->cr, &matrix);
  }
  Log("concat %g %g %g %g %g %g", m[0], m[1], m[2], m[3], m[4], m[5]);
  return 0;
}

EXPORT int gnome_print_translate(void* context, double x, double y) {
  Job* job = JobOf(context);
  if (job && job->cr) cairo_translate(job->cr, x, y);
  Log("translate %g %g", x, y);
  return 0;
}

EXPORT int gnome_print_moveto(void* context, double x, double y) {
  Job* job = JobOf(context);
  if (job && job->cr) cairo_move_to(job->cr, x, y);
  Log("moveto %g %g", x, y);
  return 0;
}

/* Text starts at the current point, so a moveto comes first. The stroking calls clear the path and
   the current point with it. */
EXPORT int gnome_print_show(void* context, const char* text) {
  Job* job = JobOf(context);
  if (job && job->cr) cairo_show_text(job->cr, text);
  Log("show %s", text);
  return 0;
}

EXPORT int gnome_print_rect_stroked(void* context, double x, double y, double w, double h) {
  Job* job = JobOf(context);
  if (job && job->cr) {
    cairo_rectangle(job->cr, x, y, w, h);
    cairo_stroke(job->cr);
  }
  Log("rect_stroked %g %g %g %g", x, y, w, h);
  return 0;
}

EXPORT int gnome_print_line_stroked(void* context, double x0, double y0, double x1, double y1) {
  Job* job = JobOf(context);
  if (job && job->cr) {
    cairo_move_to(job->cr, x0, y0);
    cairo_line_to(job->cr, x1, y1);
    cairo_stroke(job->cr);
  }
  Log("line_stroked %g %g %g %g", x0, y0, x1, y1);
  return 0;
}

/* The image fills the unit square of the current space, its first row at
 * the top. */
EXPORT int gnome_print_rgbimage(void* context, const unsigned char* data, int width, int height,
                                int rowstride) {
  Job* job = JobOf(context);
  /* Logged ahead of the checks, so a refused image shows up in calls.txt too. */
  Log("rgbimage %d %d %d", width, height, rowstride);
  if (!job || !job->cr || width <= 0 || height <= 0) return -1;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  unsigned char* pixels = cairo_image_surface_get_data(image);
  int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      /* Source rows are rowstride bytes apart with three bytes per pixel, while cairo's rows have
         their own stride and hold one 32-bit value per pixel, red in the higher bits. */
      const unsigned char* p = data + y * rowstride + x * 3;
      ((uint32_t*)(pixels + y * stride))[x] = (uint32_t)p[0] << 16 | p[1] << 8 | p[2];
    }
  /* Cairo must be told that the pixels were written directly, or it may use stale contents. */
  cairo_surface_mark_dirty(image);
  cairo_save(job->cr);
  cairo_translate(job->cr, 0, 1);
  /* Pixel corner (x, y) maps to (x / width, 1 - y / height). For a 4 by 2 image, (0, 0) goes to
     (0, 1) and (4, 2) to (1, 0), which puts the first row on top. */
  cairo_scale(job->cr, 1.0 / width, -1.0 / height);
  cairo_set_source_surface(job->cr, image, 0, 0);
  /* Nearest sampling keeps enlarged pixels sharp instead of blending neighbours. */
  cairo_pattern_set_filter(cairo_get_source(job->cr), CAIRO_FILTER_NEAREST);
  cairo_paint(job->cr);
  cairo_restore(job->cr);
  cairo_surface_destroy(image);
  return 0;
}

EXPORT int gnome_print_job_close(void* object) {
  Job* job = JobOf(object);
  /* Completes the PDF on disk; nothing can be drawn on the surface afterwards. A job without pages
     has no surface and logs number 0. */
  if (job && job->surface) cairo_surface_finish(job->surface);
  Log("job_close %d", job ? job->number : 0);
  return 0;
}

EXPORT int gnome_print_job_print(void* object) {
  Job* job = JobOf(object);
  Log("job_print %d", job ? job->number : 0);
  return 0;
}

/* The output name is only logged; the pages stay in the PDF that beginpage opened. */
EXPORT int gnome_print_job_print_to_file(void* object, char* output) {
  Log("job_print_to_file %s", output ? output : "");
  return 0;
}

EXPORT void* gnome_print_dialog_new(void* job, const char* title, int flags) {
  GtkWidget* dialog = gtk_dialog_new_with_buttons(title, NULL, 0, GTK_STOCK_CANCEL,
                                                  GTK_RESPONSE_CANCEL, GTK_STOCK_PRINT,
                                                  GTK_RESPONSE_OK, NULL);
  /* The config is stored without a reference, so the job has to exist for as long as the range is
     read from the dialog. */
  g_object_set_data(G_OBJECT(dialog), "config", JobOf(job) ? JobOf(job)->config : NULL);
  Log("dialog_new %s %d", title, flags);
  return dialog;
}

EXPORT void gnome_print_dialog_construct(void* dialog, void* job, const char* title, int flags) {
  Log("dialog_construct %s %d", title, flags);
}

EXPORT void gnome_print_dialog_construct_range_page(void* dialog, int flags, int start, int end,
                                                    const char* currentLabel,
                                                    const char* rangeLabel) {
  Log("dialog_construct_range_page %d %d %d %s %s", flags, start, end, currentLabel, rangeLabel);
}

EXPORT unsigned long gnome_print_dialog_get_type(void) { return GTK_TYPE_DIALOG; }

/* "Range=FIRST-LAST" in the settings; 0 and 0 without. */
EXPORT int gnome_print_dialog_get_range_page(void* dialog, int* start, int* end) {
  const char* range = Setting(g_object_get_data(G_OBJECT(dialog), "config"), "Range");
  *start = *end = 0;
  /* "3-7" gives 3 and 7; "3" alone gives 3 and leaves the end at 0. */
  if (range) sscanf(range, "%d-%d", start, end);
  Log("dialog_get_range_page %d %d", *start, *end);
  return 0;
}

EXPORT void gnome_print_config_dump(void* config) { Log("config_dump"); }

EXPORT int gnome_print_config_get_int(void* config, const char* key, int* value) {
  const char* text = Setting(config, key);
  Log("config_get_int %s", key);
  /* A missing key returns 0 and leaves the caller's value untouched. */
  if (!text) return 0;
  *value = atoi(text);
  return 1;
}

/* Parses with "." as the decimal point whatever the locale, so "0.5" reads the same everywhere. */
EXPORT int gnome_print_config_get_double(void* config, const char* key, double* value) {
  const char* text = Setting(config, key);
  Log("config_get_double %s", key);
  if (!text) return 0;
  *value = g_ascii_strtod(text, NULL);
  return 1;
}

/* Returns a copy that the caller frees, or NULL for a missing key. */
EXPORT char* gnome_print_config_get(void* config, const char* key) {
  const char* text = Setting(config, key);
  return text ? g_strdup(text) : NULL;
}

/* Gives the number unconverted along with its unit: "210 mm" yields 210 and kMillimetres. An
   absent or unknown unit counts as points. The unit is static data and must not be freed. */
EXPORT int gnome_print_config_get_length(void* config, const char* key, double* value,
                                         const QNPrintUnit** unit) {
  const char* text = Setting(config, key);
  if (!text) return 0;
  char* rest = NULL;
  *value = g_ascii_strtod(text, &rest);
  while (rest && *rest == ' ') ++rest;
  *unit = rest && !strcmp(rest, "in") ? &kInches : rest && !strcmp(rest, "mm") ? &kMillimetres
                                                                               : &kPoints;
  return 1;
}

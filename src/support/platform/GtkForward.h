// The GLib, GDK, GTK and Pango types that headers name, declared the way
// the toolkit's own headers declare them (a typedef of an incomplete
// struct), so that a header can name a widget or a graphics context
// without pulling in the toolkit: only the files that call the toolkit
// include it. Repeating these typedefs beside the toolkit's own is valid.
#pragma once

// GLib
typedef int gint;
typedef gint gboolean;
typedef unsigned int guint;

// GDK (a window, a pixmap and a bitmap are all GDK drawables)
typedef struct _GdkDrawable GdkDrawable;
typedef struct _GdkDrawable GdkWindow;
typedef struct _GdkDrawable GdkPixmap;
typedef struct _GdkGC GdkGC;
typedef struct _GdkColor GdkColor;
typedef struct _GdkCursor GdkCursor;
typedef struct _GdkPixbuf GdkPixbuf;
typedef struct _GdkEventButton GdkEventButton;
typedef struct _GdkEventExpose GdkEventExpose;
typedef union _GdkEvent GdkEvent;
typedef struct _GdkRegion GdkRegion;

// GTK
typedef struct _GtkWidget GtkWidget;
typedef struct _GtkTooltips GtkTooltips;
typedef struct _GtkClipboard GtkClipboard;
typedef struct _GtkAccelGroup GtkAccelGroup;

// Pango
typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoFontMetrics PangoFontMetrics;

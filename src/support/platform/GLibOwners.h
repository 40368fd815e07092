// Owners of the GLib, GDK and Pango resources that a function holds for a
// while and lets go before it returns: memory from g_malloc and the
// functions that answer a new string (g_strdup_printf, g_get_current_dir,
// gtk_file_chooser_get_filename ...), string vectors, errors, lists, font
// descriptions, regions and events. Each is a std::unique_ptr whose deleter
// is the resource's own free function, so it is freed once, on every way
// out of the function; release() hands it on (to a caller, a member, or a
// function that takes it over), which makes the transfer visible.
//
//   GCharPtr text(g_strdup_printf("%s %d", family, size));
//   PangoFontDescriptionPtr d(pango_font_description_from_string(text.get()));
//   return d.release();               // the caller owns the description
//
// A GObject is held by GObjectRef (support/memory/GObjectRef.h) instead: it counts
// references rather than owning the one.
//
// The header names no toolkit header: the GDK and Pango types are the
// forward declarations of support/platform/GtkForward.h, and their free functions
// are declared here as the toolkit declares them.
#pragma once
#include <glib.h>

#include <memory>

#include "support/platform/GtkForward.h"

extern "C" {
void pango_font_description_free(PangoFontDescription* description);
void pango_font_metrics_unref(PangoFontMetrics* metrics);
void gdk_region_destroy(GdkRegion* region);
void gdk_event_free(GdkEvent* event);
}

// Calls Free on the pointer (std::unique_ptr never hands it null).
template <auto Free>
struct GLibDeleter {
  template <typename T>
  void operator()(T* resource) const {
    Free(resource);
  }
};

// The owner of one T that Free lets go.
template <typename T, auto Free>
using GLibOwned = std::unique_ptr<T, GLibDeleter<Free>>;

// Memory from g_malloc, g_try_malloc and the functions that answer it.
template <typename T>
using GMemoryPtr = GLibOwned<T, g_free>;
using GCharPtr = GMemoryPtr<gchar>;
// A null-terminated vector of strings (g_strsplit ...), strings and all.
using GStrvPtr = GLibOwned<gchar*, g_strfreev>;
using GErrorPtr = GLibOwned<GError, g_error_free>;
// A list's links only: its elements belong to someone else.
using GListPtr = GLibOwned<GList, g_list_free>;

using PangoFontDescriptionPtr = GLibOwned<PangoFontDescription, pango_font_description_free>;
using PangoFontMetricsPtr = GLibOwned<PangoFontMetrics, pango_font_metrics_unref>;
using GdkRegionPtr = GLibOwned<GdkRegion, gdk_region_destroy>;
// An event copy (gtk_get_current_event, gdk_event_copy ...).
using GdkEventPtr = GLibOwned<GdkEvent, gdk_event_free>;

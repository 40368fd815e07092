// An owning reference to a GObject (a widget, a graphics context, a
// pixmap, a Pango layout ...): it holds one reference for as long as it
// lives, as ObjectRef does for the runtime's own objects
// (support/memory/CountedRef.h: copies add a reference, moves do not, Reset and
// the destructor let it go, Release gives it away).
//
//   auto gc = GObjectRef<GdkGC>::Adopt(gdk_gc_new(window));
//                                   // takes over the new object's reference
//   auto w = GObjectRef<GtkWidget>::Sink(gtk_label_new(""));
//                                   // owns the floating reference of a new
//                                   // widget (or adds one to an owned object)
//   auto shared = GObjectRef<GtkWidget>::Share(widget);  // one reference more
//
// GTK objects start with a floating reference that the first container
// takes over; Sink makes the holder that owner instead, so that the object
// lives until the holder lets it go, whoever else takes or drops it. Adopt
// is for an object whose creator hands over a full reference (gdk_gc_new,
// gdk_pixmap_new, pango_layout_new ...): adopting a floating one would
// leave it floating. Destroying a widget (gtk_widget_destroy) is an action
// of its own: it takes the widget off the screen and out of its container
// and makes GTK drop its own references, while the holder's keeps the
// memory until Reset.
//
// The header names no toolkit header: T may be an incomplete type
// (support/platform/GtkForward.h).
#pragma once
#include <cstddef>

#include "support/memory/CountedRef.h"

// One reference more on a GObject, one less, and the floating reference
// sunk (taken over when floating, else one more); null is ignored.
void GObjectAddReference(void* object);
void GObjectDropReference(void* object);
void GObjectSinkReference(void* object);

struct GObjectCounting {
  static void Add(void* object) { GObjectAddReference(object); }
  static void Drop(void* object) { GObjectDropReference(object); }
};

template <typename T>
class GObjectRef : public CountedRef<GObjectRef<T>, T, GObjectCounting> {
 public:
  constexpr GObjectRef() = default;
  constexpr GObjectRef(std::nullptr_t) {}

  // Owns a new GTK object's floating reference; an object that is not
  // floating gets one reference more.
  static GObjectRef Sink(T* object) {
    GObjectSinkReference(object);
    return GObjectRef::Adopt(object);
  }
};

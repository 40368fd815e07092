// An owning reference to a GObject (a widget, a graphics context, a
// pixmap, a Pango layout ...): it holds one reference for as long as it
// lives, as ObjectRef does for the runtime's own objects.
//
//   GObjectRef<GdkGC> gc = GObjectRef<GdkGC>::Adopt(gdk_gc_new(window));
//                                   // takes over the new object's reference
//   GObjectRef<GtkWidget> w = GObjectRef<GtkWidget>::Sink(gtk_label_new(""));
//                                   // owns the floating reference of a new
//                                   // widget (or adds one to an owned object)
//   GObjectRef<GtkWidget> copy = w; // one reference more; moving adds none
//   w.Reset();                      // lets it go
//   GdkGC* raw = gc.Release();      // gives the held reference away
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
// Null is a valid, empty reference. Assignment stores the new object before
// the old one is let go. The header names no toolkit header: T may be an
// incomplete type (support/GtkForward.h).
#pragma once
#include <cstddef>

// One reference more on a GObject, one less, and the floating reference
// sunk (taken over when floating, else one more); null is ignored.
void GObjectAddReference(void* object);
void GObjectDropReference(void* object);
void GObjectSinkReference(void* object);

template <typename T>
class GObjectRef {
 public:
  constexpr GObjectRef() : mObject(nullptr) {}
  constexpr GObjectRef(std::nullptr_t) : mObject(nullptr) {}
  GObjectRef(const GObjectRef& other) : mObject(other.mObject) { GObjectAddReference(mObject); }
  GObjectRef(GObjectRef&& other) noexcept : mObject(other.mObject) { other.mObject = nullptr; }
  ~GObjectRef() { GObjectDropReference(mObject); }

  // Takes over one full reference that the caller owned (none is added).
  static GObjectRef Adopt(T* object) {
    GObjectRef ref;
    ref.mObject = object;
    return ref;
  }
  // Shares the object: one reference more (the caller keeps its own).
  static GObjectRef Share(T* object) {
    GObjectAddReference(object);
    return Adopt(object);
  }
  // Owns a new GTK object's floating reference; an object that is not
  // floating gets one reference more.
  static GObjectRef Sink(T* object) {
    GObjectSinkReference(object);
    return Adopt(object);
  }

  GObjectRef& operator=(const GObjectRef& other) {
    GObjectAddReference(other.mObject);
    Replace(other.mObject);
    return *this;
  }
  GObjectRef& operator=(GObjectRef&& other) noexcept {
    if (this != &other) {
      T* object = other.mObject;
      other.mObject = nullptr;
      Replace(object);
    }
    return *this;
  }

  // Lets the object go (the reference is null before the object is dropped).
  void Reset() { Replace(nullptr); }
  // Gives the held reference to the caller and becomes null.
  T* Release() {
    T* object = mObject;
    mObject = nullptr;
    return object;
  }

  // The object without adding a reference (null when empty).
  T* Get() const { return mObject; }
  T* operator->() const { return mObject; }
  explicit operator bool() const { return mObject != nullptr; }

 private:
  // Stores object (whose reference is already counted), then drops the old.
  void Replace(T* object) {
    T* old = mObject;
    mObject = object;
    GObjectDropReference(old);
  }

  T* mObject;
};

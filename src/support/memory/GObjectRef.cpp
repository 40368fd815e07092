#include "support/memory/GObjectRef.h"

#include <glib-object.h>

void GObjectAddReference(void* object) {
  if (object) g_object_ref(object);
}

void GObjectDropReference(void* object) {
  if (object) g_object_unref(object);
}

void GObjectSinkReference(void* object) {
  if (object) g_object_ref_sink(object);
}

// Shuffle draws from the generator of the dialect's Rnd function, which
// lives in a higher layer: the built-ins register it at start-up. Until
// then (and in the object model's own tests) a GLib generator serves.
#pragma once

// Yields values in [0, 1).
typedef double (*ArrayRandomSource)();
// Replaces the source; null goes back to the GLib generator.
void SetArrayRandomSource(ArrayRandomSource source);
ArrayRandomSource GetArrayRandomSource();

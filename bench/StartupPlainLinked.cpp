// The peer of a console application's start and end that apprunner can
// reach at best: a plain C++ program that prints one line, linked against
// the libraries apprunner itself links (GLib, GObject, libstdc++), so that
// the dynamic linker does the same work for both.
#include <glib-object.h>
#include <stdio.h>

#include <string>

int main(int argc, char** argv) {
  std::string line = std::string("args(0) = [") + (argc > 0 ? argv[0] : "") + "]";
  printf("%s\n", line.c_str());
  return g_type_name(G_TYPE_OBJECT) ? 1 : 0;
}

// Writes what start-up would otherwise work out at every start (a C++
// source file): the entry-point table, as the rows apprunner would assemble
// from its lists, as places in those lists, and their name index
// (runtime/linking/EntryPointIndex.h), and which rows need the GUI
// (runtime/linking/GuiEntryPoints.h: it is linked against the GUI call
// stubs, with the GUI layers' functions, as apprunner is); and how each
// class of the class library is built when every class is built at its
// registration (BuiltClassRegistration), so that apprunner can build
// classes when first used, as they would have been built. It runs the same wiring, assembly
// and registration as apprunner, so the record is of them, not a second
// description.
//
//   entrypoint_table OUTPUT.cpp
#include <stdio.h>

#include <string>
#include <vector>

#include "ClassLibrary.h"
#include "EntryPointTable.h"
#include "Startup.h"
#include "objects/classes/IntrinsicClassRegistry.h"
#include "runtime/linking/EntryPointIndex.h"
#include "runtime/linking/GuiEntryPoints.h"
#include "support/platform/GuiLibraries.h"

namespace {

template <typename T>
void WriteArray(FILE* out, const char* type, const char* name, const std::vector<T>& values) {
  fprintf(out, "const %s %s[] = {", type, name);
  for (size_t i = 0; i < values.size(); ++i)
    fprintf(out, "%s%d,", i % 16 ? "" : "\n   ", (int)values[i]);
  fprintf(out, "%s};\n\n", values.empty() ? "0" : "\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: entrypoint_table OUTPUT.cpp\n");
    return 2;
  }
  GuiUseStubTable(&QNGuiStubTable);
  RegisterGuiEntryPoints(QNGuiLayerFunctions, QNGuiLayerFunctionCount);
  // The rows as start-up makes them without a built table.
  WireLayers();
  const EntryPointRows& table = StaticEntryPoints();
  std::vector<Routine> routines = EntryPointSourceRoutines(EntryPointTableSources());
  std::vector<uint16_t> order;
  if (!EntryPointOrderOfRows(table, routines, &order)) {
    fprintf(stderr, "entrypoint_table: a row of the table is in none of its lists\n");
    return 1;
  }
  std::vector<uint16_t> slots = EntryPointNameSlots(table.rows, table.count);
  // Asked of the GUI layers' functions: no rows are recorded yet.
  std::vector<uint16_t> guiRows;
  for (int32_t i = 0; i < table.count; ++i)
    if (IsGuiEntryPoint(&table.rows[i])) guiRows.push_back((uint16_t)i);
  // Every class built at its registration, in order.
  RegisterIntrinsicClasses();
  RegisterControlClasses();
  std::vector<int32_t> classes = ClassRegistrationRecord();

  std::string temporary = std::string(argv[1]) + ".new";
  FILE* out = fopen(temporary.c_str(), "w");
  if (!out) {
    perror(temporary.c_str());
    return 1;
  }
  fprintf(out,
          "// Written by tools/entrypoints when the program was built: the entry-point\n"
          "// table and its name index. Not to be edited.\n"
          "#include \"objects/classes/IntrinsicClassRegistry.h\"\n"
          "#include \"runtime/linking/EntryPointIndex.h\"\n\n"
          "namespace {\n\n");
  WriteArray(out, "uint16_t", "kOrder", order);
  WriteArray(out, "uint16_t", "kSlots", slots);
  WriteArray(out, "uint16_t", "kGuiRows", guiRows);
  WriteArray(out, "int32_t", "kClasses", classes);
  fprintf(out,
          "}  // namespace\n\n"
          "extern const BuiltEntryPointTable kBuiltEntryPointTable = {%d, %d, kOrder, %d, %s, %d,\n"
          "                                                           kGuiRows};\n"
          "extern const BuiltClassRegistration kBuiltClassRegistration = {%d, kClasses};\n",
          (int)routines.size(), (int)table.count, (int)slots.size(),
          slots.empty() ? "nullptr" : "kSlots", (int)guiRows.size(), (int)classes.size());
  bool written = !ferror(out);
  written = fclose(out) == 0 && written;
  if (!written || rename(temporary.c_str(), argv[1]) != 0) {
    perror(argv[1]);
    remove(temporary.c_str());
    return 1;
  }
  return 0;
}

// The one place that knows every layer. The layers below may not call the
// ones above, so before the runtime starts each higher layer fills the
// registrations of the ones below it, lowest first, through its own
// Register... (or Install...) function; each layer's header lists the hooks
// it offers the layers above and which layer fills each. The top of the
// tree hands the runtime the entry-point table's static rows, assembled
// from the layers' lists and the class library, and the class library's
// registrations (src/EntryPointTable.cpp, src/ClassLibrary.cpp). main.cpp
// then runs the start-up protocol.
#include "Startup.h"

#include "ClassLibrary.h"
#include "EntryPointTable.h"
#include "builtins/BuiltinsLayer.h"
#include "controls/ControlsLayer.h"
#include "database/DatabaseLayer.h"
#include "files/FilesLayer.h"
#include "graphics/GraphicsLayer.h"
#include "net/NetLayer.h"
#include "objects/core/FailureReporter.h"
#include "pane/PaneLayer.h"
#include "runtime/core/UpperLayers.h"
#include "runtime/RuntimeLayer.h"
#include "runtime/linking/GuiEntryPoints.h"
#include "runtime/linking/RelocEntry.h"
#include "ui/UILayer.h"

void WireLayers() {
  InstallFailureReporter();
  InstallObjectModelHooks();
  RegisterBuiltinsLayer();
  const EntryPointRows& table = StaticEntryPoints();
  RegisterEntryPointTable(table.rows, table.count, table.nameSlots, table.slotCount,
                          table.codeOf);
  RegisterGuiEntryRows(table.rows, table.count, table.guiRows, table.guiRowCount);
  RegisterClassLibrary(RegisterIntrinsicClasses, RegisterControlClasses);
  RegisterPaneLayer();
  RegisterGraphicsLayer();
  RegisterUILayer();
  RegisterControlsLayer();
  RegisterFilesLayer();
  RegisterNetLayer();
  RegisterDatabaseLayer();
}

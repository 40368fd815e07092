/*
 * Installs the callbacks through which database resources, the engine registry and the control
 * binding reach this layer; no database is opened and no control bound until one of them is
 * called.
 */
#include "database/DatabaseLayer.h"

#include "database/builtin/DezevaResource.h"
#include "database/classes/Database.h"
#include "database/datacontrol/DataControl.h"
#include "database/datacontrol/DataControlPane.h"
#include "database/engine/EngineRegistry.h"
#include "runtime/binding/DataControlLink.h"
#include "runtime/resources/ResourceManager.h"

void RegisterDatabaseLayer() {
  SetDatabaseResourceMaker([](const string& engine, const uint8_t* bytes, uint32_t length) {
    return DatabaseFindEngine(engine, bytes, (int32_t)length);
  });
  SetBuiltinEngineOpener(OpenDezevaResource);
  // The data-aware controls join the DataControl their DataSource names.
  RegisterDataControlLink(DataControlLink{
      [](RuntimeObject* dataControl, RuntimeObject* control, int32_t part) {
        // An object that is not a DataControl is refused before its list is touched, and false
        // tells the caller that nothing was joined.
        if (!AsDataControl(dataControl)) return false;
        DataControlListAdd(dataControl, control, part);
        return true;
      },
      DataControlListRemove,
      [](RuntimeObject* dataControl) {
        // Without a pane there is no row to show, so the bound controls keep what they hold.
        if (DataControlPane* pane = DataControlPaneOf(dataControl)) pane->FillBoundControls();
      }});
}

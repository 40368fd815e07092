#include "database/DatabaseLayer.h"

#include "database/builtin/DezevaResource.h"
#include "database/classes/Database.h"
#include "database/engine/EngineRegistry.h"
#include "runtime/resources/ResourceManager.h"

void RegisterDatabaseLayer() {
  SetDatabaseResourceMaker([](const string& engine, const uint8_t* bytes, uint32_t length) {
    return DatabaseFindEngine(engine, bytes, (int32_t)length);
  });
  SetBuiltinEngineOpener(OpenDezevaResource);
}

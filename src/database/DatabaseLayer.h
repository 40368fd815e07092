// The database layer's side of the runtime's registrations: the resource
// manager's DBAS resources open through the engine registry, and the
// data-aware controls bind to DataControls. Called once at
// start-up (src/Startup.cpp).
#pragma once

void RegisterDatabaseLayer();

// The files layer's side of the runtime's registrations: the FolderItem
// class and FolderItems made from paths (runtime/core/UpperLayers.h). Called once
// at start-up (src/Startup.cpp).
#pragma once

void RegisterFilesLayer();

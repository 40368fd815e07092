// Hands the loaded image's resources to the resource manager and applies
// its option records: window icons and the version record.
#pragma once
#include <stdint.h>

#include "runtime/image/ImageResources.h"

class ResourceManager;

// Applies option records in their order: each icon record becomes one of the
// default window icons, a version record becomes resource 'VERS' id 0 of the
// manager. Another record type is reported and skipped.
void ApplyImageOptions(const ImageOption* records, int32_t count, ResourceManager* manager);

// The whole step of the image load: every resource row of the image into
// the process-wide resource manager, in block order, then the options.
void InstallImageResourcesAndOptions();

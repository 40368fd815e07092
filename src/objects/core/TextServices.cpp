#include "objects/core/TextServices.h"

namespace {
TextServices gServices;
}

void SetTextServices(const TextServices* services) {
  gServices = services ? *services : TextServices();
}

const TextServices& GetTextServices() { return gServices; }

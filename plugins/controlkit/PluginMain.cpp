// The library's entry: the runtime calls QUILPluginMain once, with the
// resolver, while the library is being installed.
#include "ControlKit.h"
#include "QUILServices.h"
#include "RuntimeEntry.h"

namespace {

// Set once by QUILPluginMain.
QUILresolver gResolver = nullptr;

// The plug-in interface version these records are written for.
constexpr int32_t kPluginInterfaceVersion = 7;

// The controls in the order they are registered.
QUILcontrol* const kControls[] = {
    &gBevelButtonControl, &gChasingArrowsControl,      &gProgressWheelControl,
    &gLittleArrowsControl, &gUpDownArrowsControl,      &gPlacardControl,
    &gSeparatorControl,    &gPopupArrowControl,        &gDisclosureTriangleControl,
    &gImageWellControl,
};

}  // namespace

extern "C" {

void* HCallResolver(const char* name) { return gResolver ? gResolver(name) : nullptr; }

int32_t QUILPluginMain(QUILresolver resolver) {
  gResolver = resolver;
  static RuntimeEntry<void(int32_t)> registerVersion("RegisterPluginVersion");
  registerVersion(kPluginInterfaceVersion);
  return PluginEntry();
}

int32_t PluginEntry() {
  int32_t result = 0;
  for (QUILcontrol* control : kControls) result = QUILRegisterControl(control);
  return result;
}

}  // extern "C"

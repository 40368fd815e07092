// Placeholder until the control and window classes exist.
#include "ui/ControlClasses.h"

#include "runtime/Timer.h"

void RegisterControlClasses() {
  // Sockets and Object come first once their layers provide them.
  RegisterTimerClass();
}

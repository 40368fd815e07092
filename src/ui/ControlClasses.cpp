// Placeholder until the control and window classes exist.
#include "ui/ControlClasses.h"

#include "objects/classes/IntrinsicClassRegistry.h"
#include "runtime/loop/Timer.h"
#include "ui/input/MouseCursor.h"

void RegisterControlClasses() {
  // Sockets and Object come first once their layers provide them.
  RegisterTimerClass();
  // ... the other control classes take their places here as they come.
  RegisterIntrinsicClass(MouseCursorClassDefinition());
}

// The dialect's Graphics objects that windows hand to Paint and answer for
// their Graphics property. The Graphics class sits in the drawing layer
// beside the ports; it registers how an object is made on a port and how
// the port is taken out of it again. Until it does, a window has no
// Graphics object and its Paint event is not sent.
#pragma once
#include "objects/RuntimeObject.h"

class Graphics;  // the drawing port

struct WindowGraphicsMaker {
  // A new Graphics object drawing through the port (one reference, the
  // caller's); the object does not own the port.
  RuntimeObject* (*newOnPort)(Graphics* port);
  // Takes the port out of the object (it draws nowhere afterwards).
  void (*detachPort)(RuntimeObject* graphics);
  // The port a Graphics object draws through, or null.
  Graphics* (*portOf)(RuntimeObject* graphics);
};

void RegisterWindowGraphicsMaker(const WindowGraphicsMaker& maker);
// Null members when nothing registered.
const WindowGraphicsMaker& WindowGraphics();

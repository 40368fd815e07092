// Objects that must learn when a pane goes away register here. Every pane's
// destruction (and every closing SubPane) is announced to the receivers in
// registration order. A receiver must not register or unregister receivers
// from inside PaneDied.
#pragma once

class Pane;

class PaneDeathNotificationReceiver {
 public:
  // Takes every registration of this receiver out of the registry.
  virtual ~PaneDeathNotificationReceiver();
  virtual void PaneDied(Pane* pane) = 0;
};

void PaneDeathRegister(PaneDeathNotificationReceiver* receiver);
// Removes every registration of the receiver (all) or its last one.
void PaneDeathUnregister(PaneDeathNotificationReceiver* receiver, bool all);
// Tells every registered receiver that the pane died.
void PaneDeathNotify(Pane* pane);

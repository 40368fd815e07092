// The PushButton's entry points: its pane's creation, its properties and
// methods, and its end.
#include "controls/pushbutton/PushButton.h"

#include "ui/controlbase/Control.h"
#include "controls/pushbutton/PushButtonPane.h"
#include "controls/pushbutton/RuntimeButtonRouter.h"
#include "support/strings/String.h"

namespace {

// Keeps the button's state in its object and passes changes on to the pane if there is one. The
// pane reports to a router the button owns, made with the first pane and deleted with the button,
// after the pane has let go of it. Strings are held by the object as raw storage, so each routine
// that replaces or drops one has to release it by hand.
PushButton* ButtonPane(RuntimeObject* button) {
  return dynamic_cast<PushButton*>(ControlPane(button));
}

}  // namespace

extern "C" {

// On no window the button has no pane.
void PushButtonCreatePane(RuntimeObject* button) {
  if (!button) return;
  ControlPaneSite site = ControlPaneSiteOf(button);
  if (!site.window) return;
  PushButtonObject* b = PushButtonFields(button);
  // A router from an earlier creation is used again, so the button has one at most.
  if (!b->router) b->router = new RuntimeButtonRouter(button);
  FontSpec font;
  FontSpecFromControlFields(&font, button, offsetof(PushButtonObject, font));
  PushButton* pane = PushButtonNew(b->router, font, site.window, site.panelIndex, site.bounds,
                                   string(b->caption));
  ControlPlacePane(button, pane);
  pane->SetDefault(b->isDefault);
  pane->SetCancel(b->isCancel);
}

void PushButtonDestructor(RuntimeObject* button) {
  PushButtonObject* b = PushButtonFields(button);
  ReceiverListClear(&b->receivers);
  string::Adopt(b->caption);
  string::Adopt(b->font.textFont);
  // Nulled so that the object no longer points at storage it has given up.
  b->caption = b->font.textFont = nullptr;
  // A pane that outlives its control (closed, and going once its last
  // event returns) reports to nobody.
  if (PushButton* pane = ButtonPane(button)) pane->ForgetDelegate();
  // Only after ForgetDelegate, because the router is the pane's delegate.
  delete b->router;
  b->router = nullptr;
}

stringStorage* pushButtonTitleGetter(RuntimeObject* button, int32_t) {
  // The caller gets a string storage of its own, apart from the one in the field.
  return button ? string(PushButtonFields(button)->caption).ExtractStringStorage() : nullptr;
}

void pushButtonTitleSetter(RuntimeObject* button, int32_t, stringStorage* caption) {
  if (!button) return;
  PushButtonObject* b = PushButtonFields(button);
  // The new string is taken before the old one is released, so setting the caption to the storage
  // it already has does not lose it.
  string value(caption);
  string::Adopt(b->caption);
  b->caption = value.ExtractStringStorage();
  if (PushButton* pane = ButtonPane(button)) pane->SetCaption(value);
}

int32_t pushButtonDefaultGetter(RuntimeObject* button, int32_t) {
  return button ? PushButtonFields(button)->isDefault : 0;
}

void pushButtonDefaultSetter(RuntimeObject* button, int32_t, int32_t flag) {
  if (!button) return;
  // Only the low byte counts as the Boolean: 0x100 is false, 0x101 is true.
  bool on = (flag & 0xFF) != 0;
  if (PushButton* pane = ButtonPane(button)) pane->SetDefault(on);
  PushButtonFields(button)->isDefault = on;
}

int32_t pushButtonCancelGetter(RuntimeObject* button, int32_t) {
  return button ? PushButtonFields(button)->isCancel : 0;
}

void pushButtonCancelSetter(RuntimeObject* button, int32_t, int32_t flag) {
  if (!button) return;
  // Low byte only, as for Default.
  bool on = (flag & 0xFF) != 0;
  if (PushButton* pane = ButtonPane(button)) pane->SetCancel(on);
  PushButtonFields(button)->isCancel = on;
}

void pbAddActionNotificationReceiver(RuntimeObject* button, RuntimeObject* receiver) {
  // The list lives in the object, so receivers can be added before there is a pane.
  if (button) ReceiverListAdd(&PushButtonFields(button)->receivers, receiver);
}

void pbRemoveActionNotificationReceiver(RuntimeObject* button, RuntimeObject* receiver) {
  if (button) ReceiverListRemove(&PushButtonFields(button)->receivers, receiver);
}

void pushButtonPush(RuntimeObject* button) {
  // The pane raises the Action, so a button without one does nothing when pushed.
  if (PushButton* pane = ButtonPane(button)) pane->Push();
}

}  // extern "C"

// The OLEContainer control: a pane that shows an empty area. Creating its
// object never succeeds here, so its Content stays nil.
#include <memory>

#include "ui/controlbase/Control.h"
#include "controls/ole/OLE.h"
#include "graphics/port/Graphics.h"
#include "objects/core/ObjectRef.h"
#include "support/strings/String.h"
#include "ui/subpane/SubPane.h"

namespace {

// What the container would report of its object: each call finds the
// control's handler and calls it. Nothing calls it here; the pane keeps it.
class RuntimeOLEContainerDelegate {
 public:
  explicit RuntimeOLEContainerDelegate(RuntimeObject* container) : mContainer(container) {}
  RuntimeObject* EventTriggered(stringStorage* name, RuntimeArray* parameters) {
    return OLEContainerEventTriggeredEvent.Raise(mContainer, name, parameters);
  }
  void ShowObject() { OLEContainerShowObjectEvent.Raise(mContainer); }
  void GotFocus() { OLEContainerGotFocusEvent.Raise(mContainer); }
  void LostFocus() { OLEContainerLostFocusEvent.Raise(mContainer); }

 private:
  RuntimeObject* mContainer;  // not locked
};

class OLEContainerPane : public ContainerPane {
 public:
  OLEContainerPane(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
                   RuntimeObject* control, RuntimeOLEContainerDelegate* delegate)
      : ContainerPane(parent, panelIndex, bounds), mControl(control), mDelegate(delegate) {}
  ~OLEContainerPane() override { Reset(); }

  bool SpareQueryD() override { return false; }
  // The pane never takes the keyboard focus.
  bool CanTakeFocus() override { return false; }
  void FocusLost() override {}
  void FocusGained() override {}

  // Drawn into another port: an empty (white) area of the pane's size,
  // then whatever lies inside it.
  void DrawChildren(Graphics* port) override {
    RGBColor saved = port->ForeColor();
    port->SetForeColor(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
    port->FillRect(Bounds());
    port->SetForeColor(saved);
    SubPane::DrawChildren(port);
  }

  // The object is cleared; none is ever made.
  bool CreateObject() {
    Reset();
    return false;
  }
  void Reset() {
    mContentText = string();
    mContent = ObjectRef();
  }
  RuntimeObject* Content() const { return mContent.Get(); }

 private:
  ObjectRef mContent;  // nil
  string mContentText;
  RuntimeObject* mControl;  // not locked
  std::unique_ptr<RuntimeOLEContainerDelegate> mDelegate;
};

OLEContainerPane* ContainerPaneOf(RuntimeObject* container) {
  return dynamic_cast<OLEContainerPane*>(ControlPane(container));
}

bool HasProgramID(RuntimeObject* container) {
  return !string(reinterpret_cast<OLEContainerObject*>(container)->programID).IsEmpty();
}

}  // namespace

SubPane* OLEContainerNewPane(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
                             RuntimeObject* container) {
  return new OLEContainerPane(parent, panelIndex, bounds, container,
                              new RuntimeOLEContainerDelegate(container));
}

extern "C" {

void OLEContainerCreatePane(RuntimeObject* container) {
  if (!container) return;
  ControlPaneSite site = ControlPaneSiteOf(container);
  if (!site.window) return;
  SubPane* pane = OLEContainerNewPane(site.window, site.panelIndex, site.bounds, container);
  ControlPlacePane(container, pane);
  if (HasProgramID(container)) static_cast<OLEContainerPane*>(pane)->CreateObject();
}

void OLEContainerDestructor(RuntimeObject* container) {
  OLEContainerObject* c = reinterpret_cast<OLEContainerObject*>(container);
  string::Adopt(c->programID);
  string::Adopt(c->licenseKey);
  c->programID = c->licenseKey = nullptr;
}

RuntimeObject* OLEContainerContentGetter(RuntimeObject* container, int32_t) {
  OLEContainerPane* pane = ContainerPaneOf(container);
  return pane ? ObjectRef(pane->Content()).Extract() : nullptr;
}

int32_t OLEContainerCreateObject(RuntimeObject* container) {
  OLEContainerPane* pane = ContainerPaneOf(container);
  if (pane && HasProgramID(container)) pane->Reset();
  return 0;
}

void OLEContainerDestroyObject(RuntimeObject* container) {
  if (OLEContainerPane* pane = ContainerPaneOf(container)) pane->Reset();
}

void OLEContainerShowPropertyPages(RuntimeObject*) {}

}  // extern "C"

/*
 * Answers the window layer's questions about a control from a plain record, with no pane behind
 * it. RegisterControlStandIn puts these functions into the control link, and the window's calls
 * then arrive through its pointers to read or write the record or raise an event. The class
 * description exposes the same name and index fields as properties, so both routes share one
 * value.
 */
#include "ui/windows/ControlStandIn.h"

#include "objects/classes/ClassSpec.h"
#include "objects/classes/DefinitionQueries.h"
#include "support/String.h"
#include "ui/windows/WindowControlLink.h"

namespace {

ControlStandInObject* Fields(RuntimeObject* control) {
  return reinterpret_cast<ControlStandInObject*>(control);
}

constexpr PropertySpec kProperties[] = {
    FieldProperty("Name", gStringType, offsetof(ControlStandInObject, name)),
    FieldProperty("Index", gIntegerType, offsetof(ControlStandInObject, index)),
};

constexpr EventDecl* const kEvents[] = {&ControlOpenEvent, &ControlCloseEvent};

bool IsControl(RuntimeObject* object) {
  return object && RuntimeObjectIsaDefinition(object, ControlClassDefinition());
}
bool NotEmbedded(RuntimeObject*) { return false; }
int32_t Index(RuntimeObject* c) { return Fields(c)->index; }
void SetIndex(RuntimeObject* c, int32_t index) { Fields(c)->index = index; }
string Name(RuntimeObject* c) { return string(Fields(c)->name); }
// The new storage is in the field before the local string lets go of the old one on return, so the
// field does not point at released storage in between.
void SetName(RuntimeObject* c, const string& name) {
  string old = string::Adopt(Fields(c)->name);
  Fields(c)->name = name.ExtractStringStorage();
}
RuntimeObject* Window(RuntimeObject* c) { return Fields(c)->window; }
// Stores the bare pointer without a lock, so the control does not keep its window alive.
void SetWindow(RuntimeObject* c, RuntimeObject* window, RuntimeViewWindow*) {
  Fields(c)->window = window;
}
SubPane* NoPane(RuntimeObject*) { return nullptr; }
void Attach(RuntimeObject*) {}
void SendOpen(RuntimeObject* c) { ControlOpenEvent.Raise(c); }
void SendClose(RuntimeObject* c) { ControlCloseEvent.Raise(c); }
void SetCreatedByNew(RuntimeObject* c) { Fields(c)->createdByNew = 1; }

}  // namespace

constexpr ClassSpec kControlClass =
    ClassSpec("Control", ControlClassDefinition, sizeof(ControlStandInObject))
        .Initializer(QN_ROUTINE(ControlStandInConstructor))
        .Finalizer(QN_ROUTINE(ControlStandInDestructor))
        .Properties(kProperties)
        .Events(kEvents);

ObjectDefinition* ControlClassDefinition() { return DefinitionOf<kControlClass>(); }

extern "C" void ControlStandInConstructor(RuntimeObject* control) {
  // Marks the control as outside any control array, which leaves 0 free as a real index.
  Fields(control)->index = (int32_t)0x80000000;
}

// The local string takes over the field's reference and drops it on return; the window needs no
// release, as it was not locked.
extern "C" void ControlStandInDestructor(RuntimeObject* control) {
  string old = string::Adopt(Fields(control)->name);
  Fields(control)->name = nullptr;
}

void RegisterControlStandIn() {
  // The embedding members keep the window layer's answers.
  WindowControlLink link = WindowControls();
  link.isControl = IsControl;
  link.isEmbeddedWindowControl = NotEmbedded;
  link.index = Index;
  link.setIndex = SetIndex;
  link.name = Name;
  link.setName = SetName;
  link.window = Window;
  link.setWindow = SetWindow;
  link.pane = NoPane;
  link.attach = Attach;
  link.sendOpen = SendOpen;
  link.sendClose = SendClose;
  link.setCreatedByNew = SetCreatedByNew;
  RegisterWindowControlLink(link);
}

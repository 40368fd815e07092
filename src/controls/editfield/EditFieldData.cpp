// The edit field as the destination of a string binder: it keeps the
// binder's source, joins the source's data receivers, and reads its text
// from it and writes the text back.
#include "controls/editfield/EditFieldData.h"

#include "ui/controlbase/Control.h"
#include "controls/editcontrol/EditControl.h"
#include "controls/editfield/EditField.h"
#include "objects/classes/DefinitionQueries.h"
#include "objects/core/WeakReferences.h"
#include "runtime/binding/BindingInterfaces.h"
#include "runtime/binding/InterfaceCall.h"
#include "support/strings/TextEncoding.h"

namespace {

using Notify = void(RuntimeObject* notifier, RuntimeObject* receiver);

void CallNotifier(RuntimeObject* source, const char* name, RuntimeObject* field) {
  if (auto call = InterfaceOperation<Notify>(source, DataNotifierInterfaceDefinition(), name))
    call(source, field);
}

}  // namespace

void EditFieldTakeDataSource(RuntimeObject* dest, RuntimeObject* source) {
  if (dest && RuntimeObjectIsaDefinition(dest, EditFieldClassDefinition()))
    EditFieldSetDataSource(dest, source);
}

void EditFieldSetDataSource(RuntimeObject* field, RuntimeObject* source) {
  EditFieldObject* f = EditFieldFields(field);
  // The field leaves the old source first, so that it is never told twice.
  if (f->boundSource) CallNotifier(f->boundSource, "removeDataNotificationReceiver", field);
  // Named weakly: the binder that handed it over holds it weakly too, and
  // a source freed while bound must be gone from the field, not called.
  RuntimeWeakSet(&f->boundSource, source);
  if (source) CallNotifier(source, "addDataNotificationReceiver", field);
  EditFieldReadDataSource(field);
}

void EditFieldReadDataSource(RuntimeObject* field) {
  EditFieldObject* f = EditFieldFields(field);
  RuntimeObject* source = f->boundSource;
  if (!source) return;
  if (auto get = InterfaceOperation<stringStorage*(RuntimeObject*)>(
          source, StringProviderInterfaceDefinition(), "getString")) {
    string value = string::Adopt(get(source));
    if (EditControl* pane = EditFieldPane(field)) pane->SetText(value);
  }
  if (auto available = InterfaceOperation<bool(RuntimeObject*)>(
          source, DataAvailableProviderInterfaceDefinition(), "DataAvailable"))
    controlEnabledSetter(field, 0, available(source));
}

void EditFieldWriteDataSource(RuntimeObject* field) {
  RuntimeObject* source = EditFieldFields(field)->boundSource;
  if (!source) return;
  auto set = InterfaceOperation<void(RuntimeObject*, stringStorage*)>(
      source, StringInterfaceDefinition(), "setString");
  if (!set) return;
  EditControl* pane = EditFieldPane(field);
  string text = pane ? pane->GetText(kEncodingUTF8) : string("");
  set(source, text.Storage());
}

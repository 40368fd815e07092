// The PopupMenu's data binding: its data-notification receivers, its
// binding to the data control its DataSource names, its rows filled from a
// listDataProvider, and the row-tag providers it hands out.
#include "ui/controlbase/Control.h"
#include "controls/popupmenu/PopupMenu.h"
#include "controls/popupmenu/PopupMenuPane.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/variants/VariantBoxes.h"
#include "objects/variants/VariantConversion.h"
#include "runtime/binding/BindingInterfaces.h"
#include "runtime/binding/InterfaceCall.h"
#include "support/strings/String.h"

namespace {

PopupMenuPane* PopupPane(RuntimeObject* popup) {
  return dynamic_cast<PopupMenuPane*>(ControlPane(popup));
}

DataSourceBinding* Binding(RuntimeObject* popup) {
  PopupMenuPane* pane = PopupPane(popup);
  return pane ? pane->Binding() : nullptr;
}

void ReplaceString(stringStorage** field, stringStorage* value) {
  string copy(value);
  string::Adopt(*field);
  *field = copy.ExtractStringStorage();
}

// Takes a provider off its popup's list of providers.
void Unlist(RuntimeObject* provider) {
  PopupRowTagObject* fields = PopupRowTagFields(provider);
  if (!fields->popup) return;
  RuntimeObject** link = &PopupMenuFields(fields->popup)->rowTagProviders;
  while (*link && *link != provider) link = &PopupRowTagFields(*link)->next;
  if (*link) *link = fields->next;
  fields->popup = nullptr;
  fields->next = nullptr;
}

}  // namespace

extern "C" {

void popupAddDNR(RuntimeObject* popup, RuntimeObject* receiver) {
  if (popup) ReceiverListAdd(&PopupMenuFields(popup)->receivers, receiver);
}

void popupRemoveDNR(RuntimeObject* popup, RuntimeObject* receiver) {
  if (popup) ReceiverListRemove(&PopupMenuFields(popup)->receivers, receiver);
}

int32_t popupDataAvailable(RuntimeObject* popup) {
  PopupMenuPane* pane = PopupPane(popup);
  return pane && pane->GetListIndex() >= 0;
}

stringStorage* PopupDataSourceGetter(RuntimeObject* popup, int32_t) {
  return popup ? string(PopupMenuFields(popup)->dataSource).ExtractStringStorage() : nullptr;
}

// Binding again leaves the data control bound before.
void PopupDataSourceSetter(RuntimeObject* popup, int32_t, stringStorage* name) {
  if (!popup) return;
  ReplaceString(&PopupMenuFields(popup)->dataSource, name);
  if (DataSourceBinding* binding = Binding(popup)) {
    binding->SetSourceName(string(name));
    binding->Bind();
  }
}

// The same data control bound again: it is left first, never held twice.
void PopupDataFieldSetter(RuntimeObject* popup, int32_t, stringStorage* name) {
  if (!popup) return;
  ReplaceString(&PopupMenuFields(popup)->dataField, name);
  if (DataSourceBinding* binding = Binding(popup)) binding->Bind();
}

// The rows (numbered from 1) of the data: each row's field 1 is a row's
// text, its field 2 (when it has one) the row's tag as a Variant. No Change.
void popupBindList(RuntimeObject* popup, RuntimeObject* data) {
  if (!popup) return;
  PopupMenuObject* p = PopupMenuFields(popup);
  if (data) RuntimeLockObject(data);
  if (p->boundList) RuntimeUnlockObject(p->boundList);
  p->boundList = data;
  PopupMenuPane* pane = PopupPane(popup);
  if (!pane) return;
  pane->DeleteAllRows();
  ObjectDefinition* provider = ListDataProviderInterfaceDefinition();
  auto getCount = InterfaceOperation<int32_t(RuntimeObject*)>(data, provider, "GetCount");
  auto getRow =
      InterfaceOperation<RuntimeObject*(RuntimeObject*, int32_t)>(data, provider, "GetRow");
  int32_t count = getCount ? getCount(data) : 0;
  for (int32_t r = 1; r <= count && getRow; ++r) {
    RuntimeObject* row = getRow(data, r);
    if (!row) continue;
    ObjectDefinition* tuple = TupleInterfaceDefinition();
    auto fieldCount = InterfaceOperation<int32_t(RuntimeObject*)>(row, tuple, "FieldCount");
    auto getIndString =
        InterfaceOperation<stringStorage*(RuntimeObject*, int32_t)>(row, tuple, "getIndString");
    int32_t fields = fieldCount ? fieldCount(row) : 1;
    if (getIndString && fields > 0) {
      string text = string::Adopt(getIndString(row, 1));
      RuntimeObject* tag = nullptr;
      if (fields > 1) {
        string second = string::Adopt(getIndString(row, 2));
        tag = stringToVariant(second.Storage());
      }
      // The data's handlers may have closed the window meanwhile.
      if (PopupMenuPane* now = PopupPane(popup)) now->AddRow(text, tag);
      if (tag) RuntimeUnlockObject(tag);
    }
    RuntimeUnlockObject(row);
    if (!PopupPane(popup)) break;
  }
}

RuntimeObject* popupGetBoundPart(RuntimeObject* popup, stringStorage* name) {
  if (!popup || string(name).Compare(string("RowTagProvider")) != 0) return nullptr;
  RuntimeObject* provider =
      RuntimeNewObject(DefinitionRuntimeClass(PopupRowTagClassDefinition()));
  if (!provider) return nullptr;
  PopupMenuObject* p = PopupMenuFields(popup);
  PopupRowTagObject* fields = PopupRowTagFields(provider);
  fields->popup = popup;
  fields->next = p->rowTagProviders;
  p->rowTagProviders = provider;
  // It hears of every Change through the popup's receivers.
  ReceiverListAdd(&p->receivers, provider);
  return provider;
}

// The chosen row's tag as text; "" when no row is chosen, the row has no
// tag, or the popup is gone.
stringStorage* popupRowTagGetString(RuntimeObject* provider) {
  RuntimeObject* popup = provider ? PopupRowTagFields(provider)->popup : nullptr;
  if (!popup) return nullptr;
  int32_t index = RuntimeComboBoxSelectionGetter(popup, 0);
  if (index < 0) return nullptr;
  RuntimeObject* tag = getPopupRowTag(popup, index);
  if (!tag) return nullptr;
  stringStorage* text = variantToString(tag);
  RuntimeUnlockObject(tag);
  return text;
}

void popupRowTagAddDNR(RuntimeObject* provider, RuntimeObject* receiver) {
  if (provider) ReceiverListAdd(&PopupRowTagFields(provider)->receivers, receiver);
}

void popupRowTagRemoveDNR(RuntimeObject* provider, RuntimeObject* receiver) {
  if (provider) ReceiverListRemove(&PopupRowTagFields(provider)->receivers, receiver);
}

int32_t popupRowTagDataAvailable(RuntimeObject* provider) {
  RuntimeObject* popup = provider ? PopupRowTagFields(provider)->popup : nullptr;
  return popup ? popupDataAvailable(popup) : 0;
}

void popupRowTagDataChanged(RuntimeObject* provider) {
  if (provider) ReceiverListDataChanged(&PopupRowTagFields(provider)->receivers);
}

void popupRowTagDestructor(RuntimeObject* provider) {
  Unlist(provider);
  ReceiverListClear(&PopupRowTagFields(provider)->receivers);
}

}  // extern "C"

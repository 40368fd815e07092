// The dialect's ContextualMenu control: rows of text shown at the pointer,
// the chosen row's text given to its Action event. Its record
// (ContextualMenuGTK) holds a MenuItem whose children are the rows; it is
// made on first use and dropped by DeleteAllRows. A Control without a
// pane: its record starts with the control base's fields, its own follow
// from byte 100.
#pragma once
#include <stdint.h>

#include "ui/controlbase/ControlFields.h"
#include "objects/core/RuntimeObject.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"
#include "support/strings/String.h"

struct ClassSpec;

class XMenuGTK;

struct ContextualMenuGTK {
  RuntimeObject* root;  // text "TopLevel"; its children are the rows
  XMenuGTK* chosen;     // the element chosen in the last pop-up, or null
};

struct ContextualMenuObject {
  ControlObject control;
  uint8_t useCMM;
  uint8_t pad[3];
  ContextualMenuGTK* menu;
};
QN_ASSERT_OFFSET(ContextualMenuObject, useCMM, 100);
QN_ASSERT_OFFSET(ContextualMenuObject, menu, 104);

ContextualMenuGTK* ContextualMenuGTKNew();
void ContextualMenuGTKDelete(ContextualMenuGTK* menu);
// Shows the rows at the pointer until the menu goes away; true when a row
// was chosen.
bool ContextualMenuPopup(ContextualMenuGTK* menu);
string ContextualMenuChosenText(ContextualMenuGTK* menu);

ObjectDefinition* ContextualMenuClassDefinition();
extern const ClassSpec kContextualMenuClass;

inline Event<void(RuntimeObject*, stringStorage*)> ContextualMenuActionEvent{
    ContextualMenuClassDefinition, "Action", "item As String", 0};

extern "C" {
void contextualMenuResetContent(RuntimeObject* self);
void contextualMenuAddRow(RuntimeObject* self, stringStorage* text);
void contextualMenuAddSeparator(RuntimeObject* self);
void contextualMenuOpen(RuntimeObject* self);
void RuntimeContextualMenuDestructor(RuntimeObject* self);
}

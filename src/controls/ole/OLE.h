// The OLE classes, which exist so that applications that use embedded OLE
// objects load and run here: nothing is embedded. The OLEContainer control
// shows an empty area and never creates its object; every OLEObject
// operation that would reach an object raises OLEException 1, "OLE not
// supported on this platform."; an OLEParameter is a plain record of a
// value (or an array of values) and how it is passed.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "ui/controlbase/ControlFields.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "objects/core/RuntimeArray.h"
#include "support/records/RecordLayout.h"

// Lays out the instances of the three classes, declares their events and names the routines that
// the class tables bind. A call arrives with a plain RuntimeObject pointer, which the routine
// casts to the matching struct, so a struct has to begin with its header or control part and keep
// its offsets. A container reaches its working state through the pane attached to the control,
// while an OLEObject carries its state in the instance itself. Events and class specs hold the
// address of a definition function, not a finished definition, so they can be set up before any
// definition is asked for.
struct OLEContainerObject {
  ControlObject control;
  stringStorage* programID;   // ProgramID, locked
  stringStorage* licenseKey;  // LicenseKey, locked
  uint8_t designMode;         // DesignMode
};
// The offsets fit four-byte pointers: the control part fills bytes 0 to 99, the two strings take
// 100 and 104, and designMode at 108 ends at 109, which alignment rounds up to 112. The property
// table reads these fields by offsetof, so a moved field moves its property too.
QN_ASSERT_OFFSET(OLEContainerObject, programID, 100);
QN_ASSERT_OFFSET(OLEContainerObject, licenseKey, 104);
QN_ASSERT_OFFSET(OLEContainerObject, designMode, 108);
QN_ASSERT_SIZE(OLEContainerObject, 112);

// The operators look at this state in two ways: conversion and comparison test hasValue first,
// while the arithmetic and logical operators take value as it is.
struct OLEObjectInstance {
  RuntimeObject header;
  int32_t unused24;
  int32_t hasValue;       // 0: the object stands for itself
  RuntimeObject* value;   // Variant, locked; nil
};
// The header fills 24 bytes, so unused24 has to stay for hasValue to land on 28 and value on 32.
QN_ASSERT_OFFSET(OLEObjectInstance, hasValue, 28);
QN_ASSERT_OFFSET(OLEObjectInstance, value, 32);
QN_ASSERT_SIZE(OLEObjectInstance, 36);

// PassByref, Position and Type are bound straight to their fields, whereas Value and ValueArray go
// through routines, because isArray has to follow whichever of the two was set last.
struct OLEParameterObject {
  RuntimeObject header;
  uint8_t passByref;         // PassByref
  uint8_t isArray;           // 1 when ValueArray was set last
  int32_t position;          // Position
  int32_t type;              // Type
  RuntimeObject* value;      // Value (Variant), locked
  RuntimeArray* valueArray;  // ValueArray, locked
};
// The two flag bytes sit at 24 and 25; bytes 26 and 27 are padding that brings position to its
// four-byte boundary at 28.
QN_ASSERT_OFFSET(OLEParameterObject, passByref, 24);
QN_ASSERT_OFFSET(OLEParameterObject, isArray, 25);
QN_ASSERT_OFFSET(OLEParameterObject, position, 28);
QN_ASSERT_OFFSET(OLEParameterObject, type, 32);
QN_ASSERT_OFFSET(OLEParameterObject, value, 36);
QN_ASSERT_OFFSET(OLEParameterObject, valueArray, 40);
QN_ASSERT_SIZE(OLEParameterObject, 44);

ObjectDefinition* OLEContainerClassDefinition();
ObjectDefinition* OLEObjectClassDefinition();
ObjectDefinition* OLEParameterClassDefinition();
extern const ClassSpec kOLEContainerClass;
extern const ClassSpec kOLEObjectClass;
extern const ClassSpec kOLEParameterClass;

// An event whose handler answers a Variant.
struct OLEVariantEvent : Event<RuntimeObject*(RuntimeObject*, stringStorage*, RuntimeArray*)> {
  // The base constructor runs first and resultTypeName is filled in afterwards, so an event built
  // this way declares a result, unlike the plain void events below.
  constexpr OLEVariantEvent(ObjectDefinition* (*owner)(), const char* name,
                            const char* parameterText)
      : Event(owner, name, parameterText, 0) {
    resultTypeName = "variant";
  }
};

// Being an inline variable, the event is one object with one address in the whole program. The
// class table lists that address and the pane's delegate raises the same object, so the two cannot
// drift apart.
inline OLEVariantEvent OLEContainerEventTriggeredEvent{
    OLEContainerClassDefinition, "EventTriggered",
    "eventName as string, parameters() as variant"};
inline Event<void(RuntimeObject*)> OLEContainerShowObjectEvent{OLEContainerClassDefinition,
                                                               "ShowObject", "", 0};
inline Event<void(RuntimeObject*)> OLEContainerGotFocusEvent{OLEContainerClassDefinition,
                                                             "GotFocus", "", 0};
inline Event<void(RuntimeObject*)> OLEContainerLostFocusEvent{OLEContainerClassDefinition,
                                                              "LostFocus", "", 0};
// Same name and parameters as the container's event, but declared void, so its handler answers
// nothing.
inline Event<void(RuntimeObject*, stringStorage*, RuntimeArray*)> OLEObjectEventTriggeredEvent{
    OLEObjectClassDefinition, "EventTriggered", "eventName as string, parameters() as variant",
    0};

// The container's pane on parent, for the control (which may be null).
class SubPane;
namespace QN { struct Rect; }
// The new pane owns a delegate made for it, and both keep container as a plain pointer without a
// lock. OLEContainerCreatePane passes the result on to ControlPlacePane.
SubPane* OLEContainerNewPane(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
                             RuntimeObject* container);

extern "C" {
// Does nothing for a null container or one whose site has no window. Otherwise the pane is placed
// first and then, if ProgramID is not empty, asked to create its object, which only clears the
// pane; that answer is ignored.
void OLEContainerCreatePane(RuntimeObject* container);
// Adopts both locked strings into temporaries that end at once, then nulls the fields. The
// container must not be null.
void OLEContainerDestructor(RuntimeObject* container);
// Answers nil when the control has no pane of the container's own kind; otherwise it extracts a
// separate reference to the pane's content. The second parameter is ignored.
RuntimeObject* OLEContainerContentGetter(RuntimeObject* container, int32_t parameter);
// The result is 0 on every path. With a pane and a ProgramID that is not empty, the pane's content
// is cleared as well.
int32_t OLEContainerCreateObject(RuntimeObject* container);
// Clears the pane's content; without a pane it does nothing, so repeated calls do no more than the
// first.
void OLEContainerDestroyObject(RuntimeObject* container);
void OLEContainerShowPropertyPages(RuntimeObject* container);

void OLEObjectConstructor(RuntimeObject* object);
void OLEObjectDestructor(RuntimeObject* object);
void OLEObjectProgramIDConstructor(RuntimeObject* object, stringStorage* programID);
void OLEObjectNewInstanceConstructor(RuntimeObject* object, stringStorage* programID,
                                     int32_t newInstance);
RuntimeObject* OLEObjectInvoke(RuntimeObject* object, stringStorage* name);
void OLEObjectInvokeNoReturnValue(RuntimeObject* object, stringStorage* name);
RuntimeObject* OLEObjectInvokeWithParams(RuntimeObject* object, stringStorage* name,
                                         RuntimeArray* parameters);
void OLEObjectInvokeWithParamsNoReturnValue(RuntimeObject* object, stringStorage* name,
                                            RuntimeArray* parameters);
RuntimeObject* OLEObjectPropertyGetter(RuntimeObject* object, stringStorage* name);
void OLEObjectPropertySetter(RuntimeObject* object, stringStorage* name, RuntimeObject* value);
// byValue stands before the value because the assigned value follows the declared parameters, name
// and byvalue, as the last argument.
void OLEObjectPropertySetterWithValue(RuntimeObject* object, stringStorage* name,
                                      int32_t byValue, RuntimeObject* value);
void OLEObjectNoReturnOperatorLookup(RuntimeObject* object, stringStorage* name,
                                     RuntimeArray* parameters);
RuntimeObject* OLEObjectOperatorLookup(RuntimeObject* object, stringStorage* name,
                                       RuntimeArray* parameters);
void OLEObjectOperatorLookupSetter(RuntimeObject* object, stringStorage* name,
                                   RuntimeObject* value);
RuntimeObject* OLEObjectOperatorConvert(RuntimeObject* object);
// Answers the ordering as VariantCompare gives it, not a Boolean.
int32_t OLEObjectOperatorCompare(RuntimeObject* object, RuntimeObject* variant);
RuntimeObject* OLEObjectOperatorAdd(RuntimeObject* object, RuntimeObject* variant);
RuntimeObject* OLEObjectOperatorAddRight(RuntimeObject* object, RuntimeObject* variant);
RuntimeObject* OLEObjectOperatorSubtract(RuntimeObject* object, RuntimeObject* variant);
RuntimeObject* OLEObjectOperatorSubtractRight(RuntimeObject* object, RuntimeObject* variant);
RuntimeObject* OLEObjectOperatorMultiply(RuntimeObject* object, RuntimeObject* variant);
RuntimeObject* OLEObjectOperatorMultiplyRight(RuntimeObject* object, RuntimeObject* variant);
RuntimeObject* OLEObjectOperatorDivide(RuntimeObject* object, RuntimeObject* variant);
RuntimeObject* OLEObjectOperatorDivideRight(RuntimeObject* object, RuntimeObject* variant);
RuntimeObject* OLEObjectOperatorIntegerDivide(RuntimeObject* object, RuntimeObject* variant);
RuntimeObject* OLEObjectOperatorIntegerDivideRight(RuntimeObject* object, RuntimeObject* variant);
RuntimeObject* OLEObjectOperatorModulo(RuntimeObject* object, RuntimeObject* variant);
RuntimeObject* OLEObjectOperatorModuloRight(RuntimeObject* object, RuntimeObject* variant);
RuntimeObject* OLEObjectOperatorNegate(RuntimeObject* object);
RuntimeObject* OLEObjectOperatorAnd(RuntimeObject* object, RuntimeObject* variant);
RuntimeObject* OLEObjectOperatorOr(RuntimeObject* object, RuntimeObject* variant);
RuntimeObject* OLEObjectOperatorNot(RuntimeObject* object);

void OLEParameterDestructor(RuntimeObject* parameter);
RuntimeObject* OLEParameterValueGetter(RuntimeObject* parameter);
void OLEParameterValueSetter(RuntimeObject* parameter, RuntimeObject* value);
// Serves both declared shapes of ValueArray, so values may have one dimension or two.
void OLEParameterValueArraySetter(RuntimeObject* parameter, RuntimeArray* values);
}

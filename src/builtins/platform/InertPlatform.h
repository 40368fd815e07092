// The classes and functions that stand for services of other desktop
// platforms (key chains, the Windows registry, Apple events, speech). They
// exist so that compiled applications link and run; every member is a stub
// with a fixed result: nil for strings and objects, 0 (or -1 where listed)
// for Integers, False, 0.0, and nothing for setters and methods.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

// Stubs by fixed result. They take whatever arguments their member has
// and look at none of them.
#define QN_INERT_NIL_STUBS(X)                                                                   \
  X(KeyChainFindPassword) X(KeyChainItemAttributeGetter) X(systemGetDefaultKeyChain)            \
  X(RegistryParentGetter) X(RegistryItemPathGetter) X(RegistryItemAddFolder)                    \
  X(RegistryItemValueGetter) X(RegistryItemDefaultValueGetter) X(RegistryItemChild)             \
  X(RegistryItemItem) X(RegistryItemNameGetter) X(appleEventReplyStringGetter)                  \
  X(appleEventReply4CharCodeGetter) X(appleEventReplyFolderItemGetter)                          \
  X(appleEventReplyObjSpecGetter) X(appleEventReplyDescListGetter)                              \
  X(appleEventReplyRecordGetter) X(appleEventGetStringParam) X(appleEventGetMacTypeParam)       \
  X(appleEventGetEnumeratedParam) X(appleEventGetFolderItemParam)                               \
  X(appleEventGetDescListParam) X(appleEventGetDescParam) X(appleEventGetRecordParam)           \
  X(appleEventDescListGetStrItem) X(appleEventDescListGetFolderItemItem)                        \
  X(appleEventDescListGetRecordItem) X(appleEventDescListGetDescListItem)                       \
  X(appleEventDescListGetObjSpecItem) X(aeTargetNameGetter) X(aeTargetZoneGetter)               \
  X(aeTargetComputerGetter) X(aeTargetPortTypeGetter) X(aeTargetNewAppleEvent)                  \
  X(newAppleEventObject) X(getAppleEventTarget) X(newAppleEventTarget)                          \
  X(getNamedObjectDescriptor) X(getUniqueIDObjectDescriptor) X(getIndexedObjectDescriptor)      \
  X(getPropertyObjectDescriptor) X(getOrdinalObjectDescriptor)                                  \
  X(getStringComparisonObjectDescriptor) X(getTestObjectDescriptor)                             \
  X(getRangeObjectDescriptor)

// Serves Integer and Boolean members alike, since 0 also reads as False. Put a name in just one of
// the five lists: a second entry would declare it with another return type or define it twice.
#define QN_INERT_ZERO_STUBS(X)                                                                  \
  X(systemGetKeyChainCount) X(RegistryItemNumValueGetter) X(appleEventReplyBooleanGetter)       \
  X(appleEventReplyIntegerGetter) X(appleEventPtrGetter) X(appleEventGetIntParam)               \
  X(appleEventGetBooleanParam) X(appleEventSend) X(appleEventDescListCount)                     \
  X(appleEventDescListGetIntItem) X(appleEventDescListGetBooleanItem) X(aeTargetRemoteGetter)

// With -1 these Integer members can be told apart from a key that is merely empty, which would
// count 0. The list differs from the zero stubs in value alone; the return type is the same
// int32_t.
#define QN_INERT_MINUS_ONE_STUBS(X) \
  X(RegistryItemKeyCountGetter) X(RegistryItemFolderCountGetter) X(RegistryItemKeyTypeGetter)

// Kept apart from the zero stubs because the return type matters to the caller. On x86-64, for
// example, a floating-point result comes back in a different register from an integer, so an
// int32_t stub here would leave the caller reading whatever that register last held.
#define QN_INERT_REAL_STUBS(X)                                                      \
  X(appleEventReplySingleGetter) X(appleEventReplyDoubleGetter)                     \
  X(appleEventGetSingleParam) X(appleEventGetDoubleParam)

// Covers setters, constructors, destructors and methods without a result. A setter here drops its
// value, so the matching getter goes on giving its fixed answer: after an assignment to
// ReplyString the property still reads nil.
#define QN_INERT_EMPTY_STUBS(X)                                                                 \
  X(KeyChainConstructor) X(KeyChainUnlock) X(KeyChainLock) X(KeyChainAddPassword)               \
  X(KeyChainItemConstructor) X(KeyChainItemDestructor) X(KeyChainItemAttributeSetter)           \
  X(KeyChainItemDelete) X(systemSetDefaultKeyChain) X(RegistryItemDestructor)                   \
  X(RegistryItemDelete) X(RegistryItemValueSetter) X(RegistryItemNumValueSetter)                \
  X(RegistryItemDefaultValueSetter) X(appleEventDestructor) X(appleEventReplyStringSetter)      \
  X(appleEventReplyBooleanSetter) X(appleEventReplyIntegerSetter)                               \
  X(appleEventReply4CharCodeSetter) X(appleEventReplySingleSetter)                              \
  X(appleEventReplyDoubleSetter) X(appleEventReplyFolderItemSetter)                             \
  X(appleEventReplyObjSpecSetter) X(appleEventSetIntParam) X(appleEventSetSingleParam)          \
  X(appleEventSetDoubleParam) X(appleEventSetBooleanParam) X(appleEventSetStringParam)          \
  X(appleEventSetMacTypeParam) X(appleEventSetEnumeratedParam) X(appleEventSetFolderItemParam)  \
  X(appleEventSetDescParam) X(appleEventSetNullParam) X(appleEventLoadFromTemplate)             \
  X(appleEventRecordConstructor) X(appleEventDescListConstructor) X(appleEventItemDestructor)   \
  X(appleEventDescListAppendInteger) X(appleEventDescListAppendString)                          \
  X(appleEventDescListAppendFolderItem) X(appleEventDescListAppendBoolean)                      \
  X(appleEventDescListAppendRecord) X(appleEventTemplateDestructor) X(aeTemplateSetIntParam)    \
  X(aeTemplateSetStringParam) X(aeTemplateSetFolderItemParam) X(RuntimeSpeak)

// void* stands for strings and objects alike, since both are handed over as pointers and nil is
// the one value returned.
#define QN_DECLARE_NIL_STUB(name) void* name(...);
// Used for the zero list and the minus-one list, because a prototype shows the return type and not
// the value.
#define QN_DECLARE_ZERO_STUB(name) int32_t name(...);
// Members of type Single are bound to these double stubs as well.
#define QN_DECLARE_REAL_STUB(name) double name(...);
// A name in this list has no result, so no row that reads a value may be bound to it.
#define QN_DECLARE_EMPTY_STUB(name) void name(...);

extern "C" {
// Each list applies the macro it is given to its names, so X(KeyChainLock) becomes void
// KeyChainLock(...); here and a function with a body in InertPlatform.cpp. C linkage keeps the
// plain names for linking and rules out overloads, so every routine needs a name of its own.
QN_INERT_NIL_STUBS(QN_DECLARE_NIL_STUB)
QN_INERT_ZERO_STUBS(QN_DECLARE_ZERO_STUB)
QN_INERT_MINUS_ONE_STUBS(QN_DECLARE_ZERO_STUB)
QN_INERT_REAL_STUBS(QN_DECLARE_REAL_STUB)
QN_INERT_EMPTY_STUBS(QN_DECLARE_EMPTY_STUB)

// The registry cannot be reached: these raise RegistryAccessErrorException
// and answer nothing.
void RegistryItemPathCtor(RuntimeObject* self, stringStorage* path);
void RegistryItemCopyCtor(RuntimeObject* self, RuntimeObject* other);
// Raises like the two constructors above it; the nil in its body is there for the return type.
RuntimeObject* RuntimeGetDefaultApplicationRegistryItem();
}

// Objects with a field of their own: KeyChain's and KeyChainItem's Handle
// (never set, reads 0), AppleEvent's Timeout (keeps what is assigned).
struct InertHandleObject {
  // Has to stay first, so that a pointer to the object is also a pointer to its header.
  RuntimeObject header;
  // The property tables reach this field through offsetof, so it can be moved or renamed only
  // together with them.
  int32_t value;
};
// 24 bytes of header and 4 of value. Were the structure aligned to 8 bytes, it would be padded to
// 32 and the assertion would fail.
static_assert(sizeof(InertHandleObject) == 28, "one Integer field after the header");

// Getters are declared together here so that one class's tables can refer to another class before
// its spec is defined, as KeyChain's do with KeyChainItem.
ObjectDefinition* KeyChainClassDefinition();
ObjectDefinition* KeyChainItemClassDefinition();
ObjectDefinition* RegistryItemClassDefinition();
ObjectDefinition* AppleEventClassDefinition();
ObjectDefinition* AppleEventRecordClassDefinition();
ObjectDefinition* AppleEventDescListClassDefinition();
ObjectDefinition* AppleEventObjectSpecifierClassDefinition();
ObjectDefinition* AppleEventTemplateClassDefinition();
ObjectDefinition* AppleEventTargetClassDefinition();
// These declarations give the three constexpr specs external linkage; without them, each would be
// local to the file that defines it.
extern const ClassSpec kKeyChainClass, kKeyChainItemClass, kRegistryItemClass;
// The six Apple event classes in registration order (a group of the class
// library).
extern const ClassSpecList kAppleEventClasses;

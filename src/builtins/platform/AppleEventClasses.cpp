// The class descriptions of the Apple event classes, inert on this
// platform, bound to the stubs of InertPlatform.cpp.
#include "builtins/platform/InertPlatform.h"
#include "objects/classes/ClassSpec.h"

namespace {

// The classes that belong to the platform of Apple events.
constexpr uint32_t kAppleEventTargets = ~0x8u;

// FolderItem is referred to by its name, whereas the classes described in this file are referred
// to by their definition getters.
constexpr TypeRef kFolderItem = TypeRef::Named("FolderItem");
// The getters are defined near the end of this file, after the specs they serve. The tables need
// just their addresses, so the declarations in InertPlatform.h are enough and the classes can
// refer to one another in any order.
constexpr DefinitionGetter kRecord = AppleEventRecordClassDefinition;
constexpr DefinitionGetter kDescList = AppleEventDescListClassDefinition;
constexpr DefinitionGetter kObjectSpecifier = AppleEventObjectSpecifierClassDefinition;

// The keyword picks the parameter in the keyed rows of events, records and templates. The stubs
// behind those rows do not look at it, so an unknown keyword behaves like a known one.
constexpr ParameterSpec kKeyword[] = {{"Keyword", gStringType}};
// Shared by the item getters of the descriptor list, whose stubs ignore the index; no index is out
// of bounds for them.
constexpr ParameterSpec kIndex[] = {{"Index", gIntegerType}};
constexpr ParameterSpec kTemplate[] = {{"Template", AppleEventTemplateClassDefinition}};
constexpr ParameterSpec kAppendInteger[] = {{"Value", gIntegerType}};
constexpr ParameterSpec kAppendString[] = {{"Value", gStringType}};
constexpr ParameterSpec kAppendBoolean[] = {{"Value", gBooleanType}};
// Typed as plain Object because three append methods share it, for records, descriptor lists and
// object specifiers, and all three lead to the same stub.
constexpr ParameterSpec kAppendObject[] = {{"Value", ObjectClassDefinition}};
constexpr ParameterSpec kAppendFolderItem[] = {{"Value", kFolderItem}};

// A parameter of the event by its keyword: read, and assigned through the
// setter.
constexpr MethodSpec Param(const char* name, TypeRef type, Routine getter, Routine setter) {
  // One row carries both routines, so reading and assigning share a name, a type and a keyword
  // list. With the stubs bound below, an assigned value is dropped: after IntegerParam("k") = 5,
  // reading it gives 0.
  return Function(name, type, kKeyword, getter).Setter(setter);
}

// The keyed parameters that AppleEvent and AppleEventRecord share.
constexpr std::array<MethodSpec, 12> kParameterMethods = {
    Param("IntegerParam", gIntegerType, QN_ROUTINE(appleEventGetIntParam),
          QN_ROUTINE(appleEventSetIntParam)),
    Param("SingleParam", gSingleType, QN_ROUTINE(appleEventGetSingleParam),
          QN_ROUTINE(appleEventSetSingleParam)),
    Param("DoubleParam", gDoubleType, QN_ROUTINE(appleEventGetDoubleParam),
          QN_ROUTINE(appleEventSetDoubleParam)),
    Param("BooleanParam", gBooleanType, QN_ROUTINE(appleEventGetBooleanParam),
          QN_ROUTINE(appleEventSetBooleanParam)),
    Param("StringParam", gStringType, QN_ROUTINE(appleEventGetStringParam),
          QN_ROUTINE(appleEventSetStringParam)),
    Param("MacTypeParam", gStringType, QN_ROUTINE(appleEventGetMacTypeParam),
          QN_ROUTINE(appleEventSetMacTypeParam)),
    Param("EnumeratedParam", gStringType, QN_ROUTINE(appleEventGetEnumeratedParam),
          QN_ROUTINE(appleEventSetEnumeratedParam)),
    Param("FolderItemParam", kFolderItem, QN_ROUTINE(appleEventGetFolderItemParam),
          QN_ROUTINE(appleEventSetFolderItemParam)),
    Param("DescListParam", kDescList, QN_ROUTINE(appleEventGetDescListParam),
          QN_ROUTINE(appleEventSetDescParam)),
    Param("ObjectSpecifierParam", kObjectSpecifier, QN_ROUTINE(appleEventGetDescParam),
          QN_ROUTINE(appleEventSetDescParam)),
    Param("RecordParam", kRecord, QN_ROUTINE(appleEventGetRecordParam),
          QN_ROUTINE(appleEventSetDescParam)),
    Sub("SetNullParam", kKeyword, QN_ROUTINE(appleEventSetNullParam)),
};

// Twelve shared rows and two of the event's own make 14. The counts in the array types are written
// by hand, so a row added to either list needs its count raised too, or the initialiser no longer
// compiles.
constexpr auto kEventMethods =
    JoinRows(kParameterMethods, std::array<MethodSpec, 2>{
                                    Function("Send", gBooleanType, QN_ROUTINE(appleEventSend)),
                                    Sub("LoadFromTemplate", kTemplate,
                                        QN_ROUTINE(appleEventLoadFromTemplate))});
// Records take the same twelve rows and LoadFromTemplate, 13 in all, but no Send. Keeping the
// shared rows in one array means a change to a keyed parameter reaches both classes.
constexpr auto kRecordMethods = JoinRows(
    kParameterMethods,
    std::array<MethodSpec, 1>{Sub("LoadFromTemplate", kTemplate,
                                  QN_ROUTINE(appleEventLoadFromTemplate))});

// Several rows share stubs, which works because the result depends on the return type alone.
// ReplyEnumerated and ReplyMacType use one getter and setter pair, and ReplyDescList and
// ReplyRecord assign through the object specifier's setter. Timeout is the exception to the fixed
// results: it is a real field at the offset of InertHandleObject's value and keeps what is
// assigned. Ptr and ReplyPtr have no setter and read 0.
constexpr PropertySpec kEventProperties[] = {
    Property("ReplyString", gStringType, QN_ROUTINE(appleEventReplyStringGetter),
             QN_ROUTINE(appleEventReplyStringSetter)),
    Property("ReplyBoolean", gBooleanType, QN_ROUTINE(appleEventReplyBooleanGetter),
             QN_ROUTINE(appleEventReplyBooleanSetter)),
    Property("ReplyInteger", gIntegerType, QN_ROUTINE(appleEventReplyIntegerGetter),
             QN_ROUTINE(appleEventReplyIntegerSetter)),
    Property("ReplyEnumerated", gStringType, QN_ROUTINE(appleEventReply4CharCodeGetter),
             QN_ROUTINE(appleEventReply4CharCodeSetter)),
    Property("ReplyMacType", gStringType, QN_ROUTINE(appleEventReply4CharCodeGetter),
             QN_ROUTINE(appleEventReply4CharCodeSetter)),
    Property("ReplySingle", gSingleType, QN_ROUTINE(appleEventReplySingleGetter),
             QN_ROUTINE(appleEventReplySingleSetter)),
    Property("ReplyDouble", gDoubleType, QN_ROUTINE(appleEventReplyDoubleGetter),
             QN_ROUTINE(appleEventReplyDoubleSetter)),
    Property("ReplyFolderItem", kFolderItem, QN_ROUTINE(appleEventReplyFolderItemGetter),
             QN_ROUTINE(appleEventReplyFolderItemSetter)),
    Property("ReplyObjectSpecifier", kObjectSpecifier, QN_ROUTINE(appleEventReplyObjSpecGetter),
             QN_ROUTINE(appleEventReplyObjSpecSetter)),
    Property("ReplyDescList", kDescList, QN_ROUTINE(appleEventReplyDescListGetter),
             QN_ROUTINE(appleEventReplyObjSpecSetter)),
    Property("ReplyRecord", kRecord, QN_ROUTINE(appleEventReplyRecordGetter),
             QN_ROUTINE(appleEventReplyObjSpecSetter)),
    FieldProperty("Timeout", gIntegerType, offsetof(InertHandleObject, value)),
    Property("Ptr", gIntegerType, QN_ROUTINE(appleEventPtrGetter)),
    Property("ReplyPtr", gIntegerType, QN_ROUTINE(appleEventPtrGetter)),
};

// The global functions that make events, targets and object specifiers.
constexpr Routine kEventEntryPoints[] = {
    QN_ROUTINE(newAppleEventObject),
    QN_ROUTINE(getAppleEventTarget),
    QN_ROUTINE(newAppleEventTarget),
    QN_ROUTINE(getNamedObjectDescriptor),
    QN_ROUTINE(getUniqueIDObjectDescriptor),
    QN_ROUTINE(getIndexedObjectDescriptor),
    QN_ROUTINE(getPropertyObjectDescriptor),
    QN_ROUTINE(getOrdinalObjectDescriptor),
    QN_ROUTINE(getStringComparisonObjectDescriptor),
    QN_ROUTINE(getTestObjectDescriptor),
    QN_ROUTINE(getRangeObjectDescriptor),
};

// Reads 0 even after an append, so a loop from 0 to Count - 1 makes no pass.
constexpr PropertySpec kDescListProperties[] = {
    Property("Count", gIntegerType, QN_ROUTINE(appleEventDescListCount)),
};

// Item getters answer by type: nil for strings and objects, 0 for Integer and False for Boolean.
// The append rows lead to empty stubs, so after AppendInteger(5) an IntegerItem still reads 0. The
// three object appends share appleEventDescListAppendRecord; giving one of them behaviour of its
// own would need a separate routine.
constexpr MethodSpec kDescListMethods[] = {
    Function("IntegerItem", gIntegerType, kIndex, QN_ROUTINE(appleEventDescListGetIntItem)),
    Function("StringItem", gStringType, kIndex, QN_ROUTINE(appleEventDescListGetStrItem)),
    Function("FolderItemItem", kFolderItem, kIndex,
             QN_ROUTINE(appleEventDescListGetFolderItemItem)),
    Function("RecordItem", kRecord, kIndex, QN_ROUTINE(appleEventDescListGetRecordItem)),
    Function("BooleanItem", gBooleanType, kIndex, QN_ROUTINE(appleEventDescListGetBooleanItem)),
    Function("DescListItem", kDescList, kIndex, QN_ROUTINE(appleEventDescListGetDescListItem)),
    Function("ObjectSpecifierItem", kObjectSpecifier, kIndex,
             QN_ROUTINE(appleEventDescListGetObjSpecItem)),
    Sub("AppendInteger", kAppendInteger, QN_ROUTINE(appleEventDescListAppendInteger)),
    Sub("AppendString", kAppendString, QN_ROUTINE(appleEventDescListAppendString)),
    Sub("AppendFolderItem", kAppendFolderItem, QN_ROUTINE(appleEventDescListAppendFolderItem)),
    Sub("AppendBoolean", kAppendBoolean, QN_ROUTINE(appleEventDescListAppendBoolean)),
    Sub("AppendRecord", kAppendObject, QN_ROUTINE(appleEventDescListAppendRecord)),
    Sub("AppendDescList", kAppendObject, QN_ROUTINE(appleEventDescListAppendRecord)),
    Sub("AppendObjectSpecifier", kAppendObject, QN_ROUTINE(appleEventDescListAppendRecord)),
};

// These rows can be assigned but not read, hence SetterOnly with no getter. What is assigned is
// dropped, and LoadFromTemplate is an empty stub as well, so nothing passes from a template to an
// event or record.
constexpr MethodSpec kTemplateMethods[] = {
    SetterOnly("IntegerParam", kKeyword, QN_ROUTINE(aeTemplateSetIntParam)),
    SetterOnly("StringParam", kKeyword, QN_ROUTINE(aeTemplateSetStringParam)),
    SetterOnly("FolderItemParam", kKeyword, QN_ROUTINE(aeTemplateSetFolderItemParam)),
};

// No row has a setter. Remote reads False from a zero stub, and the four strings read nil.
constexpr PropertySpec kTargetProperties[] = {
    Property("Remote", gBooleanType, QN_ROUTINE(aeTargetRemoteGetter)),
    Property("Name", gStringType, QN_ROUTINE(aeTargetNameGetter)),
    Property("Zone", gStringType, QN_ROUTINE(aeTargetZoneGetter)),
    Property("Computer", gStringType, QN_ROUTINE(aeTargetComputerGetter)),
    Property("PortType", gStringType, QN_ROUTINE(aeTargetPortTypeGetter)),
};

// Answers nil, like the global newAppleEventObject, so a caller has to be ready for no event at
// all.
constexpr MethodSpec kTargetMethods[] = {
    Function("NewAppleEvent", AppleEventClassDefinition, QN_ROUTINE(aeTargetNewAppleEvent)),
};

}  // namespace

// The size is given because Timeout lies behind the object header; an instance without room for it
// would have the field outside its memory. The target mask ~0x8 is 0xFFFFFFF7, with bit 3 alone
// cleared. The global functions are attached to this description, including those that make
// targets and object specifiers.
constexpr ClassSpec kAppleEventClass =
    ClassSpec("AppleEvent", AppleEventClassDefinition, sizeof(InertHandleObject))
        .ConsoleSafe()
        .TargetMask(kAppleEventTargets)
        .Finalizer(QN_ROUTINE(appleEventDestructor))
        .Properties(kEventProperties)
        .Methods(kEventMethods)
        .EntryPoints(kEventEntryPoints);

// Adds no field, so no instance size is given. Its initializer and finalizer are both empty stubs,
// which leaves a new record as a bare object. Unlike AppleEvent it sets no target mask, as do the
// descriptor list and the template.
constexpr ClassSpec kAppleEventRecordClass =
    ClassSpec("AppleEventRecord", AppleEventRecordClassDefinition)
        .ConsoleSafe()
        .Initializer(QN_ROUTINE(appleEventRecordConstructor))
        .Finalizer(QN_ROUTINE(appleEventDestructor))
        .Methods(kRecordMethods);

// The finalizer is the one the object specifier uses too. As an empty stub it releases nothing,
// which fits a list that stores nothing when items are appended.
constexpr ClassSpec kAppleEventDescListClass =
    ClassSpec("AppleEventDescList", AppleEventDescListClassDefinition)
        .ConsoleSafe()
        .Initializer(QN_ROUTINE(appleEventDescListConstructor))
        .Finalizer(QN_ROUTINE(appleEventItemDestructor))
        .Properties(kDescListProperties)
        .Methods(kDescListMethods);

// Has neither methods nor properties: it serves as a type for parameters and results. The global
// descriptor functions that would make one answer nil.
constexpr ClassSpec kAppleEventObjectSpecifierClass =
    ClassSpec("AppleEventObjectSpecifier", AppleEventObjectSpecifierClassDefinition)
        .ConsoleSafe()
        .TargetMask(kAppleEventTargets)
        .Finalizer(QN_ROUTINE(appleEventItemDestructor));

// No initializer is set, and the finalizer is an empty stub; the class offers the three assignable
// parameters and nothing to read back.
constexpr ClassSpec kAppleEventTemplateClass =
    ClassSpec("AppleEventTemplate", AppleEventTemplateClassDefinition)
        .ConsoleSafe()
        .Finalizer(QN_ROUTINE(appleEventTemplateDestructor))
        .Methods(kTemplateMethods);

// Neither initializer nor finalizer is set. The functions that would hand out a target,
// getAppleEventTarget and newAppleEventTarget, answer nil.
constexpr ClassSpec kAppleEventTargetClass =
    ClassSpec("AppleEventTarget", AppleEventTargetClassDefinition)
        .ConsoleSafe()
        .TargetMask(kAppleEventTargets)
        .Properties(kTargetProperties)
        .Methods(kTargetMethods);

// Each getter passes its spec as a template argument, so the spec must be a constant defined above
// this point. The tables at the top hold the addresses of these same getters, which closes the
// circle between the classes.
ObjectDefinition* AppleEventClassDefinition() { return DefinitionOf<kAppleEventClass>(); }
ObjectDefinition* AppleEventRecordClassDefinition() {
  return DefinitionOf<kAppleEventRecordClass>();
}
ObjectDefinition* AppleEventDescListClassDefinition() {
  return DefinitionOf<kAppleEventDescListClass>();
}
ObjectDefinition* AppleEventObjectSpecifierClassDefinition() {
  return DefinitionOf<kAppleEventObjectSpecifierClass>();
}
ObjectDefinition* AppleEventTemplateClassDefinition() {
  return DefinitionOf<kAppleEventTemplateClass>();
}
ObjectDefinition* AppleEventTargetClassDefinition() {
  return DefinitionOf<kAppleEventTargetClass>();
}

namespace {

// The rows follow the registration order that InertPlatform.h promises, so keep it when adding a
// class. The namespace is opened a second time because the addresses can be taken only after the
// specs are defined.
constexpr const ClassSpec* kAppleEventClassRows[] = {
    &kAppleEventClass,
    &kAppleEventRecordClass,
    &kAppleEventDescListClass,
    &kAppleEventObjectSpecifierClass,
    &kAppleEventTemplateClass,
    &kAppleEventTargetClass,
};

}  // namespace

// InertPlatform.h declares this list but not the six specs, so code elsewhere reaches the
// descriptions through it or through the getters. That extern declaration also gives the constexpr
// object external linkage.
constexpr ClassSpecList kAppleEventClasses = kAppleEventClassRows;

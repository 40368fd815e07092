// The Apple event classes: inert on this platform.
#include <stddef.h>

#include "builtins/MemberRows.h"
#include "builtins/platform/InertPlatform.h"
#include "objects/classes/IntrinsicClassRegistry.h"
#include "objects/classes/PropertyAccessors.h"

namespace {

ParameterRecord gKeyword[1] = {{"Keyword", &gStringType, 0, 0, 0, {}}};
ParameterRecord gIndex[1] = {{"Index", &gIntegerType, 0, 0, 0, {}}};
ParameterRecord gTemplate[1] = {{"Template", nullptr, 0, 0, 0, {}}};
ParameterRecord gAppendInteger[1] = {{"Value", &gIntegerType, 0, 0, 0, {}}};
ParameterRecord gAppendString[1] = {{"Value", &gStringType, 0, 0, 0, {}}};
ParameterRecord gAppendBoolean[1] = {{"Value", &gBooleanType, 0, 0, 0, {}}};
ParameterRecord gAppendObject[1] = {{"Value", nullptr, 0, 0, 0, {}}};
ParameterRecord gAppendFolderItem[1] = {{"Value", nullptr, 0, 0, 0, {}}};

// The keyed parameter pairs that AppleEvent and AppleEventRecord share.
void AddParameterMethods(ObjectDefinition* d) {
  gTemplate[0].type = AppleEventTemplateClassDefinition();
  const void* folderItem = BuiltinTypeNamed("FolderItem");
  const MemberRow methods[] = {
      QN_MEMBER_PAIR("IntegerParam", &gIntegerType, gKeyword, 1, appleEventGetIntParam,
                     appleEventSetIntParam),
      QN_MEMBER_PAIR("SingleParam", &gSingleType, gKeyword, 1, appleEventGetSingleParam,
                     appleEventSetSingleParam),
      QN_MEMBER_PAIR("DoubleParam", &gDoubleType, gKeyword, 1, appleEventGetDoubleParam,
                     appleEventSetDoubleParam),
      QN_MEMBER_PAIR("BooleanParam", &gBooleanType, gKeyword, 1, appleEventGetBooleanParam,
                     appleEventSetBooleanParam),
      QN_MEMBER_PAIR("StringParam", &gStringType, gKeyword, 1, appleEventGetStringParam,
                     appleEventSetStringParam),
      QN_MEMBER_PAIR("MacTypeParam", &gStringType, gKeyword, 1, appleEventGetMacTypeParam,
                     appleEventSetMacTypeParam),
      QN_MEMBER_PAIR("EnumeratedParam", &gStringType, gKeyword, 1, appleEventGetEnumeratedParam,
                     appleEventSetEnumeratedParam),
      QN_MEMBER_PAIR("FolderItemParam", folderItem, gKeyword, 1, appleEventGetFolderItemParam,
                     appleEventSetFolderItemParam),
      QN_MEMBER_PAIR("DescListParam", AppleEventDescListClassDefinition(), gKeyword, 1,
                     appleEventGetDescListParam, appleEventSetDescParam),
      QN_MEMBER_PAIR("ObjectSpecifierParam", AppleEventObjectSpecifierClassDefinition(), gKeyword,
                     1, appleEventGetDescParam, appleEventSetDescParam),
      QN_MEMBER_PAIR("RecordParam", AppleEventRecordClassDefinition(), gKeyword, 1,
                     appleEventGetRecordParam, appleEventSetDescParam),
      QN_MEMBER("SetNullParam", nullptr, gKeyword, 1, appleEventSetNullParam),
      QN_MEMBER("LoadFromTemplate", nullptr, gTemplate, 1, appleEventLoadFromTemplate),
  };
  ObjectDefinitionAddMethods(d, methods, (int32_t)(sizeof methods / sizeof methods[0]));
}

PropertyRow Reply(const char* name, const void* type, void* getter, const char* getterName,
                  void* setter, const char* setterName) {
  return {kBuiltinRowFlags, name, type, getter, getterName, setter, setterName, 0, 0};
}
#define QN_REPLY(name, type, getter, setter) \
  Reply(name, type, (void*)getter, #getter, (void*)setter, #setter)

}  // namespace

ObjectDefinition* AppleEventClassDefinition() {
  static ObjectDefinition defn;
  if (BuiltinClassStarted(&defn, "AppleEvent", (int32_t)sizeof(InertHandleObject))) return &defn;
  QN_ROUTINE(defn.finalizer, appleEventDestructor);
  const void* folderItem = BuiltinTypeNamed("FolderItem");
  const PropertyRow properties[] = {
      QN_REPLY("ReplyString", &gStringType, appleEventReplyStringGetter,
               appleEventReplyStringSetter),
      QN_REPLY("ReplyBoolean", &gBooleanType, appleEventReplyBooleanGetter,
               appleEventReplyBooleanSetter),
      QN_REPLY("ReplyInteger", &gIntegerType, appleEventReplyIntegerGetter,
               appleEventReplyIntegerSetter),
      QN_REPLY("ReplyEnumerated", &gStringType, appleEventReply4CharCodeGetter,
               appleEventReply4CharCodeSetter),
      QN_REPLY("ReplyMacType", &gStringType, appleEventReply4CharCodeGetter,
               appleEventReply4CharCodeSetter),
      QN_REPLY("ReplySingle", &gSingleType, appleEventReplySingleGetter,
               appleEventReplySingleSetter),
      QN_REPLY("ReplyDouble", &gDoubleType, appleEventReplyDoubleGetter,
               appleEventReplyDoubleSetter),
      QN_REPLY("ReplyFolderItem", folderItem, appleEventReplyFolderItemGetter,
               appleEventReplyFolderItemSetter),
      QN_REPLY("ReplyObjectSpecifier", AppleEventObjectSpecifierClassDefinition(),
               appleEventReplyObjSpecGetter, appleEventReplyObjSpecSetter),
      QN_REPLY("ReplyDescList", AppleEventDescListClassDefinition(), appleEventReplyDescListGetter,
               appleEventReplyObjSpecSetter),
      QN_REPLY("ReplyRecord", AppleEventRecordClassDefinition(), appleEventReplyRecordGetter,
               appleEventReplyObjSpecSetter),
      {kBuiltinRowFlags, "Timeout", &gIntegerType, (void*)intGetter, "intGetter", (void*)intSetter,
       "intSetter", (int32_t)offsetof(InertHandleObject, value), 0},
      {kBuiltinRowFlags, "Ptr", &gIntegerType, (void*)appleEventPtrGetter, "appleEventPtrGetter",
       nullptr, nullptr, 0, 0},
      {kBuiltinRowFlags, "ReplyPtr", &gIntegerType, (void*)appleEventPtrGetter,
       "appleEventPtrGetter", nullptr, nullptr, 0, 0},
  };
  DefinitionSetProperties(
      &defn, ObjectDefinitionAddProperties(properties,
                                           (int32_t)(sizeof properties / sizeof properties[0])));
  AddParameterMethods(&defn);
  const MemberRow methods[] = {QN_MEMBER("Send", &gBooleanType, nullptr, 0, appleEventSend)};
  ObjectDefinitionAddMethods(&defn, methods, 1);
  return &defn;
}

ObjectDefinition* AppleEventRecordClassDefinition() {
  static ObjectDefinition defn;
  if (BuiltinClassStarted(&defn, "AppleEventRecord", (int32_t)sizeof(RuntimeObject))) return &defn;
  QN_ROUTINE(defn.initializer, appleEventRecordConstructor);
  QN_ROUTINE(defn.finalizer, appleEventDestructor);
  AddParameterMethods(&defn);
  return &defn;
}

ObjectDefinition* AppleEventDescListClassDefinition() {
  static ObjectDefinition defn;
  if (BuiltinClassStarted(&defn, "AppleEventDescList", (int32_t)sizeof(RuntimeObject)))
    return &defn;
  QN_ROUTINE(defn.initializer, appleEventDescListConstructor);
  QN_ROUTINE(defn.finalizer, appleEventItemDestructor);
  const PropertyRow properties[] = {
      {kBuiltinRowFlags, "Count", &gIntegerType, (void*)appleEventDescListCount,
       "appleEventDescListCount", nullptr, nullptr, 0, 0},
  };
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(properties, 1));
  const void* folderItem = BuiltinTypeNamed("FolderItem");
  gAppendObject[0].type = ObjectClassDefinition();
  gAppendFolderItem[0].type = folderItem;
  const MemberRow methods[] = {
      QN_MEMBER("IntegerItem", &gIntegerType, gIndex, 1, appleEventDescListGetIntItem),
      QN_MEMBER("StringItem", &gStringType, gIndex, 1, appleEventDescListGetStrItem),
      QN_MEMBER("FolderItemItem", folderItem, gIndex, 1, appleEventDescListGetFolderItemItem),
      QN_MEMBER("RecordItem", AppleEventRecordClassDefinition(), gIndex, 1,
                appleEventDescListGetRecordItem),
      QN_MEMBER("BooleanItem", &gBooleanType, gIndex, 1, appleEventDescListGetBooleanItem),
      QN_MEMBER("DescListItem", &defn, gIndex, 1, appleEventDescListGetDescListItem),
      QN_MEMBER("ObjectSpecifierItem", AppleEventObjectSpecifierClassDefinition(), gIndex, 1,
                appleEventDescListGetObjSpecItem),
      QN_MEMBER("AppendInteger", nullptr, gAppendInteger, 1, appleEventDescListAppendInteger),
      QN_MEMBER("AppendString", nullptr, gAppendString, 1, appleEventDescListAppendString),
      QN_MEMBER("AppendFolderItem", nullptr, gAppendFolderItem, 1,
                appleEventDescListAppendFolderItem),
      QN_MEMBER("AppendBoolean", nullptr, gAppendBoolean, 1, appleEventDescListAppendBoolean),
      QN_MEMBER("AppendRecord", nullptr, gAppendObject, 1, appleEventDescListAppendRecord),
      QN_MEMBER("AppendDescList", nullptr, gAppendObject, 1, appleEventDescListAppendRecord),
      QN_MEMBER("AppendObjectSpecifier", nullptr, gAppendObject, 1, appleEventDescListAppendRecord),
  };
  ObjectDefinitionAddMethods(&defn, methods, (int32_t)(sizeof methods / sizeof methods[0]));
  return &defn;
}

ObjectDefinition* AppleEventObjectSpecifierClassDefinition() {
  static ObjectDefinition defn;
  if (BuiltinClassStarted(&defn, "AppleEventObjectSpecifier", (int32_t)sizeof(RuntimeObject)))
    return &defn;
  QN_ROUTINE(defn.finalizer, appleEventItemDestructor);
  return &defn;
}

ObjectDefinition* AppleEventTemplateClassDefinition() {
  static ObjectDefinition defn;
  if (BuiltinClassStarted(&defn, "AppleEventTemplate", (int32_t)sizeof(RuntimeObject)))
    return &defn;
  QN_ROUTINE(defn.finalizer, appleEventTemplateDestructor);
  const MemberRow methods[] = {
      QN_SETTER_ONLY("IntegerParam", gKeyword, 1, aeTemplateSetIntParam),
      QN_SETTER_ONLY("StringParam", gKeyword, 1, aeTemplateSetStringParam),
      QN_SETTER_ONLY("FolderItemParam", gKeyword, 1, aeTemplateSetFolderItemParam),
  };
  ObjectDefinitionAddMethods(&defn, methods, 3);
  return &defn;
}

ObjectDefinition* AppleEventTargetClassDefinition() {
  static ObjectDefinition defn;
  if (BuiltinClassStarted(&defn, "AppleEventTarget", (int32_t)sizeof(RuntimeObject))) return &defn;
  const PropertyRow properties[] = {
      {kBuiltinRowFlags, "Remote", &gBooleanType, (void*)aeTargetRemoteGetter,
       "aeTargetRemoteGetter", nullptr, nullptr, 0, 0},
      {kBuiltinRowFlags, "Name", &gStringType, (void*)aeTargetNameGetter, "aeTargetNameGetter",
       nullptr, nullptr, 0, 0},
      {kBuiltinRowFlags, "Zone", &gStringType, (void*)aeTargetZoneGetter, "aeTargetZoneGetter",
       nullptr, nullptr, 0, 0},
      {kBuiltinRowFlags, "Computer", &gStringType, (void*)aeTargetComputerGetter,
       "aeTargetComputerGetter", nullptr, nullptr, 0, 0},
      {kBuiltinRowFlags, "PortType", &gStringType, (void*)aeTargetPortTypeGetter,
       "aeTargetPortTypeGetter", nullptr, nullptr, 0, 0},
  };
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(properties, 5));
  const MemberRow methods[] = {
      QN_MEMBER("NewAppleEvent", AppleEventClassDefinition(), nullptr, 0, aeTargetNewAppleEvent),
  };
  ObjectDefinitionAddMethods(&defn, methods, 1);
  return &defn;
}

void RegisterAppleEventClasses() {
  RegisterIntrinsicClass(AppleEventClassDefinition());
  RegisterIntrinsicClass(AppleEventRecordClassDefinition());
  RegisterIntrinsicClass(AppleEventDescListClassDefinition());
  RegisterIntrinsicClass(AppleEventObjectSpecifierClassDefinition());
  RegisterIntrinsicClass(AppleEventTemplateClassDefinition());
  RegisterIntrinsicClass(AppleEventTargetClassDefinition());
}

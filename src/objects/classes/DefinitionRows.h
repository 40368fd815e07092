// The constant row tables from which class definitions are built. They are
// data of the program (and of plug-ins), read word by word, so every row
// layout is fixed.
#pragma once
#include <stddef.h>
#include <stdint.h>

class ObjectHook;

// Row flag bits (the first word of a property or event row, the last but
// one of a member row), named by what reads them. The definition builders
// read kRowConsoleSafe, kRowConsoleOnly, kRowThirdFlagByte,
// kRowPluginProperty and the two private bits (ObjectDefinition.cpp). The
// others are carried in the row for the development environment's
// compiler, which reads the rows; nothing here reads them, and their names
// say on which members they occur.
enum : uint32_t {
  // No flags: a row that gives this, rather than the class's row flags.
  kRowNoFlags = 0,
  // Carried: members that exist only while the program runs (a control's
  // PanelIndex, MouseX, Window and Parent, a ListBox's SelCount and
  // ActiveCell, a FolderItem's properties, a window's Handle).
  kRowRunTimeOnly = 0x1,
  // Carried: a window's Composite, a ListBox's ColumnsResizable.
  kRowCarriedOption = 0x2,
  // Usable without a graphical interface: sets the item's consoleSafe byte.
  kRowConsoleSafe = 0x4,
  // Copied into the item's third flag byte (CommonObject::thirdFlag).
  kRowThirdFlagByte = 0x8,
  // Hidden: on an event row, a hidden event (a Window's Layout and
  // CreateControls); property rows carry it too (a control's InitialParent
  // and TabPanelIndex, a ContainerControl's window members).
  kRowHidden = 0x40,
  // Carried: settings a control is given where it is laid out (a control's
  // Name and Index, an EditField's Border, a ListBox's SelectionType and
  // InitialValue, a ScrollBar's PageStep and LiveScroll).
  kRowCarriedSetting = 0x80,
  // Only without a graphical interface (sets consoleOnly); only together
  // with kRowConsoleSafe.
  kRowConsoleOnly = 0x800,
  // A plug-in's property: the plug-in host sets it on each property row
  // of a plug-in; on a property it gives the member kUserPluginProperty.
  kRowPluginProperty = 0x2000,
  // Private: the member gets kUserPrivate and kUserProtected.
  kRowPrivate = 0x4000,
  // Carried: members of other platforms (CommandKey, AppleMenuFolder) and
  // the older names of a member (a Window's CloseBox beside CloseButton).
  kRowOtherPlatform = 0x8000,
  // Private as kRowPrivate, on the hidden members of a ContainerControl's
  // window and its hidden methods (always together with kRowPrivate).
  kRowPrivateHidden = 0x10000,
};

// userFlags of members.
enum : uint32_t {
  kUserProtected = 0x1,
  kUserSystemPropertyVirtual = 0x8,  // methods of interfaces
  kUserPluginProperty = 0x10,  // a plug-in's property (kRowPluginProperty)
  kUserPrivate = 0x20,
};

// Member-row word 18: which parameters are marked.
enum : int32_t { kMemberExtends = 1, kMemberAssigns = 2 };

// Parameter record flags.
enum : uint32_t { kParamByRefMask = 0xFF, kParamOptional = 0x100 };

struct ParameterRecord {
  const char* name;
  const void* type;
  uint32_t flags;         // low byte: by reference; 0x100: optional
  intptr_t defaultValue;  // counted string, 0/1, colour, object or integer
  uint32_t paramArray;    // low byte: a parameter array
  uint32_t unused[3];
};

struct PropertyRow {
  uint32_t flags;
  const char* name;
  const void* type;
  void* getter;
  const char* getterName;
  void* setter;
  const char* setterName;
  int32_t parameter;
  int32_t value;
};

struct MemberRow {
  const char* name;
  const void* resultType;
  ParameterRecord* parameters;
  int32_t parameterCount;
  void* routine;
  const char* linkName;
  uint32_t routineWords[5];
  void* setter;
  const char* setterLinkName;
  uint32_t setterWords[5];
  int32_t extendsAssigns;  // kMemberExtends | kMemberAssigns
  uint32_t flags;
  int32_t value;
};

struct EventRow {
  uint32_t flags;
  const char* name;
  const char* parameterText;
  const char* resultTypeName;
  ObjectHook* hook;  // written by the builder; code names the event by it
  int32_t value;
};

struct HookInstanceRow {
  const char* eventName;
  void* handler;
  const char* handlerLinkName;
  uint32_t words[5];
};

static_assert(sizeof(ParameterRecord) == 32, "parameter records are eight words");
static_assert(offsetof(ParameterRecord, defaultValue) == 12, "parameter record layout");
static_assert(offsetof(ParameterRecord, paramArray) == 16, "parameter record layout");
static_assert(sizeof(PropertyRow) == 36, "property rows are nine words");
static_assert(offsetof(PropertyRow, parameter) == 28, "property row layout");
static_assert(sizeof(MemberRow) == 84, "member rows are 21 words");
static_assert(offsetof(MemberRow, routine) == 16, "member row layout");
static_assert(offsetof(MemberRow, setter) == 44, "member row layout");
static_assert(offsetof(MemberRow, extendsAssigns) == 72, "member row layout");
static_assert(offsetof(MemberRow, flags) == 76, "member row layout");
static_assert(sizeof(EventRow) == 24, "event rows are six words");
static_assert(offsetof(EventRow, hook) == 16, "event row layout");
static_assert(sizeof(HookInstanceRow) == 32, "hook-instance rows are eight words");

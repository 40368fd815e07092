// The class library against the entry-point table: compiled code binds
// every member of a built-in class by its link name, so every routine a
// description names must stand in the table under that name, with the same
// function; the table is assembled from the same descriptions, so what
// these tests catch is a class built but missing from the class library, a
// routine that a higher layer provides and no list names, two functions
// under one name, and entry points added behind the table's back.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ClassLibrary.h"
#include "EntryPointTable.h"
#include "builtins/data/Collection.h"
#include "builtins/data/Dictionary.h"
#include "builtins/dates/Date.h"
#include "builtins/platform/InertPlatform.h"
#include "objects/classes/ClassSpec.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/IntrinsicClassRegistry.h"
#include "objects/functions/IntrinsicFunctionRegistry.h"
#include "objects/variants/VariantBoxes.h"
#include "runtime/startup/RuntimeStartup.h"
#include "support/memory/CString.h"

namespace {

std::vector<const ClassSpec*> Classes() {
  std::vector<const ClassSpec*> classes;
  ForEachClass([](const ClassSpec& c, void* list) {
    static_cast<std::vector<const ClassSpec*>*>(list)->push_back(&c);
  }, &classes);
  return classes;
}

// Registers the class library as the image's start-up does, once per
// process; the names of the entries it added to the table.
const std::vector<std::string>& EntriesAddedByStartUp() {
  static std::vector<std::string> added = [] {
    int32_t before = CountRelocEntries();
    RuntimeInitExternalClasses();
    std::vector<std::string> names;
    for (int32_t i = before; i < CountRelocEntries(); ++i) names.push_back(GetRelocEntry(i)->name);
    return names;
  }();
  return added;
}

bool IsStaticRow(const RelocEntry* entry) {
  const EntryPointRows& table = StaticEntryPoints();
  return entry >= table.rows && entry < table.rows + table.count;
}

// A routine of a definition: under its link name in the table, with the
// same function. Built-in classes name every routine they have.
void ExpectEntry(const char* linkName, void* routine, bool builtIn, const std::string& where) {
  if (!linkName && !routine) return;
  if (!linkName) {
    EXPECT_FALSE(builtIn) << where << " has a routine without a link name";
    return;
  }
  RelocEntry* entry = FindRelocEntry(linkName);
  ASSERT_NE(nullptr, entry) << linkName << " of " << where << " is no entry point";
  EXPECT_EQ(routine, entry->code) << linkName << " of " << where;
  if (builtIn) EXPECT_TRUE(IsStaticRow(entry)) << linkName << " of " << where;
}

void ExpectEveryRoutineInTable(const ObjectDefinition* d, bool builtIn) {
  std::string name = d->className.CString();
  ExpectEntry(d->initializer.linkName, d->initializer.toc, builtIn, name + " initializer");
  ExpectEntry(d->finalizer.linkName, d->finalizer.toc, builtIn, name + " finalizer");
  for (ObjectMethod* m = d->methods; m; m = m->Next()) {
    ExpectEntry(m->row.linkName, m->row.routine, builtIn, name + "." + m->row.name);
    ExpectEntry(m->row.setterLinkName, m->row.setter, builtIn, name + "." + m->row.name + "=");
  }
  for (InstanceVariable* p = d->properties; p; p = p->Next()) {
    ExpectEntry(p->getterName, p->getter, builtIn, name + "." + p->name.CString());
    ExpectEntry(p->setterName, p->setter, builtIn, name + "." + p->name.CString() + "=");
  }
  for (ObjectHookInstance* h = d->hookInstances; h; h = h->Next())
    ExpectEntry(h->handlerLinkName, h->handler, builtIn, name + " handler of " +
                                                             h->eventName.CString());
}

TEST(ClassLibrary, EveryRoutineADescriptionNamesStandsInTheTable) {
  EntriesAddedByStartUp();
  std::set<const ObjectDefinition*> described;
  for (const ClassSpec* c : Classes()) {
    ObjectDefinition* d = c->definition();
    ASSERT_NE(nullptr, d) << c->name;
    EXPECT_STREQ(c->name, d->className.CString());
    described.insert(d);
    ExpectEveryRoutineInTable(d, true);
  }
  // Every other definition built so far (the classes' own, plug-ins')
  // names only entry points that exist; a built-in class that the class
  // library does not list shows here by its routines.
  ForEachDefinition(
      [](ObjectDefinition* d, void* described) {
        bool listed = static_cast<std::set<const ObjectDefinition*>*>(described)->count(d) != 0;
        if (!listed) ExpectEveryRoutineInTable(d, false);
        return true;
      },
      &described);
}

TEST(ClassLibrary, StartUpAddsOnlyTheEntryPointsClassesAddWhenBuilt) {
  // The Thread and SocketCore classes add the debugger's functions by name;
  // Dictionary adds dictionaryValueByIndex, which the static rows hold
  // already.
  const std::set<std::string> mayAdd = {"DebuggerThreadCount", "DebuggerThreadLookup",
                                        "DebuggerSocketCount", "DebuggerSocketLookup"};
  for (const std::string& name : EntriesAddedByStartUp())
    EXPECT_EQ(1u, mayAdd.count(name)) << name << " was added at run time";
  for (const std::string& name : mayAdd) EXPECT_NE(nullptr, FindRelocEntry(name.c_str())) << name;
  RelocEntry* byIndex = FindRelocEntry("dictionaryValueByIndex");
  ASSERT_NE(nullptr, byIndex);
  EXPECT_TRUE(IsStaticRow(byIndex));
  EXPECT_EQ((void*)dictionaryValueByIndex, byIndex->code);
}

// Every registered class is found by its name; the modules in the module
// registry.
TEST(ClassLibrary, RegisteredClassesAreFoundByName) {
  EntriesAddedByStartUp();
  for (const char* name :
       {"Object", "Timer", "MouseCursor", "Readable", "ConsoleApplication", "Thread", "Mutex",
        "Date", "Collection", "CollectionElement", "MemoryBlock", "Variant", "Dictionary",
        "Random", "EndOfLine", "_Keyboard", "FolderItem", "TextEncoding", "_Encodings",
        "Runtime", "ObjectCursor", "_Blowfish", "RuntimeException", "NilObjectException",
        "AppleEvent", "AppleEventTarget", "_Cursors", "KeyChain", "Screen", "Application",
        "SocketCore", "TCPSocket", "Socket", "ServerSocket", "IPCSocket"})
    EXPECT_NE(nullptr, FindIntrinsicClass(string(name))) << name;
  ObjectDefinition* bitwise = nullptr;
  ASSERT_NE(nullptr, IntrinsicModuleMap());
  EXPECT_TRUE(IntrinsicModuleMap()->GetEntry(string("Bitwise"), &bitwise));
  EXPECT_EQ(nullptr, FindIntrinsicClass(string("Variant(Integer)")))
      << "the boxes of variants have no name to be found by";
}

// A declared event's parameter text lists as many parameters as its
// handlers take after the object.
TEST(ClassLibrary, EventsDeclareAsManyParametersAsTheirHandlersTake) {
  int events = 0;
  for (const ClassSpec* c : Classes()) {
    for (EventDecl* e : c->events) {
      ++events;
      std::string text = e->parameterText;
      int32_t parameters = text.empty() ? 0 : 1;
      for (char ch : text) parameters += ch == ',';
      EXPECT_EQ(e->arity, parameters) << c->name << "." << e->name << "(" << text << ")";
      EXPECT_EQ(c->definition, e->owner) << c->name << "." << e->name;
    }
  }
  EXPECT_GT(events, 0);
}

// An event's hook is the one its class's definition declares, numbered
// after the super classes' events.
TEST(ClassLibrary, EventsFindTheHooksOfTheirClass) {
  for (const ClassSpec* c : Classes()) {
    ObjectDefinition* d = c->definition();
    int32_t inherited = 0;
    for (ObjectDefinition* s = d->super; s; s = s->super)
      for (ObjectHook* h = s->hooks; h; h = h->Next()) ++inherited;
    ObjectHook* hook = d->hooks;
    for (int32_t i = 0; i < c->events.count; ++i, hook = hook ? hook->Next() : nullptr) {
      EventDecl* e = c->events[i];
      ASSERT_NE(nullptr, hook) << c->name << "." << e->name;
      EXPECT_EQ(hook, e->Hook()) << c->name << "." << e->name;
      EXPECT_EQ(inherited + i, hook->eventNumber);
      EXPECT_STREQ(e->name, hook->name.CString());
      EXPECT_STREQ(e->resultTypeName, hook->resultTypeName.CString());
    }
  }
}

TEST(ClassLibrary, GlobalFunctionsFindTheirRoutines) {
  EntriesAddedByStartUp();
  for (const char* name :
       {"Rnd", "RGB", "HSV", "CMY", "Sqrt", "Round", "Abs", "Sign", "Max", "NewMemoryBlock",
        "BitwiseAnd", "BitwiseXor", "GetApplicationRegistryItem", "NewAppleEvent", "Speak",
        "GetRangeObjectDescriptor", "ParseDate", "Keyboard", "Screen", "ScreenCount",
        "FontCount", "Font", "ArrowCursor", "WatchCursor", "IBeamCursor", "VarType", "IsNull",
        "CStr", "IsNumeric"}) {
    const MemberRow* row = FindIntrinsicFunction(name);
    ASSERT_NE(nullptr, row) << name;
    EXPECT_NE(nullptr, row->routine) << name;
  }
}

TEST(ClassLibrary, ClassesThatOthersNameAreTheRegisteredOnes) {
  EntriesAddedByStartUp();
  const MemberRow* parse = FindIntrinsicFunction("ParseDate");
  ASSERT_NE(nullptr, parse);
  ASSERT_EQ(2, parse->parameterCount);
  EXPECT_EQ((const void*)DateClassDefinition(), parse->parameters[1].type);
  EXPECT_EQ(DefinitionRuntimeClass(DictionaryClassInit()), RuntimeLookupDictionaryClass());
  EXPECT_EQ(DefinitionRuntimeClass(CollectionClassDefinition()), RuntimeLookupCollectionClass());
}

TEST(ClassLibrary, VariantBoxesHaveSevenMembers) {
  for (auto getter : {VariantIntegerClassDefinition, VariantUIntegerClassDefinition,
                      VariantStringClassDefinition, VariantDoubleClassDefinition,
                      VariantBooleanClassDefinition, VariantColorClassDefinition}) {
    ObjectDefinition* d = getter();
    int32_t methods = 0;
    for (ObjectMethod* m = d->methods; m; m = m->Next()) ++methods;
    EXPECT_EQ(7, methods) << d->className.CString();
  }
}

// AppleEvent answers its keyed parameters as AppleEventRecord does, and
// Send besides.
TEST(ClassLibrary, AppleEventKeepsItsParameterMethods) {
  std::set<std::string> methods;
  for (ObjectMethod* m = AppleEventClassDefinition()->methods; m; m = m->Next())
    methods.insert(m->name.CString());
  for (const char* name : {"IntegerParam", "RecordParam", "SetNullParam", "Send",
                           "LoadFromTemplate"})
    EXPECT_EQ(1u, methods.count(name)) << name;
  for (ObjectMethod* m = AppleEventRecordClassDefinition()->methods; m; m = m->Next())
    EXPECT_STRNE("Send", m->name.CString());
}

TEST(ClassLibrary, ControlClassRegistrationFindsEveryName) {
  // RectControl names Control as its super class: the registered Control
  // is that one definition, whichever was built first.
  EntriesAddedByStartUp();
  ObjectDefinition* rect = FindIntrinsicClass(string("RectControl"));
  ASSERT_NE(nullptr, rect);
  EXPECT_EQ(FindIntrinsicClass(string("Control")), rect->super);
  const char* const names[] = {
      "SocketCore", "TCPSocket", "UDPSocket", "Datagram", "ServerSocket", "Socket", "IPCSocket",
      "Object", "Timer", "Serial", "SerialPort", "DatabaseQuery", "RGBSurface", "PicturePacker",
      "Graphics", "Control", "RectControl", "listSelectionProvider", "ListColumn", "Listbox",
      "OldListbox", "Sys$ListboxAction", "listColumnValueProvider", "Canvas", "StaticText",
      "ContextualMenu", "ScrollBar", "Slider", "Window", "ContainerControl",
      "EmbeddedWindowControl", "GroupBox", "Line", "Oval", "RoundRectangle", "Rectangle",
      "EditField", "PagePanel", "OLEContainer", "sys$popupRowTag", "ProgressBar", "_PaneChild",
      "PrinterSetup", "MoviePlayer", "MoviePlayerAction", "PushButton", "CheckBox",
      "RadioButton", "PopupMenu", "ComboBox", "NotePlayer", "Movie", "Sound",
      "StyledTextPrinter", "TabPanel", "MouseCursor", "DataControlAction", "DataControl",
      "TrayItem"};
  EXPECT_EQ(59u, sizeof(names) / sizeof(names[0]));
  for (const char* name : names) {
    ObjectDefinition* d = FindIntrinsicClass(string(name));
    ASSERT_NE(nullptr, d) << name;
    EXPECT_EQ(0, d->className.CompareWithCase(name)) << name;
  }
  // A second registration of the same definitions changes nothing.
  ObjectDefinition* window = FindIntrinsicClass(string("Window"));
  RegisterControlClasses();
  EXPECT_EQ(window, FindIntrinsicClass(string("Window")));
  EXPECT_EQ(rect, FindIntrinsicClass(string("RectControl")));
}

TEST(ClassLibrary, WindowInstancesAre168Bytes) {
  EntriesAddedByStartUp();
  ObjectDefinition* window = FindIntrinsicClass(string("Window"));
  ASSERT_NE(nullptr, window);
  EXPECT_EQ(168, window->objectSize);
}

}  // namespace

/*
 * Checks how records that a plug-in hands over become runtime definitions: classes, interfaces,
 * modules, global methods and class extensions. A test fills static records, registers them while
 * a ScopedPlugin with a given interface version is alive, and then inspects the resulting
 * definitions. Where super classes, events or interface lists matter, LinkPluginClasses runs in
 * between and settles data offsets, event numbers and interface entries. The registry keeps
 * pointers to the records and writes into them, so they are static and not const. No test clears
 * the registry, so each one uses names of its own.
 */
#include "runtime/plugins/PluginClasses.h"

#include <gtest/gtest.h>

#include "FailureCapture.h"
#include "PluginTestSupport.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/PropertyAccessors.h"
#include "runtime/plugins/PluginEntryTable.h"
#include "runtime/plugins/QUILObjects.h"

namespace {

// The tests compare the addresses of these four stubs and never call them directly, so their
// return values carry no meaning here.
int32_t Area(RuntimeObject*) { return 12; }
void Ctor(void*) {}
void OpenHandler() {}
int32_t CustomGetter(RuntimeObject*, int32_t) { return 7; }

// Fields not set here stay null or zero, so a test adds just the tables it needs. The record
// version is 7 in each case; what the gating test varies is the version given to ScopedPlugin.
QUILclassDefinition ClassRecord(const char* name, const char* super, int32_t dataSize) {
  QUILclassDefinition r = {};
  r.version = 7;
  r.name = name;
  r.superName = super;
  r.dataSize = dataSize;
  return r;
}

// Follows Next() to the null end, so a definition without methods gives 0.
int32_t CountMethods(const ObjectDefinition* d) {
  int32_t n = 0;
  for (ObjectMethod* m = d->methods; m; m = m->Next()) n++;
  return n;
}

TEST(PluginClasses, RegistrationsAreGatedByTheInterfaceVersion) {
  static QUILclassDefinition tooOld = ClassRecord("GateClassV2", nullptr, 0);
  static QUILclassDefinition v3 = ClassRecord("GateClassV3", nullptr, 0);
  // One row table serves both interfaces and both modules, so the outcome can differ only through
  // the plug-in version.
  static QUILmethodDefinition rows[] = {{(QUILproc)Ctor, nullptr, "Run()", 0}};
  static QUILinterfaceDefinition iface3 = {7, "GateInterfaceV3", rows, 1};
  static QUILinterfaceDefinition iface4 = {7, "GateInterfaceV4", rows, 1};
  static QUILmoduleDefinition module3 = {7, "GateModuleV3", rows, 1};
  static QUILmoduleDefinition module4 = {7, "GateModuleV4", rows, 1};
  {
    // Version 2 is one too low for a class, although the record itself says 7.
    ScopedPlugin plugin(2);
    PluginRegisterClass(&tooOld);
  }
  {
    // At version 3 the class is accepted, but the interface and the module are still refused; they
    // need version 4, as the next scope shows.
    ScopedPlugin plugin(3);
    PluginRegisterClass(&v3);
    PluginRegisterInterface(&iface3);
    PluginRegisterModule(&module3);
  }
  {
    ScopedPlugin plugin(4);
    PluginRegisterInterface(&iface4);
    PluginRegisterModule(&module4);
  }
  // Outside a plug-in's main entry nothing is registered.
  static QUILclassDefinition outside = ClassRecord("GateClassOutside", nullptr, 0);
  PluginRegisterClass(&outside);

  EXPECT_EQ(PluginFindClass(string("GateClassV2")), nullptr);
  // The lookup ignores case: the record says GateClassV3.
  EXPECT_NE(PluginFindClass(string("gateclassv3")), nullptr);
  EXPECT_EQ(PluginFindClass(string("GateInterfaceV3")), nullptr);
  ObjectDefinition* iface = PluginFindClass(string("GateInterfaceV4"));
  ASSERT_NE(iface, nullptr);
  EXPECT_TRUE(iface->isInterface);
  EXPECT_EQ(iface->flag1, 0);
  EXPECT_FALSE(PluginModuleMap().HasEntry(string("GateModuleV3")));
  LoadedModule* module = nullptr;
  ASSERT_TRUE(PluginModuleMap().GetEntry(string("GateModuleV4"), &module));
  // A module has no instances, so its size is 0, without the 24 bytes that precede the data of a
  // class.
  EXPECT_EQ(module->definition->objectSize, 0);
  EXPECT_EQ(CountMethods(module->definition), 1);
  EXPECT_EQ(PluginFindClass(string("GateClassOutside")), nullptr);
}

TEST(PluginClasses, GlobalMethodVersions) {
  // A version 1 method row names its function by an index into this table. Index 1 leads to the
  // fifth word, exports[4], which is why Area stands there and the other words are zero. The
  // address is stored in 32 bits, so the comparison at the end relies on code addresses that fit.
  static const uint32_t exports[] = {0, 0, 0, 0, (uint32_t)(uintptr_t)&Area, 0};
  static const struct {
    int32_t index;
    const char* declaration;
  } oldRow = {1, "OldStyle() As Integer"};
  // From version 3 on the row carries the function pointer itself and needs no export table.
  static QUILmethodDefinition current = {(QUILproc)Ctor, nullptr, "NewStyle()", 0};
  static QUILmethodDefinition ignored = {(QUILproc)Ctor, nullptr, "Ignored()", 0};
  {
    ScopedPlugin plugin(1);
    // The export table is handed over before the row whose index refers to it.
    RegisterPluginExports(exports);
    // The old row has two fields, an index and a declaration, and is not laid out like
    // QUILmethodDefinition. The cast merely satisfies the signature; under a version 1 plug-in the
    // memory is read in the old layout.
    PluginRegisterMethod((QUILmethodDefinition*)&oldRow);
  }
  {
    ScopedPlugin plugin(2);
    // A version 2 plug-in cannot register a global method, and the row is dropped without a trace
    // in the list.
    PluginRegisterMethod(&ignored);
  }
  {
    ScopedPlugin plugin(3);
    PluginRegisterMethod(&current);
  }
  // Newest(0) is the latest registration and Newest(1) the one before it. "Ignored()" was
  // registered between the two, so finding "OldStyle()" at 1 proves that it was dropped.
  PluginGlobalMethod* newest = PluginGlobalMethods().Newest(0);
  ASSERT_NE(newest, nullptr);
  EXPECT_STREQ(newest->row.declaration, "NewStyle()");
  PluginGlobalMethod* before = PluginGlobalMethods().Newest(1);
  ASSERT_NE(before, nullptr);
  EXPECT_STREQ(before->row.declaration, "OldStyle() As Integer");
  EXPECT_EQ((void*)before->row.function, (void*)&Area);
}

TEST(PluginClasses, SuperClassRegisteredLaterIsLinkedFirst) {
  // The two accessor columns are getter, then setter. The four rows cover an automatic pair, a
  // getter without a setter, a routine of the plug-in's own and a type that does not resolve.
  static QUILproperty subProperties[] = {
      {nullptr, "Width", "Integer", 0, QUILautomaticAccessor, QUILautomaticAccessor, 4, {}},
      {nullptr, "Title", "String", 0, QUILautomaticAccessor, nullptr, 8, {}},
      {nullptr, "Custom", "Integer", 0, (void*)&CustomGetter, nullptr, 3, {}},
      {nullptr, "Broken", "NoSuchTypeAnywhere", 0, QUILautomaticAccessor, nullptr, 0, {}},
  };
  // The sub class is registered before its base exists, from a different plug-in scope, so its
  // place in memory cannot be known until the link pass.
  static QUILclassDefinition sub = ClassRecord("LinkSub", "LinkBase", 16);
  sub.properties = subProperties;
  sub.propertyCount = 4;
  static QUILclassDefinition base = ClassRecord("LinkBase", nullptr, 10);
  {
    ScopedPlugin plugin(7);
    PluginRegisterClass(&sub);
  }
  {
    ScopedPlugin plugin(7);
    PluginRegisterClass(&base);
  }
  LinkPluginClasses(nullptr);
  ObjectDefinition* subDefinition = PluginFindClass(string("LinkSub"));
  ObjectDefinition* baseDefinition = PluginFindClass(string("LinkBase"));
  // A class without a super class starts its data at 24, so LinkBase ends at 24 + 10 = 34. LinkSub
  // starts there and ends at 34 + 16 = 50. The offset 34 is not rounded up to an alignment
  // boundary.
  EXPECT_EQ(base.dataOffset, 24);
  EXPECT_EQ(baseDefinition->objectSize, 34);
  EXPECT_EQ(subDefinition->super, baseDefinition);
  EXPECT_EQ(sub.dataOffset, 34);
  EXPECT_EQ(subDefinition->objectSize, 50);
  // Automatic accessors address the subclass's own data, after the base's.
  InstanceVariable* width = nullptr;
  InstanceVariable* title = nullptr;
  InstanceVariable* custom = nullptr;
  int32_t count = 0;
  for (InstanceVariable* p = subDefinition->properties; p; p = p->Next(), count++) {
    if (p->name.Compare(string("Width")) == 0) width = p;
    if (p->name.Compare(string("Title")) == 0) title = p;
    if (p->name.Compare(string("Custom")) == 0) custom = p;
  }
  EXPECT_EQ(count, 3) << "a property of an unknown type is left out";
  ASSERT_TRUE(width && title && custom);
  EXPECT_EQ(width->parameter, 34 + 4);
  EXPECT_EQ(width->getter, (void*)&intGetter);
  EXPECT_EQ(width->setter, (void*)&intSetter);
  EXPECT_EQ(title->getter, (void*)&stringGetter);
  EXPECT_EQ(title->setter, nullptr);
  EXPECT_TRUE(title->IsReadOnly());
  EXPECT_EQ(custom->getter, (void*)&CustomGetter);
  // With a getter of the plug-in's own the parameter is passed through as written, 3, and no data
  // offset is added.
  EXPECT_EQ(custom->parameter, 3);
  // Registration marks the plug-in's own row as accepted, which is one reason the property table
  // cannot be const.
  EXPECT_TRUE(subProperties[0].flags & 0x2000);
}

TEST(PluginClasses, SuperClassCycleIsReportedAndEnds) {
  // Two shapes of cycle: a pair of classes naming each other, and a class naming itself.
  static QUILclassDefinition a = ClassRecord("CycleA", "CycleB", 4);
  static QUILclassDefinition b = ClassRecord("CycleB", "CycleA", 4);
  static QUILclassDefinition self = ClassRecord("CycleSelf", "CycleSelf", 4);
  {
    ScopedPlugin plugin(7);
    PluginRegisterClass(&a);
    PluginRegisterClass(&b);
    PluginRegisterClass(&self);
  }
  // The capture has to exist before the link pass, since that is where cycles are found.
  FailureCapture capture;
  LinkPluginClasses(nullptr);
  // One report for each cycle, not for each class: CycleA with CycleB gives one, CycleSelf the
  // other.
  ASSERT_EQ(FailureCapture::Reports().size(), 2u);
  EXPECT_NE(FailureCapture::Reports()[0].find("form a cycle"), std::string::npos);
  ObjectDefinition* da = PluginFindClass(string("CycleA"));
  ObjectDefinition* db = PluginFindClass(string("CycleB"));
  // One of the two closes the circle and stands without a super class.
  EXPECT_TRUE((da->super == db && db->super == nullptr) ||
              (db->super == da && da->super == nullptr));
  EXPECT_EQ(PluginFindClass(string("CycleSelf"))->super, nullptr);
  // Cut loose from its super class, CycleSelf is laid out like a root class, with its data at 24.
  EXPECT_EQ(self.dataOffset, 24);
}

TEST(PluginClasses, EventsAreNumberedAfterTheSuperClassAndDuplicatesReported) {
  static QUILevent baseEvents[] = {{"Opened()", nullptr}, {"Closed(reason As String)", nullptr}};
  // The second "Moved" repeats a name with other parameters, and "Bad(" cannot be parsed.
  static QUILevent subEvents[] = {
      {"Moved(x As Integer, y As Integer)", nullptr}, {"Moved()", nullptr}, {"Bad(", nullptr}};
  // A handler names its event without parameters; here the event belongs to the super class.
  static QUILeventInstance handlers[] = {{"Opened", (QUILproc)OpenHandler}};
  static QUILclassDefinition base = ClassRecord("EventBase", nullptr, 0);
  base.events = baseEvents;
  base.eventCount = 2;
  static QUILclassDefinition sub = ClassRecord("EventSub", "EventBase", 0);
  sub.events = subEvents;
  sub.eventCount = 3;
  sub.eventInstances = handlers;
  sub.eventInstanceCount = 1;
  {
    ScopedPlugin plugin(7);
    // The sub class goes first on purpose: its numbers depend on how many events EventBase has, so
    // they must wait for the link.
    PluginRegisterClass(&sub);
    PluginRegisterClass(&base);
  }
  FailureCapture capture;
  LinkPluginClasses(nullptr);
  ASSERT_EQ(FailureCapture::Reports().size(), 1u);
  EXPECT_NE(FailureCapture::Reports()[0].find("Duplicate name found while trying to build class events.  "
                             "Matched names are: Moved"),
            std::string::npos);
  ASSERT_TRUE(subEvents[0].hook && subEvents[1].hook);
  // EventBase takes numbers 0 and 1, so the sub class continues at 2. The duplicate is reported
  // but still gets number 3, while the malformed row gets no hook.
  EXPECT_EQ(subEvents[0].hook->eventNumber, 2);
  EXPECT_EQ(subEvents[1].hook->eventNumber, 3);
  EXPECT_EQ(subEvents[2].hook, nullptr);
  EXPECT_EQ(subEvents[0].hook->parameterCount, 2);

  // The class's handler of its super class's event is in its event table.
  RuntimeObject* o = PluginNewInstance("EventSub");
  ASSERT_NE(o, nullptr);
  // The event is identified by the address of the plug-in's record row. An event without a handler
  // and a null event both give null.
  EXPECT_EQ(GetEventInstance(o, &baseEvents[0]), (void*)&OpenHandler);
  EXPECT_EQ(GetEventInstance(o, &subEvents[0]), nullptr);
  EXPECT_EQ(GetEventInstance(o, nullptr), nullptr);
  // Gives back the reference that PluginNewInstance returned.
  RuntimeUnlockObject(o);
}

TEST(PluginClasses, InterfacesAreFoundByName) {
  static QUILmethodDefinition ifaceRows[] = {
      {QUILnoImplementation, nullptr, "Area() As Integer", 0}};
  static QUILinterfaceDefinition iface = {7, "IfaceShape", ifaceRows, 1};
  static QUILmethodDefinition rows[] = {{(QUILproc)Area, nullptr, "Area() As Integer", 0}};
  static QUILclassDefinition square = ClassRecord("IfaceSquare", nullptr, 0);
  square.methods = rows;
  square.methodCount = 1;
  // The list is split at commas and blanks around a name are ignored. The first name is unknown
  // and the last is a class rather than an interface, so both are skipped and one entry remains.
  square.interfaces = "NotAnInterface, IfaceShape ,IfaceSquare";
  {
    ScopedPlugin plugin(7);
    PluginRegisterInterface(&iface);
    PluginRegisterClass(&square);
  }
  LinkPluginClasses(nullptr);
  ObjectDefinition* d = PluginFindClass(string("IfaceSquare"));
  ASSERT_NE(d->interfaces, nullptr);
  EXPECT_EQ(d->interfaces->interfaceDefinition, PluginFindClass(string("IfaceShape")));
  EXPECT_EQ(d->interfaces->next, nullptr);
  RuntimeObject* o = PluginNewInstance("ifacesquare");
  ASSERT_NE(o, nullptr);
  // The interface row has no implementation, so the routine found is the class's own Area.
  EXPECT_EQ(GetInterfaceRoutine(o, "IfaceShape", "Area"), (void*)&Area);
  EXPECT_EQ(GetInterfaceRoutine(o, "NoSuchInterfaceAnywhere", "Area"), nullptr);
  RuntimeUnlockObject(o);
}

TEST(PluginClasses, ExtensionsAddToAnExistingClass) {
  static QUILclassDefinition target = ClassRecord("ExtTarget", nullptr, 0);
  static QUILmethodDefinition rows[] = {{(QUILproc)Area, nullptr, "Extra() As Integer", 0},
                                        {(QUILproc)Area, nullptr, "Broken(", 0}};
  // The extension finds its target although the name is written in another case.
  static QUILclassDefinition extension = ClassRecord("exttarget", nullptr, 0);
  extension.methods = rows;
  extension.methodCount = 2;
  static QUILclassDefinition system = ClassRecord("systemclass", nullptr, 0);
  {
    ScopedPlugin plugin(7);
    PluginRegisterClass(&target);
    PluginRegisterClassExtension(&extension);
    PluginRegisterClassExtension(&system);
  }
  // The test runs no link pass: the extension's method is on the class right after registration.
  // The row with the malformed declaration is left out, hence 1 and not 2.
  EXPECT_EQ(CountMethods(PluginFindClass(string("ExtTarget"))), 1);
  // This name is special: registration replaces it in the plug-in's own record.
  EXPECT_STREQ(system.name, "_SystemClass");
  EXPECT_EQ(PluginClassExtensions().Newest()->record, &system);
}

TEST(PluginClasses, DuplicateNamesKeepTheFirstClass) {
  static QUILclassDefinition first = ClassRecord("DupClass", nullptr, 4);
  static QUILclassDefinition second = ClassRecord("DUPCLASS", nullptr, 8);
  {
    ScopedPlugin plugin(7);
    PluginRegisterClass(&first);
    PluginRegisterClass(&second);
  }
  // The names differ only in case and count as the same class; the lookup keeps giving the first
  // record.
  EXPECT_EQ(FindLoadedClass(string("dupclass"))->record, &first);
}

}  // namespace

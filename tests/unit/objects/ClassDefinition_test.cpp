// A built-in class described by rows, from its definition getter to objects
// that use it through the run-time class's tables.
#include <gtest/gtest.h>

#include "ObjectTestSupport.h"
#include "TestEntryPoints.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/EventHandlers.h"
#include "objects/classes/IntrinsicClassRegistry.h"
#include "objects/classes/MemberDeclarations.h"
#include "objects/classes/PropertyAccessors.h"

namespace {

// Reads the field at offset 24, the one that widgetInit sets and the Count property exposes, so a
// call shows whether all three agree on the object's layout.
extern "C" int32_t widgetGrow(RuntimeObject* self, int32_t by) {
  return intGetter(self, 24) + by;
}
extern "C" void widgetGrowSetter(RuntimeObject*, int32_t) {}
extern "C" void widgetOpenHandler(RuntimeObject*) {}
extern "C" void widgetInit(RuntimeObject* self) { intSetter(self, 24, 7); }

// The rows are not const because adding them fills in each row's hook pointer, which the tests
// later use to identify the event.
EventRow gSuperEvents[] = {{0x4, "Open", "", "", nullptr, 0},
                           {0x4, "Close", "", "", nullptr, 0},
                           {0x4, "Resized", "", "", nullptr, 0}};

// Built on the first call and returned unchanged afterwards; a non-empty className marks it as
// built. Its objectSize of 24 is where the subclass's own fields begin.
ObjectDefinition* SuperWidgetDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  defn.className = string("TestSuperWidget");
  defn.objectSize = 24;
  defn.staticRows = 1;
  defn.super = ObjectClassDefinition();
  ObjectDefinitionAddHooks(&defn, gSuperEvents, 3);
  return &defn;
}

ParameterRecord gGrowParams[] = {{"by", &gIntegerType, 0, 0, 0, {}}};
// Count occupies offset 24 and Label offset 28, so both fit in the widget's 32 bytes. Label has no
// setter, which is what makes it read-only.
const PropertyRow gWidgetProperties[] = {
    {0x4, "Count", &gIntegerType, (void*)intGetter, "intGetter", (void*)intSetter, "intSetter",
     24, 0},
    {0x4, "Label", &gStringType, (void*)stringGetter, "stringGetter", nullptr, nullptr, 28, 0}};
// One row yields two members: Grow, and the assignment form listed as =Grow, because the row also
// gives a setter routine.
const MemberRow gWidgetMethods[] = {{"Grow", &gIntegerType, gGrowParams, 1, (void*)widgetGrow,
                                     "widgetGrow", {}, (void*)widgetGrowSetter,
                                     "widgetGrowSetter", {}, 0, 0x4, 0}};
EventRow gWidgetEvents[] = {{0x4, "Clicked", "", "", nullptr, 0},
                            {0x4, "Dropped", "", "", nullptr, 0}};
// The handler is tied to its event by name alone; Open is declared by the super class, not by the
// widget.
const HookInstanceRow gWidgetHandlers[] = {
    {"Open", (void*)widgetOpenHandler, "widgetOpenHandler", {}}};

int gWidgetBuilds;

// Uses the same build-once guard as the super's getter, and counts its builds so that a test can
// prove it. The super is set before the events are added, so their numbers can continue after the
// super's three.
ObjectDefinition* WidgetDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  gWidgetBuilds++;
  defn.className = string("TestWidget");
  defn.objectSize = 32;
  defn.staticRows = 1;
  defn.super = SuperWidgetDefinition();
  defn.initializer.toc = (void*)widgetInit;
  defn.initializer.linkName = "widgetInit";
  // Properties take two steps: the rows become a linked list, which is then attached to the
  // definition. Methods, events and handlers are attached by their single calls.
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(gWidgetProperties, 2));
  ObjectDefinitionAddMethods(&defn, gWidgetMethods, 1);
  ObjectDefinitionAddHooks(&defn, gWidgetEvents, 2);
  ObjectDefinitionAddHookInstances(&defn, gWidgetHandlers, 1);
  return &defn;
}

RuntimeClass* Lookup(const char* name) {
  string s(name);
  return RuntimeLookupClass(s.Storage());
}

std::string Text(stringStorage* s) { return stringStorage::CString(s); }

TEST(ClassDefinition, GetterBuildsOnceAndNumbersEventsAfterTheSuperClasses) {
  ObjectDefinition* d = WidgetDefinition();
  EXPECT_EQ(WidgetDefinition(), d);
  EXPECT_EQ(gWidgetBuilds, 1);
  // Stops the test here on failure, since the next lines follow the hook pointers.
  ASSERT_NE(gWidgetEvents[0].hook, nullptr);
  // The super's three events hold numbers 0 to 2, so the widget's two get 3 and 4.
  EXPECT_EQ(gWidgetEvents[0].hook->eventNumber, 3);
  EXPECT_EQ(gWidgetEvents[1].hook->eventNumber, 4);
  EXPECT_EQ(gWidgetEvents[1].hook, d->hooks->Next());
  EXPECT_FALSE(d->properties->IsReadOnly());
  EXPECT_TRUE(d->properties->Next()->IsReadOnly());
  EXPECT_TRUE(DefinitionIsInChain(d, ObjectClassDefinition()));
}

// Covers the whole conversion: registering the definition publishes its routines under their link
// names, and looking up the class by name yields a run-time class with filled event, member and
// property tables.
TEST(ClassDefinition, BecomesARunTimeClassFoundByNameWithoutCase) {
  RegisterIntrinsicClass(WidgetDefinition());
  EXPECT_EQ(TestEntryPointCode("widgetGrowSetter"), (void*)widgetGrowSetter);
  EXPECT_EQ(TestEntryPointCode("widgetInit"), (void*)widgetInit);
  EXPECT_EQ(Lookup("NoSuchClassAnywhere"), nullptr);
  // Asked twice so that a first miss cannot leave something behind that the second lookup would
  // find.
  EXPECT_EQ(Lookup("NoSuchClassAnywhere"), nullptr);
  RuntimeClass* c = Lookup("testWIDGET");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Lookup("TestWidget"), c);
  // The lookup by name and the conversion from the definition must end at one class object, or
  // objects and type checks could disagree.
  EXPECT_EQ(DefinitionRuntimeClass(WidgetDefinition()), c);
  EXPECT_EQ(Text(c->className), "TestWidget");
  EXPECT_EQ(c->instanceSize, 32);
  EXPECT_EQ(c->superClass, DefinitionRuntimeClass(SuperWidgetDefinition()));
  EXPECT_EQ(c->superClass->superClass, DefinitionRuntimeClass(ObjectClassDefinition()));

  // Three inherited events come first, then the two new ones, so an event's number is also its
  // index in the table.
  ASSERT_EQ(c->eventCount, 5);
  const char* names[] = {"Open", "Close", "Resized", "Clicked", "Dropped"};
  for (int i = 0; i < 5; i++) EXPECT_EQ(Text(c->eventTable[i].name), names[i]);
  EXPECT_EQ(c->eventTable[0].handler, (void*)widgetOpenHandler);
  // The subclass has its own copy of the inherited entries: its Open handler must not appear in
  // the super's table.
  EXPECT_EQ(c->superClass->eventTable[0].handler, nullptr);

  ASSERT_EQ(c->memberCount, 2);
  EXPECT_EQ(c->memberTable[0].routine, (void*)widgetGrow);
  // The text holds the name, the result type and the parameter types, separated by percent signs,
  // with the receiver first among the parameters. The assignment form below has an empty result
  // part and ends with one more i4 for the assigned value.
  EXPECT_EQ(Text(c->memberTable[0].text), "Grow%i4%o<TestWidget>i4");
  EXPECT_EQ(c->memberTable[1].routine, (void*)widgetGrowSetter);
  EXPECT_EQ(Text(c->memberTable[1].text), "=Grow%%o<TestWidget>i4i4");

  ASSERT_EQ(c->propertyCount, 2);
  EXPECT_EQ(Text(c->propertyTable[0].text), "Count%i4%");
  EXPECT_EQ(Text(c->propertyTable[1].text), "Label%s%");
  EXPECT_EQ(c->propertyTable[1].setter, nullptr);
}

// Uses an object the way a caller would that knows only its class tables: accessors, method and
// event handlers are all reached through the entries, never by name.
TEST(ClassDefinition, ObjectsUseTheClassTables) {
  RuntimeObject* o = DefinitionNewInstance(WidgetDefinition());
  ASSERT_NE(o, nullptr);
  RuntimeClass* c = o->runtimeClass;
  // The accessors are shared by many properties, so the entry's parameter is passed along to say
  // which field is meant; for Count it is offset 24.
  typedef int32_t (*Getter)(RuntimeObject*, int32_t);
  typedef void (*Setter)(RuntimeObject*, int32_t, int32_t);
  const PropertyEntry& count = c->propertyTable[0];
  EXPECT_EQ(((Getter)count.getter)(o, count.parameter), 7);  // the initializer's value
  ((Setter)count.setter)(o, count.parameter, 41);
  EXPECT_EQ(((Getter)count.getter)(o, count.parameter), 41);
  typedef int32_t (*Grow)(RuntimeObject*, int32_t);
  // Grow reads the field just set through the property: 41 + 1 = 42.
  EXPECT_EQ(((Grow)c->memberTable[0].routine)(o, 1), 42);
  // The hook comes from the super's event, yet the handler found is the one the widget supplies.
  // Clicked has no handler, so the next lookup gives null.
  EXPECT_EQ(ObjectEventHandler(o, gSuperEvents[0].hook), (void*)widgetOpenHandler);
  EXPECT_EQ(ObjectEventHandler(o, gWidgetEvents[0].hook), nullptr);
  RuntimeUnlockObject(o);
}

TEST(ClassDefinition, AClassMadeByCompiledCodeTakesTheDefinitionsPlace) {
  static ObjectDefinition defn;
  defn.className = string("CompiledFirst");
  // The class exists under this name before the definition is converted. Conversion must adopt it
  // rather than make a second class, and must give the same answer when asked again.
  RuntimeClass* compiled = MakeClass("CompiledFirst", nullptr, 40);
  EXPECT_EQ(DefinitionRuntimeClass(&defn), compiled);
  EXPECT_EQ(DefinitionRuntimeClass(&defn), compiled);
}

// Interfaces: a super with two, a class adding one.
extern "C" void shapeDraw(RuntimeObject*) {}
extern "C" void shapeArea(RuntimeObject*) {}
const MemberRow gDrawableMethods[] = {
    {"Draw", nullptr, nullptr, 0, nullptr, nullptr, {}, nullptr, nullptr, {}, 0, 0, 0},
    {"Area", &gDoubleType, nullptr, 0, nullptr, nullptr, {}, nullptr, nullptr, {}, 0, 0, 0}};
// Lists Area before Draw, the reverse of the interface, so the tests can tell whether a table
// follows the interface's order or the class's.
const MemberRow gShapeMethods[] = {
    {"Area", &gDoubleType, nullptr, 0, (void*)shapeArea, "shapeArea", {}, nullptr, nullptr, {},
     0, 0, 0},
    {"Draw", nullptr, nullptr, 0, (void*)shapeDraw, "shapeDraw", {}, nullptr, nullptr, {}, 0,
     0, 0}};

// Makes an interface that declares Draw and Area without routines; a class that lists it has to
// supply them. The definition is allocated on the heap and is the caller's to delete.
ObjectDefinition* MakeInterface(const char* name) {
  ObjectDefinition* d = new ObjectDefinition();
  d->className = string(name);
  d->isInterface = 1;
  ObjectDefinitionAddMethods(d, gDrawableMethods, 2);
  return d;
}

// Shape declares no methods itself, so its interface must be met by the routines of ShapeBase.
// Interfaces are resolved before the class is built, and the inherited two then precede the added
// one, giving three rows.
TEST(ClassDefinition, InterfaceRowsFollowTheSupersAndHoldTheClassRoutinesInOrder) {
  FailureCapture failures;
  ObjectDefinition* first = MakeInterface("IfaceOne");
  ObjectDefinition* second = MakeInterface("IfaceTwo");
  ObjectDefinition* third = MakeInterface("IfaceThree");
  ObjectDefinition shapeBase, shape;
  shapeBase.className = string("ShapeBase");
  ObjectDefinitionAddMethods(&shapeBase, gShapeMethods, 2);
  DefinitionAddInterface(&shapeBase, first);
  DefinitionAddInterface(&shapeBase, second);
  shape.className = string("Shape");
  shape.super = &shapeBase;
  DefinitionAddInterface(&shape, third);
  EXPECT_TRUE(ResolveAllInterfaces());

  RuntimeClass* c = DefinitionRuntimeClass(&shape);
  ASSERT_EQ(c->interfaceCount, 3);
  EXPECT_EQ(c->interfaces[0].interfaceClass, DefinitionRuntimeClass(first));
  EXPECT_EQ(c->interfaces[1].interfaceClass, DefinitionRuntimeClass(second));
  EXPECT_EQ(c->interfaces[2].interfaceClass, DefinitionRuntimeClass(third));
  EXPECT_EQ(DefinitionRuntimeClass(third)->isAnInterface, 1);
  const InterfaceRow& row = c->interfaces[2];
  ASSERT_EQ(row.methodCount, 2);
  // Draw comes first because the interface declares it first, although the class lists it second.
  // A caller can therefore index the table by the interface's own order.
  EXPECT_EQ(row.methodTable[0].routine, (void*)shapeDraw);
  EXPECT_EQ(row.methodTable[1].routine, (void*)shapeArea);
  // The receiver is ShapeBase, the class that implements the method, not Shape.
  EXPECT_EQ(Text(row.methodTable[1].text), "Area%f8%o<ShapeBase>");

  RuntimeObject* o = DefinitionNewInstance(&shape);
  EXPECT_EQ(RuntimeLookupInterfaceVtable(o, DefinitionRuntimeClass(third)), row.methodTable);
  EXPECT_EQ(FindInterfaceMethod(o, third, string("area")), (void*)shapeArea);
  EXPECT_EQ(FindInterfaceMethod(o, third, string("Missing")), nullptr);
  RuntimeUnlockObject(o);
  // The message indexes the list only when the check fails, that is, when the list has at least
  // one entry.
  EXPECT_TRUE(failures.conditions().empty()) << failures.conditions()[0];
}

// LazyShape has neither Draw nor Area, so resolution must return false and also report a failed
// condition.
TEST(ClassDefinition, AnInterfaceMethodWithoutImplementationFailsResolution) {
  FailureCapture failures;
  ObjectDefinition* iface = MakeInterface("IfaceUnmet");
  ObjectDefinition lazy;
  lazy.className = string("LazyShape");
  DefinitionAddInterface(&lazy, iface);
  EXPECT_FALSE(ResolveAllInterfaces());
  EXPECT_TRUE(failures.Saw("0"));
  delete iface;
}

TEST(ClassDefinition, ModulesMustNotLookLikeClasses) {
  FailureCapture failures;
  // Static because the module map keeps the definition's address, which must stay valid after the
  // test.
  static ObjectDefinition module;
  module.className = string("TestModuleWithInit");
  module.objectSize = 0;
  module.initializer.toc = (void*)widgetInit;
  RegisterIntrinsicModule(&module);
  EXPECT_TRUE(failures.Saw("NULL == defn->initializer.toc"));
  ObjectDefinition* found = nullptr;
  // The failed check is only reported: the module is registered all the same and found without
  // regard to case.
  EXPECT_TRUE(IntrinsicModuleMap()->GetEntry(string("testmodulewithinit"), &found));
  EXPECT_EQ(found, &module);
}

}  // namespace

namespace {

TEST(ClassDefinition, PropertySlotsContinueAfterTheSupersAndSkipSlotlessOnes) {
  FailureCapture failures;
  const PropertyRow baseRows[] = {
      {0, "Width", &gIntegerType, (void*)intGetter, "intGetter", nullptr, nullptr, 24, 0}};
  const PropertyRow ownRows[] = {
      {0, "Hidden", &gIntegerType, (void*)intGetter, "intGetter", nullptr, nullptr, 28, 0},
      {0, "Height", &gDoubleType, (void*)doubleGetter, "doubleGetter", nullptr, nullptr, 32, 0}};
  ObjectDefinition base, own;
  base.className = string("SlotBase");
  DefinitionSetProperties(&base, ObjectDefinitionAddProperties(baseRows, 1));
  own.className = string("SlotOwn");
  own.super = &base;
  InstanceVariable* list = ObjectDefinitionAddProperties(ownRows, 2);
  // Marked before the list is attached, so Hidden gets index -1 and takes no place in the table.
  list->slotKind = kNoPropertySlot;
  DefinitionSetProperties(&own, list);
  DefinitionSetProperties(&own, list);  // attaching twice changes nothing

  RuntimeClass* c = DefinitionRuntimeClass(&own);
  // The size counts the inherited Width at index 0 and Height at index 1, but not Hidden.
  EXPECT_EQ(own.mPropertyTableSize, 2);
  EXPECT_EQ(list->mPropertyTableIndex, -1);
  EXPECT_EQ(list->Next()->mPropertyTableIndex, 1);
  // A second attachment that appended the list again would show up here as an extra node or a
  // loop.
  EXPECT_EQ(list->Next()->Next(), nullptr);
  ASSERT_EQ(c->propertyCount, 2);
  EXPECT_EQ(Text(c->propertyTable[0].text), "Width%i4%");
  EXPECT_EQ(Text(c->propertyTable[1].text), "Height%f8%");
  // 32 is Height's offset; Hidden's 28 here would mean that the slotless property had taken the
  // entry.
  EXPECT_EQ(c->propertyTable[1].parameter, 32);
  EXPECT_TRUE(failures.conditions().empty());
}

}  // namespace

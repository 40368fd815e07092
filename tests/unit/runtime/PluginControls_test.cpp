// Plug-in controls: which record versions register, the class built from a
// record, the fields written back into it, the conversion of version 1
// records, and the life of an instance with the windows layer's hooks.
#include "runtime/plugins/PluginControls.h"

#include <gtest/gtest.h>

#include <memory>

#include "FailureCapture.h"
#include "PluginTestSupport.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/PropertyAccessors.h"
#include "runtime/plugins/PluginClasses.h"
#include "runtime/plugins/PluginMembers.h"

namespace {

// Turns a runtime string into a std::string, so that a comparison is by content and a failure
// prints readable text.
std::string Text(const string& s) { return s.CString(); }
// Two distinct routines, so that a test can tell by address which method row it is looking at.
int32_t RunA(void*) { return 1; }
int32_t RunB(void*) { return 2; }

// Shared log of the behaviour routines and the pane hooks. Its order is what the life cycle test
// checks, so that test empties it before creating its object.
std::vector<std::string> gCalls;
void* gLastCtl = nullptr;
void Construct(void* ctl) {
  gCalls.push_back("constructor");
  gLastCtl = ctl;
}
void Destruct(void*) { gCalls.push_back("destructor"); }

// Built once and never freed, so each call returns the same definition and tests can compare
// d->super with it. Definitions made from records go on pointing to it.
ObjectDefinition* TheControlClass() {
  static ObjectDefinition* d = [] {
    ObjectDefinition* c = new ObjectDefinition();
    c->className = string("TestControlBase");
    c->objectSize = 100;
    return c;
  }();
  return d;
}
void Invalidate(RuntimeObject*) { gCalls.push_back("invalidate"); }
// Logs the record's name too, which proves that the hook received the right LoadedControl.
void CreatePane(RuntimeObject*, LoadedControl* loaded) {
  gCalls.push_back(std::string("createPane ") + loaded->record->name);
}
void ClosePane(RuntimeObject*) { gCalls.push_back("closePane"); }
void DetachPane(RuntimeObject*) { gCalls.push_back("detachPane"); }

// A control takes its super class from the controlClass hook, so a test that expects one must call
// this before it registers the control.
void InstallHooks() {
  PluginControlPaneHooks hooks = {};
  hooks.controlClass = TheControlClass;
  hooks.invalidate = Invalidate;
  hooks.createPane = CreatePane;
  hooks.closePane = ClosePane;
  hooks.detachPane = DetachPane;
  RegisterPluginControlPaneHooks(hooks);
}

// Works for any list linked through Next(), such as methods and hook instances; a null head counts
// as 0.
template <typename T>
int32_t Count(const T* item) {
  int32_t n = 0;
  for (; item; item = item->Next()) n++;
  return n;
}

// Null means that the definition has no such property, which is how the tests see that a row was
// left out.
InstanceVariable* Property(ObjectDefinition* d, const char* name) {
  for (InstanceVariable* p = d->properties; p; p = p->Next())
    if (p->name.Compare(string(name)) == 0) return p;
  return nullptr;
}

// A control record whose method rows are rowSize bytes apart.
struct ControlFixture {
  ControlFixture(const char* name, int32_t version, int32_t rowSize) {
    // The rows are written as raw 32-bit words because their spacing varies. Word 0 of a row is
    // the function and word 2 the declaration; the rest stays zero. The second row starts at word
    // 12 / 4 = 3 or at word 16 / 4 = 4.
    uint32_t* words = methodWords;
    words[0] = (uint32_t)(uintptr_t)&RunA;
    words[2] = (uint32_t)(uintptr_t)"Function RunA() As Integer";
    words += rowSize / 4;
    words[0] = (uint32_t)(uintptr_t)&RunB;
    words[2] = (uint32_t)(uintptr_t)"Function RunB() As Integer";
    properties[0] = {"Behavior", "Value", "Integer", 0x1, QUILautomaticAccessor,
                     QUILautomaticAccessor, 4, {0, 0, 0}};
    properties[1] = {"Behavior", "Caption", "String", 0, QUILautomaticAccessor,
                     QUILautomaticAccessor, 8, {0, 0, 0}};
    properties[2] = {"Behavior", "Ratio", "Double", 0, QUILautomaticAccessor,
                     QUILautomaticAccessor, 12, {0, 0, 0}};
    // The type does not resolve, so this row must yield no property and keep its registered flag
    // clear.
    properties[3] = {"Behavior", "Strange", "NoSuchType", 0, QUILautomaticAccessor,
                     QUILautomaticAccessor, 16, {0, 0, 0}};
    events[0] = {"Changed(value As Integer)", nullptr};
    behaviour.constructor = Construct;
    behaviour.destructor = Destruct;
    record.version = version;
    record.name = name;
    record.dataSize = 20;
    record.flags = QUILcontrolIsControl;
    record.properties = properties;
    record.propertyCount = 4;
    record.methods = (QUILmethodDefinition*)methodWords;
    record.methodCount = 2;
    record.events = events;
    record.eventCount = 1;
    record.behaviour = &behaviour;
    // A value that registration would not produce: it stays -7 if the record is refused and
    // becomes 104 if it is accepted.
    record.dataOffset = -7;
  }
  // Room for two rows of the larger size, 2 * 16 bytes. The zero initializer runs before the
  // constructor body, so words not written there are zero.
  uint32_t methodWords[8] = {};
  QUILproperty properties[4];
  QUILevent events[1];
  QUILcontrolBehaviour behaviour = {};
  // The record points into the arrays of this same fixture. The fixture must therefore not be
  // copied or moved, and once its record is accepted it has to outlive the registration.
  QUILcontrol record = {};
};

TEST(PluginControls, UnsupportedVersionsAreIgnored) {
  // Version 2 lies between version 1, which is converted, and version 3, which is read directly.
  for (int32_t version : {2, 0, -1}) {
    // Adding 1 keeps a minus sign out of the name: the three names end in 3, 1 and 0.
    std::string name = "IgnoredControl" + std::to_string(version + 1);
    // Refused records are never kept: the fixture may go with the loop.
    std::unique_ptr<ControlFixture> f(new ControlFixture(name.c_str(), version, 16));
    size_t before = PluginControls().Count();
    // No ScopedPlugin is alive here, but that is not why the record is refused: later tests
    // register controls without one successfully. The version decides.
    PluginRegisterControl(&f->record);
    EXPECT_EQ(PluginControls().Count(), before);
    EXPECT_EQ(FindLoadedControl(string(name.c_str())), nullptr);
    // A refused record is left untouched: offset, property flags and event hook keep the values
    // the fixture gave them.
    EXPECT_EQ(f->record.dataOffset, -7);
    EXPECT_EQ(f->properties[0].flags, 0x1u);
    EXPECT_EQ(f->events[0].hook, nullptr);
  }
  // A null record has nothing to check afterwards; the call just has to return.
  PluginRegisterControl(nullptr);
}

TEST(PluginControls, RecordsBecomeClassesAndGetTheirHostFields) {
  InstallHooks();
  // Version 6 reads 12-byte method rows, version 7 16-byte ones.
  for (int32_t version : {6, 7}) {
    std::string name = "GaugeV" + std::to_string(version);
    // Deliberately not freed, because the accepted record stays in the registry and is referred to
    // by address.
    ControlFixture* f = new ControlFixture(name.c_str(), version, version >= 7 ? 16 : 12);
    {
      ScopedPlugin plugin(7);
      PluginRegisterControl(&f->record);
    }
    LoadedControl* loaded = FindLoadedControl(string(name.c_str()));
    ASSERT_NE(loaded, nullptr) << name;
    ObjectDefinition* d = loaded->definition;
    // A control is also entered as a class, so both lookups lead to the same definition.
    EXPECT_EQ(PluginFindClass(string(name.c_str())), d);
    EXPECT_EQ(loaded->record, &f->record);
    EXPECT_EQ(loaded->behaviour, &f->behaviour);
    EXPECT_EQ(d->super, TheControlClass());
    // The control's data starts at 104 and is 20 bytes long, which gives 124.
    EXPECT_EQ(d->objectSize, 124);
    EXPECT_EQ(d->staticRows, 1);
    // The definition runs the runtime's own constructor and destructor. The plug-in's routines
    // stay in the behaviour record, and the runtime's routines call them from there.
    EXPECT_EQ(d->initializer.toc, (void*)&CustomControlConstructor);
    EXPECT_STREQ(d->initializer.linkName, "CustomControlConstructor");
    EXPECT_EQ(d->finalizer.toc, (void*)&CustomControlDestructor);
    ASSERT_NE(d->hookInstances, nullptr);
    EXPECT_EQ(Text(d->hookInstances->eventName), "CreatePane");
    EXPECT_EQ(d->hookInstances->handler, (void*)&CustomControlCreatePane);
    // Both methods, the second at the head of the list.
    ASSERT_EQ(Count(d->methods), 2) << name;
    // Rows are put at the head of the list, so it runs in reverse order. This also checks the
    // spacing: read with the wrong row size, the second row would not begin at RunB's address.
    EXPECT_EQ(d->methods->row.routine, (void*)&RunB);
    EXPECT_EQ(d->methods->Next()->row.routine, (void*)&RunA);
    // The fields the runtime writes into the record.
    EXPECT_EQ(f->record.dataOffset, 104);
    // The first three rows have known types and are marked as registered; the fourth is not.
    for (int i = 0; i < 4; i++)
      EXPECT_EQ(f->properties[i].flags & QUILpropertyRegistered, i < 3 ? 0x2000u : 0u);
    ASSERT_NE(f->events[0].hook, nullptr);
    EXPECT_EQ(f->events[0].hook, d->hooks);
    // Automatic accessors at 104 + param; flag 0x1 redraws; a Double keeps
    // the integer pair; an unknown type is no property.
    InstanceVariable* value = Property(d, "Value");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->getter, (void*)&intGetter);
    EXPECT_EQ(value->setter, (void*)&intInvalidateSetter);
    EXPECT_EQ(value->parameter, 108);
    InstanceVariable* caption = Property(d, "Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getter, (void*)&stringGetter);
    EXPECT_EQ(caption->setter, (void*)&stringSetter);
    InstanceVariable* ratio = Property(d, "Ratio");
    ASSERT_NE(ratio, nullptr);
    EXPECT_EQ(ratio->getter, (void*)&intGetter);
    EXPECT_EQ(Property(d, "Strange"), nullptr);
  }
}

TEST(PluginControls, EventInstancesAndInterfacesAreReadFromVersion4On) {
  // A version 3 record ends before these fields: whatever lies there is
  // not the plug-in's, and must not become a handler or an interface.
  static QUILmethodDefinition shapeRows[] = {
      {QUILnoImplementation, nullptr, "Area() As Integer", 0}};
  static QUILinterfaceDefinition shape = {7, "ControlShape", shapeRows, 1};
  // RunA is reused as an event handler; just its address is compared.
  static QUILeventInstance handlers[] = {{"Open", (QUILproc)&RunA}};
  {
    ScopedPlugin plugin(7);
    // The interface is registered before the controls, which look it up without a later link call
    // in this test.
    PluginRegisterInterface(&shape);
  }
  for (int32_t version : {3, 4}) {
    std::string name = "ShapedControlV" + std::to_string(version);
    ControlFixture* f = new ControlFixture(name.c_str(), version, 12);
    // Both versions get the same values in these fields, so any difference in the result comes
    // from the version number alone.
    f->record.eventInstances = handlers;
    f->record.eventInstanceCount = 1;
    f->record.interfaces = "NoSuchInterface, ControlShape";
    PluginRegisterControl(&f->record);
    LoadedControl* loaded = FindLoadedControl(string(name.c_str()));
    ASSERT_NE(loaded, nullptr) << name;
    ObjectDefinition* d = loaded->definition;
    EXPECT_EQ(f->record.dataOffset, 104);
    ASSERT_EQ(Count(d->methods), 2) << name;  // 12-byte rows below version 7
    EXPECT_EQ(d->methods->row.routine, (void*)&RunB);
    ObjectHookInstance* head = d->hookInstances;
    ASSERT_NE(head, nullptr);
    if (version == 3) {
      EXPECT_EQ(Count(head), 1);
      EXPECT_EQ(Text(head->eventName), "CreatePane");
      EXPECT_EQ(d->interfaces, nullptr);
    } else {
      // The handler stands before CreatePane; only the interface is added.
      ASSERT_EQ(Count(head), 2);
      EXPECT_EQ(Text(head->eventName), "Open");
      EXPECT_EQ(head->handler, (void*)&RunA);
      // A handler from a plug-in is known by its address and has no link name.
      EXPECT_EQ(head->handlerLinkName, nullptr);
      EXPECT_EQ(Text(head->Next()->eventName), "CreatePane");
      ASSERT_NE(d->interfaces, nullptr);
      EXPECT_EQ(d->interfaces->interfaceDefinition, PluginFindClass(string("ControlShape")));
      EXPECT_EQ(d->interfaces->next, nullptr);
    }
  }
}

TEST(PluginControls, Version1RecordsAreConverted) {
  // The method row below holds index 1, which leads to the fifth word of this table, RunB.
  static const uint32_t exports[] = {0, 0, 0, 0, (uint32_t)(uintptr_t)&RunB, 0};
  // A version 1 property row has no accessor columns: after the flags comes the parameter, here 4.
  static QUILpropertyV1 properties[] = {{"Behavior", "Level", "Integer", 0, 4}};
  static QUILmethodV1 methods[] = {{1, "Function RunB() As Integer"}};
  static QUILcontrolBehaviour behaviour = {};
  static QUILcontrolV1 old = {1, "OldDial", 8, 0, 5, 6, properties, 1, methods, 1,
                              nullptr, 0, &behaviour, 0};
  {
    ScopedPlugin plugin(1);
    // The table must be in place before the control is registered, since its method row has an
    // index instead of a function pointer.
    plugin.plugin->exports = exports;
    PluginRegisterControl(&old);
  }
  // The offset is written back into the plug-in's own record, although the runtime goes on with a
  // converted copy.
  EXPECT_EQ(old.dataOffset, 104);
  LoadedControl* loaded = FindLoadedControl(string("OldDial"));
  ASSERT_NE(loaded, nullptr);
  QUILcontrol* r = loaded->record;
  EXPECT_NE((void*)r, (void*)&old);
  // The copy is a version 4 record, so its method rows are 12 bytes apart and its later fields
  // count as present.
  EXPECT_EQ(r->version, 4);
  // Neither 100 comes from the old record, which holds no such value; the conversion supplies the
  // default size.
  EXPECT_EQ(r->defaultWidth, 100);
  EXPECT_EQ(r->defaultHeight, 100);
  EXPECT_EQ(r->toolbarPicture, 5);
  EXPECT_EQ(r->toolbarPressedPicture, 6);
  EXPECT_EQ(r->behaviour, &behaviour);
  ASSERT_EQ(r->propertyCount, 1);
  // Since the old row could not name accessors, the conversion makes the property automatic.
  EXPECT_EQ(r->properties[0].getter, QUILautomaticAccessor);
  EXPECT_EQ(r->properties[0].param, 4);
  // Rows are reached through QUILmethodRow because their spacing depends on the version; plain
  // indexing would be wrong for 12-byte rows.
  EXPECT_EQ(QUILmethodRow(r->methods, r->version, 0)->function, (QUILproc)&RunB);
  // No Control class registered for RectControl: no super class.
  EXPECT_EQ(loaded->definition->super, nullptr);
  EXPECT_EQ(loaded->definition->methods->row.routine, (void*)&RunB);
  InstanceVariable* level = Property(loaded->definition, "Level");
  ASSERT_NE(level, nullptr);
  // 104 + 4, the same rule as for current records.
  EXPECT_EQ(level->parameter, 108);
}

TEST(PluginControls, SameNameTwiceFindsTheLater) {
  ControlFixture* first = new ControlFixture("TwiceControl", 7, 16);
  ControlFixture* second = new ControlFixture("TwiceControl", 7, 16);
  // The registry may already hold controls from other tests, so the count is compared with this
  // starting value.
  size_t before = PluginControls().Count();
  PluginRegisterControl(&first->record);
  PluginRegisterControl(&second->record);
  EXPECT_EQ(PluginControls().Count(), before + 2);
  // Both records are kept and the later one wins, unlike classes, where the first of two equal
  // names stays. The lookup ignores case.
  EXPECT_EQ(FindLoadedControl(string("twicecontrol"))->record, &second->record);
}

TEST(PluginControls, InstancesRunTheBehaviourAndThePaneHooks) {
  InstallHooks();
  ControlFixture* f = new ControlFixture("LifeControl", 7, 16);
  PluginRegisterControl(&f->record);
  LoadedControl* loaded = FindLoadedControl(string("LifeControl"));
  ASSERT_NE(loaded, nullptr);
  gCalls.clear();
  RuntimeObject* ctl = DefinitionNewInstance(loaded->definition);
  ASSERT_NE(ctl, nullptr);
  EXPECT_EQ(gLastCtl, (void*)ctl);
  // The object itself carries a pointer to its LoadedControl.
  EXPECT_EQ(*(LoadedControl**)((char*)ctl + QUIL_CONTROL_LOADED_OFFSET), loaded);
  // No window opens in this test, so the pane is created by calling the hook routine by hand.
  CustomControlCreatePane(ctl);
  // The setter is stored as an untyped pointer and has to be cast to its real signature before the
  // call. Value carries flag 0x1, so storing 9 also runs the invalidate hook.
  InstanceVariable* value = Property(loaded->definition, "Value");
  ((void (*)(RuntimeObject*, int32_t, int32_t))value->setter)(ctl, value->parameter, 9);
  EXPECT_EQ(intGetter(ctl, value->parameter), 9);
  // Drops the last reference and so ends the object. The pane is closed before the plug-in's
  // destructor runs and detached after it, as the log below shows.
  RuntimeUnlockObject(ctl);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"constructor", "createPane LifeControl",
                                              "invalidate", "closePane", "destructor",
                                              "detachPane"}));

  // An object that is no plug-in control reaching the hooks is reported.
  FailureCapture failures;
  // An instance of the bare base class has no LoadedControl behind it.
  RuntimeObject* plain = DefinitionNewInstance(TheControlClass());
  CustomControlConstructor(plain);
  CustomControlDestructor(plain);
  // One report from each of the two calls, and both return normally.
  EXPECT_EQ(failures.conditions(), (std::vector<std::string>{"pdefn", "pdefn"}));
  RuntimeUnlockObject(plain);
}

}  // namespace

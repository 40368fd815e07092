// libQNControlKit in a host of its own: the library is opened as the
// runtime opens a plug-in and its entry gets a resolver that records every
// name asked for and answers with functions of this file, which record
// what the plug-in registers and calls. Each test opens the library afresh
// (its resolver and caches start empty) and closes it at the end.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/plugins/QUILRecords.h"
#include "support/strings/StringRecord.h"
#include "support/memory/Toolbox.h"

typedef struct QUILobjectStruct QUILobjectStruct;

namespace {

// What the runtime stores in a record when it registers it.
constexpr int32_t kDataOffset = QUIL_CONTROL_DATA_OFFSET;

// The runtime this host plays.
struct FakeRuntime {
  std::vector<std::string> asked;  // every name asked for, in order
  std::vector<std::string> calls;  // what the plug-in did, in order
  std::vector<std::string> withheld;
  double version = 2005.01;
  // Each registered record as it was when it arrived.
  std::vector<QUILcontrol> controls;
  std::vector<std::vector<uint8_t>> methodTables;  // the bytes of each method table seen
  // The control services.
  QN::Rect bounds = {30, 20, 70, 100};  // top, left, bottom, right
  bool enabled = true;
  std::map<std::string, void*> handlers;  // event declaration -> handler
};
FakeRuntime* gRuntime = nullptr;

int32_t gRegistrationResult = 0;

void RegisterPluginVersion(int32_t version) {
  gRuntime->calls.push_back("RegisterPluginVersion " + std::to_string(version));
}

std::vector<uint8_t> MethodBytes(const void* methods, int32_t count, int32_t rowSize) {
  const uint8_t* bytes = static_cast<const uint8_t*>(methods);
  return methods ? std::vector<uint8_t>(bytes, bytes + count * rowSize) : std::vector<uint8_t>();
}

// Registers as the runtime does: the data offset and an event handle per
// row (here the row itself).
int32_t PluginRegisterControl(QUILcontrol* record) {
  gRuntime->calls.push_back(std::string("PluginRegisterControl ") + record->name);
  gRuntime->controls.push_back(*record);
  bool shortRows = gRuntime->version < 5.9;
  gRuntime->methodTables.push_back(
      MethodBytes(record->methods, record->methodCount, shortRows ? 12 : 16));
  record->dataOffset = kDataOffset;
  for (int32_t i = 0; i < record->eventCount; i++)
    record->events[i].hook = reinterpret_cast<ObjectHook*>(&record->events[i]);
  return ++gRegistrationResult;
}

int32_t PluginRegisterClass(QUILclassDefinition* d) {
  gRuntime->calls.push_back(std::string("PluginRegisterClass ") + d->name);
  gRuntime->methodTables.push_back(MethodBytes(d->methods, d->methodCount, 12));
  return 1;
}

int32_t PluginRegisterModule(QUILmoduleDefinition* d) {
  gRuntime->calls.push_back(std::string("PluginRegisterModule ") + d->name);
  gRuntime->methodTables.push_back(MethodBytes(d->methods, d->methodCount, 12));
  return 1;
}

double QUILGetQNVersion() { return gRuntime->version; }

void GetControlBounds(void*, QN::Rect* bounds) { *bounds = gRuntime->bounds; }
uint8_t QUILGetControlEnabled(void*) { return gRuntime->enabled; }
void* GetEventInstance(void*, QUILevent* event) {
  // The handle is the row the runtime was given.
  if (reinterpret_cast<QUILevent*>(event->hook) != event) return nullptr;
  auto found = gRuntime->handlers.find(event->declaration);
  return found == gRuntime->handlers.end() ? nullptr : found->second;
}

// Strings and objects of the fake runtime: a text or a name with a count
// of the references the plug-in holds.
struct FakeCounted {
  std::string text;
  int references = 1;
};
std::vector<std::string> gPerformed;  // receivers told of an action, in order

// Texts the plug-in had built; the counts of the fakes only record, so the
// fixture frees them when each test ends.
std::vector<std::unique_ptr<FakeCounted>> gBuilt;

QUILstringStruct* BuildString(const char* bytes, int32_t length) {
  gBuilt.push_back(std::unique_ptr<FakeCounted>(new FakeCounted{std::string(bytes, length)}));
  return reinterpret_cast<QUILstringStruct*>(gBuilt.back().get());
}
FakeCounted* Counted(void* p) { return static_cast<FakeCounted*>(p); }
void LockCounted(void* p) {
  if (p) Counted(p)->references++;
}
void UnlockCounted(void* p) {
  if (p) Counted(p)->references--;
}
char* CString(QUILstringStruct* text) { return &Counted(text)->text[0]; }
void PerformAction(QUILobjectStruct* receiver) { gPerformed.push_back(Counted(receiver)->text); }
void* InterfaceRoutine(QUILobjectStruct*, const char* interfaceName, const char* routine) {
  bool known = strcmp(interfaceName, "actionNotificationReceiver") == 0 &&
               strcmp(routine, "PerformAction") == 0;
  return known ? (void*)&PerformAction : nullptr;
}
void Nothing(void*) {}
int gActions = 0;
void OnAction(void*) { gActions++; }

const std::map<std::string, void*>& Offered() {
  static const std::map<std::string, void*> offered = {
      {"RegisterPluginVersion", (void*)&RegisterPluginVersion},
      {"PluginRegisterControl", (void*)&PluginRegisterControl},
      {"PluginRegisterClass", (void*)&PluginRegisterClass},
      {"PluginRegisterModule", (void*)&PluginRegisterModule},
      {"QUILGetQNVersion", (void*)&QUILGetQNVersion},
      {"GetControlBounds", (void*)&GetControlBounds},
      {"QUILGetControlEnabled", (void*)&QUILGetControlEnabled},
      {"GetEventInstance", (void*)&GetEventInstance},
      {"QUILBuildString", (void*)&BuildString},
      {"QUILLockString", (void*)&LockCounted},
      {"QUILUnlockString", (void*)&UnlockCounted},
      {"StringGetCString", (void*)&CString},
      {"QUILLockObject", (void*)&LockCounted},
      {"QUILUnlockObject", (void*)&UnlockCounted},
      {"GetInterfaceRoutine", (void*)&InterfaceRoutine},
      {"QUILInvalidateControl", (void*)&Nothing},
  };
  return offered;
}

void* Resolve(const char* name) {
  gRuntime->asked.push_back(name);
  for (const std::string& withheld : gRuntime->withheld)
    if (withheld == name) return nullptr;
  auto found = Offered().find(name);
  return found == Offered().end() ? nullptr : found->second;
}

template <typename T>
int Count(const std::vector<T>& items, const T& item) {
  return (int)std::count(items.begin(), items.end(), item);
}

// The toolkit's libraries stay loaded for the whole run, as they do in the
// runtime that hosts the plug-in: only the plug-in itself is unloaded after
// each test. Unloaded with it, they took the roots of their own caches with
// them, and the leak checker reported those caches as leaks.
void KeepToolkitLoaded() {
  static void* toolkit = dlopen("libgtk-x11-2.0.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  (void)toolkit;
}

// For an old runtime the plug-in copies its method tables into the short
// layout and keeps the copies for the life of the process, as the runtime
// keeps the records that point at them. A test that unloads the plug-in
// ends that life early and with it the copies' only root, so the leak
// checker (where there is one) does not count what is made while this
// lives: the copies are the plug-in's by design, not lost by the code.
extern "C" void __lsan_disable(void) __attribute__((weak));
extern "C" void __lsan_enable(void) __attribute__((weak));
struct ProcessLifetimeCopies {
  ProcessLifetimeCopies() {
    if (__lsan_disable) __lsan_disable();
  }
  ~ProcessLifetimeCopies() {
    if (__lsan_enable) __lsan_enable();
  }
};

class ControlKitHost : public ::testing::Test {
 protected:
  void SetUp() override {
    KeepToolkitLoaded();
    gRuntime = &runtime;
    gRegistrationResult = 0;
    library = dlopen(QN_CONTROLKIT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    Find(main, "QUILPluginMain");
    Find(entry, "PluginEntry");
    Find(registerControl, "QUILRegisterControl");
    void* (*resolverAnswer)(const char*) = nullptr;
    Find(resolverAnswer, "HCallResolver");
    // A library left loaded by an earlier test would keep its caches.
    ASSERT_EQ(resolverAnswer("RegisterPluginVersion"), nullptr) << "the library was not fresh";
  }

  void TearDown() override {
    if (library) dlclose(library);
    gRuntime = nullptr;
    gBuilt.clear();
  }

  template <typename F>
  void Find(F& function, const char* name) {
    function = reinterpret_cast<F>(dlsym(library, name));
    ASSERT_NE(function, nullptr) << name << " is not exported";
  }

  // The registered record of that class.
  const QUILcontrol* Registered(const char* name) {
    for (const QUILcontrol& c : runtime.controls)
      if (strcmp(c.name, name) == 0) return &c;
    return nullptr;
  }

  FakeRuntime runtime;
  void* library = nullptr;
  int32_t (*main)(QUILresolver) = nullptr;
  int32_t (*entry)() = nullptr;
  int32_t (*registerControl)(QUILcontrol*) = nullptr;
};

TEST_F(ControlKitHost, AnnouncesItsVersionThenRegistersTheTenControlsInOrder) {
  EXPECT_EQ(main(&Resolve), 10);
  ASSERT_FALSE(runtime.asked.empty());
  EXPECT_EQ(runtime.asked.front(), "RegisterPluginVersion");
  std::vector<std::string> expected = {"RegisterPluginVersion 7"};
  for (const char* name :
       {"BevelButton", "ChasingArrows", "ProgressWheel", "LittleArrows", "UpDownArrows", "Placard",
        "Separator", "PopupArrow", "DisclosureTriangle", "ImageWell"})
    expected.push_back(std::string("PluginRegisterControl ") + name);
  EXPECT_EQ(runtime.calls, expected);
}

// What each record says of its control when it reaches the runtime.
TEST_F(ControlKitHost, RecordsCarryTheirControlsValues) {
  main(&Resolve);
  struct Row {
    const char* name;
    int32_t dataSize;
    uint32_t flags;
    int32_t toolbar, down, width, height, properties, methods, events;
  };
  const Row rows[] = {
      {"BevelButton", 148, 0x1D8, 172, 173, 60, 22, 18, 8, 3},
      {"ChasingArrows", 20, 0xD0, 178, 179, 16, 16, 0, 0, 0},
      {"ProgressWheel", 20, 0xD0, 178, 179, 16, 16, 0, 0, 0},
      {"LittleArrows", 20, 0xD0, 176, 177, 13, 23, 0, 0, 2},
      {"UpDownArrows", 20, 0xD0, 176, 177, 13, 23, 0, 0, 2},
      {"Placard", 12, 0x158, 186, 187, 64, 64, 1, 0, 3},
      {"Separator", 4, 0xD0, 180, 181, 64, 4, 0, 0, 0},
      {"PopupArrow", 12, 0xD0, 184, 185, 10, 10, 1, 0, 3},
      {"DisclosureTriangle", 24, 0xD0, 174, 175, 12, 12, 2, 0, 1},
      {"ImageWell", 32, 0x1D8, 182, 183, 32, 32, 1, 0, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QUILcontrol* c = Registered(row.name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->version, 7);
    EXPECT_EQ(c->dataSize, row.dataSize);
    EXPECT_EQ(c->flags, row.flags);
    EXPECT_EQ(c->toolbarPicture, row.toolbar);
    EXPECT_EQ(c->toolbarPressedPicture, row.down);
    EXPECT_EQ(c->defaultWidth, row.width);
    EXPECT_EQ(c->defaultHeight, row.height);
    EXPECT_EQ(c->propertyCount, row.properties);
    EXPECT_EQ(c->methodCount, row.methods);
    EXPECT_EQ(c->eventCount, row.events);
    EXPECT_EQ(c->properties != nullptr, row.properties > 0);
    EXPECT_EQ(c->methods != nullptr, row.methods > 0);
    EXPECT_EQ(c->events != nullptr, row.events > 0);
    EXPECT_NE(c->behaviour, nullptr);
    EXPECT_EQ(c->dataOffset, 0);
    EXPECT_EQ(c->eventInstances, nullptr);
    EXPECT_EQ(c->eventInstanceCount, 0);
    EXPECT_EQ(c->constants, nullptr);
    EXPECT_EQ(c->constantCount, 0);
    bool bevel = strcmp(row.name, "BevelButton") == 0;
    EXPECT_EQ(c->interfaces ? std::string(c->interfaces) : "", bevel ? "ActionSource" : "");
    EXPECT_EQ(c->bindingCount, bevel ? 1 : 0);
  }
  const char* const* binding = static_cast<const char* const*>(Registered("BevelButton")->bindings);
  EXPECT_STREQ(binding[0], "ActionSource");
  EXPECT_STREQ(binding[1], "%1 pressed");
  EXPECT_STREQ(binding[2], "");
  // The twins share every table with the control they stand beside.
  for (auto twins : {std::make_pair("ProgressWheel", "ChasingArrows"),
                     std::make_pair("UpDownArrows", "LittleArrows")}) {
    const QUILcontrol* a = Registered(twins.first);
    const QUILcontrol* b = Registered(twins.second);
    EXPECT_EQ(a->behaviour, b->behaviour);
    EXPECT_EQ(a->events, b->events);
    EXPECT_EQ(a->properties, b->properties);
  }
}

// The behaviour slots each control fills; the rest stay empty.
TEST_F(ControlKitHost, EachControlFillsItsBehaviourSlots) {
  main(&Resolve);
  const std::pair<const char*, std::vector<int>> rows[] = {
      {"BevelButton", {0, 1, 2, 3, 4, 5, 9, 10, 12, 14, 15, 16, 17, 19, 20, 21}},
      {"ChasingArrows", {0, 1, 2, 9, 10, 11, 12, 19, 21}},
      {"LittleArrows", {0, 1, 2, 3, 4, 5, 9, 10, 12, 17, 18, 19, 21}},
      {"Placard", {0, 2, 3, 4, 5, 10, 12, 13, 19, 21}},
      {"Separator", {0, 1, 2, 9, 10, 12, 19, 21}},
      {"PopupArrow", {2, 3, 4, 5, 9, 10, 12, 19, 21}},
      {"DisclosureTriangle", {0, 2, 3, 4, 5, 9, 10, 12, 19, 20, 21}},
      {"ImageWell", {1, 2, 3, 4, 5, 9, 10, 12, 19, 21}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.first);
    void* const* slots = reinterpret_cast<void* const*>(Registered(row.first)->behaviour);
    std::vector<int> filled;
    for (int i = 0; i < 25; i++)
      if (slots[i]) filled.push_back(i);
    EXPECT_EQ(filled, row.second);
  }
}

struct PropertyExpectation {
  const char* control;
  int index;
  const char* group;
  const char* name;
  const char* type;
  uint32_t flags;
  bool getterDirect, setterDirect;
  int32_t offset;
  std::vector<std::string> labels;
};

// A row read directly holds all ones; labels are the design tools' words.
void ExpectProperty(const QUILproperty& p, const PropertyExpectation& e) {
  SCOPED_TRACE(std::string(e.control) + "." + e.name);
  EXPECT_STREQ(p.group, e.group);
  EXPECT_STREQ(p.name, e.name);
  EXPECT_STREQ(p.type, e.type);
  EXPECT_EQ(p.flags, e.flags);
  EXPECT_EQ(p.getter == QUILautomaticAccessor, e.getterDirect);
  EXPECT_EQ(p.setter == QUILautomaticAccessor, e.setterDirect);
  EXPECT_NE(p.getter, nullptr);
  EXPECT_NE(p.setter, nullptr);
  EXPECT_EQ(p.param, e.offset);
  EXPECT_EQ(p.designTool[0], 0u);
  ASSERT_EQ(p.designTool[1], e.labels.size());
  const char* const* labels = reinterpret_cast<const char* const*>((uintptr_t)p.designTool[2]);
  for (size_t i = 0; i < e.labels.size(); i++) EXPECT_EQ(labels[i], e.labels[i]);
}

TEST_F(ControlKitHost, PropertyRowsNameTheirFields) {
  main(&Resolve);
  auto range = [](int first, int last) {
    std::vector<std::string> labels;
    for (int i = first; i <= last; i++) labels.push_back("=#" + std::to_string(i));
    return labels;
  };
  const PropertyExpectation rows[] = {
      {"ImageWell", 0, "Appearance", "Image", "Picture", 1, true, false, 28, {}},
      {"Placard", 0, "Initial State", "Value", "Boolean", 1, true, false, 8, {}},
      {"PopupArrow", 0, "Appearance", "Facing", "Integer", 1, true, true, 4, range(499, 506)},
      {"DisclosureTriangle", 0, "Initial State", "Value", "Boolean", 0, true, false, 4, {}},
      {"DisclosureTriangle", 1, "Appearance", "Facing", "Integer", 1, true, true, 8,
       range(497, 498)},
      {"BevelButton", 0, "Appearance", "Caption", "String", 0, false, false, 4, {}},
      {"BevelButton", 1, "Appearance", "CaptionAlign", "Integer", 1, true, false, 24,
       range(484, 487)},
      {"BevelButton", 2, "Appearance", "CaptionPlacement", "Integer", 1, true, false, 28,
       range(488, 493)},
      {"BevelButton", 3, "Appearance", "CaptionDelta", "Integer", 1, true, false, 88, {}},
      {"BevelButton", 4, "Appearance", "Icon", "Picture", 1, true, false, 76, {}},
      {"BevelButton", 5, "Appearance", "IconAlign", "Integer", 1, true, false, 20,
       range(474, 483)},
      {"BevelButton", 6, "Appearance", "IconDX", "Integer", 1, true, false, 80, {}},
      {"BevelButton", 7, "Appearance", "IconDY", "Integer", 1, true, false, 84, {}},
      {"BevelButton", 8, "Appearance", "Bevel", "Integer", 1, true, true, 92,
       {"=#468", "=#469", "=#470", "=#241", "=#240", "=#242", "=#243", "=#244"}},
      {"BevelButton", 9, "Appearance", "HasMenu", "Integer", 1, true, true, 12, range(494, 496)},
      {"BevelButton", 10, "Initial State", "Value", "Boolean", 1, true, false, 34, {}},
      {"BevelButton", 11, "Initial State", "MenuValue", "Integer", 1, false, false, 32, {}},
      {"BevelButton", 12, "Behavior", "ButtonType", "integer", 1, true, true, 108,
       range(471, 473)},
      {"BevelButton", 13, "Font", "TextFont", "string", 1, true, false, 40, {}},
      {"BevelButton", 14, "Font", "TextSize", "integer", 1, true, true, 44, {}},
      {"BevelButton", 15, "Font", "Bold", "boolean", 1, true, true, 48, {}},
      {"BevelButton", 16, "Font", "Italic", "boolean", 1, true, true, 49, {}},
      {"BevelButton", 17, "Font", "Underline", "boolean", 1, true, true, 50, {}},
  };
  for (const PropertyExpectation& row : rows)
    ExpectProperty(Registered(row.control)->properties[row.index], row);
}

TEST_F(ControlKitHost, MethodAndEventRowsDeclareThemselves) {
  main(&Resolve);
  const QUILcontrol* bevel = Registered("BevelButton");
  std::vector<std::string> declarations;
  for (int i = 0; i < bevel->methodCount; i++) {
    declarations.push_back(bevel->methods[i].declaration);
    EXPECT_NE(bevel->methods[i].function, nullptr);
    EXPECT_EQ(bevel->methods[i].setter != nullptr, declarations.back().rfind("List(", 0) == 0);
    EXPECT_EQ(bevel->methods[i].reserved, 0u);
  }
  EXPECT_EQ(declarations,
            (std::vector<std::string>{
                "DeleteAllRows", "AddRow(text As String)", "AddSeparator",
                "RemoveRow(row As Integer)", "InsertRow(row As Integer, text As String)",
                "List(row As Integer) As String",
                "addActionNotificationReceiver(receiver As actionNotificationReceiver)",
                "removeActionNotificationReceiver(receiver As actionNotificationReceiver)"}));
  const std::vector<std::string> mouse = {"MouseDown(X As Integer, Y As Integer) As Boolean",
                                          "MouseDrag(X As Integer, Y As Integer)",
                                          "MouseUp(X As Integer, Y As Integer)"};
  const std::pair<const char*, std::vector<std::string>> rows[] = {
      {"BevelButton",
       {"MouseUp(X As Integer, Y As Integer) As Boolean",
        "MouseDown(X As Integer, Y As Integer) As Boolean", "Action"}},
      {"LittleArrows", {"Up", "Down"}},
      {"DisclosureTriangle", {"Action"}},
      {"ImageWell", mouse},
      {"Placard", mouse},
      {"PopupArrow", mouse},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.first);
    const QUILcontrol* c = Registered(row.first);
    std::vector<std::string> events;
    for (int i = 0; i < c->eventCount; i++) events.push_back(c->events[i].declaration);
    EXPECT_EQ(events, row.second);
  }
}

// A name the runtime does not offer makes the call do nothing and answer
// 0; it is asked for again at the next call, and kept once offered.
TEST_F(ControlKitHost, UnofferedNamesAnswerZeroAndAreAskedAgain) {
  ProcessLifetimeCopies copies;
  runtime.withheld = {"PluginRegisterControl", "QUILGetQNVersion"};
  EXPECT_EQ(main(&Resolve), 0);
  EXPECT_EQ(Count(runtime.asked, std::string("PluginRegisterControl")), 10);
  EXPECT_EQ(runtime.calls, std::vector<std::string>{"RegisterPluginVersion 7"});
  int32_t (*registerDBTable)(void*) = nullptr;
  Find(registerDBTable, "QUILRegisterDBTable");
  EXPECT_EQ(registerDBTable(nullptr), 0);

  // Offered now: asked once more, then kept. A runtime that cannot tell its
  // version is taken for an old one, and the button's methods reach it in
  // short rows, converted once: the refused registrations left the table
  // alone.
  runtime.withheld = {"QUILGetQNVersion"};
  runtime.version = 0;
  EXPECT_EQ(entry(), 10);
  EXPECT_EQ(Count(runtime.asked, std::string("PluginRegisterControl")), 11);
  ASSERT_EQ(runtime.controls.size(), 10u);
  const std::vector<uint8_t>& bevelMethods = runtime.methodTables[0];
  ASSERT_EQ(bevelMethods.size(), 8u * 12u);
  const char* declaration = nullptr;
  memcpy(&declaration, bevelMethods.data() + 8, 4);
  EXPECT_STREQ(declaration, "DeleteAllRows");
  memcpy(&declaration, bevelMethods.data() + 7 * 12 + 8, 4);
  EXPECT_STREQ(declaration,
               "removeActionNotificationReceiver(receiver As actionNotificationReceiver)");
}

// A record of two methods, as another plug-in might register it.
int32_t MethodA() { return 1; }
int32_t MethodB() { return 2; }
void SetB() {}

struct TwoMethods {
  QUILmethodDefinition methods[2] = {{(QUILproc)&MethodA, nullptr, "A() As Integer", 0},
                                     {(QUILproc)&MethodB, (QUILproc)&SetB, "B() As Integer", 0}};
  QUILcontrolBehaviour behaviour = {};
  QUILcontrol record = {7, "TwoMethods", 4, 0, 0, 0, 10, 10, nullptr, 0, methods, 2, nullptr, 0,
                        &behaviour};
};

std::vector<uint32_t> Words(const std::vector<uint8_t>& bytes) {
  std::vector<uint32_t> words(bytes.size() / 4);
  memcpy(words.data(), bytes.data(), words.size() * 4);
  return words;
}

TEST_F(ControlKitHost, AnOldRuntimeGetsMethodRowsOfTwelveBytes) {
  ProcessLifetimeCopies copies;
  main(&Resolve);
  TwoMethods control;
  QUILmethodDefinition* original = control.record.methods;

  runtime.version = 5.9;
  registerControl(&control.record);
  EXPECT_EQ(control.record.methods, original);

  runtime.version = 5.8;
  registerControl(&control.record);
  QUILmethodDefinition* converted = control.record.methods;
  EXPECT_NE(converted, original);
  const std::vector<uint32_t> expected = {
      (uint32_t)(uintptr_t)&MethodA, 0, (uint32_t)(uintptr_t) "A() As Integer",
      (uint32_t)(uintptr_t)&MethodB, (uint32_t)(uintptr_t)&SetB,
      (uint32_t)(uintptr_t) "B() As Integer"};
  EXPECT_EQ(Words(runtime.methodTables.back()), expected);
  // Registered again, it keeps the short table: read as long rows it would
  // make nonsense of it.
  registerControl(&control.record);
  EXPECT_EQ(control.record.methods, converted);
  EXPECT_EQ(Words(runtime.methodTables.back()), expected);
  EXPECT_EQ(original[1].declaration, std::string("B() As Integer"));

  // Classes and modules have their tables converted the same way.
  QUILmethodDefinition classMethods[] = {{(QUILproc)&MethodA, nullptr, "A() As Integer", 0}};
  QUILclassDefinition cls = {7, "Old", nullptr, 4, 0, nullptr, nullptr, nullptr, 0, classMethods, 1};
  QUILmoduleDefinition module = {7, "OldModule", classMethods, 1};
  int32_t (*registerClass)(QUILclassDefinition*) = nullptr;
  int32_t (*registerModule)(QUILmoduleDefinition*) = nullptr;
  Find(registerClass, "QUILRegisterClass");
  Find(registerModule, "QUILRegisterModule");
  EXPECT_EQ(registerClass(&cls), 1);
  EXPECT_EQ(Words(runtime.methodTables.back()),
            (std::vector<uint32_t>{(uint32_t)(uintptr_t)&MethodA, 0,
                                   (uint32_t)(uintptr_t) "A() As Integer"}));
  EXPECT_NE(cls.methods, classMethods);
  EXPECT_EQ(registerModule(&module), 1);
  EXPECT_NE(module.methods, classMethods);
}

// A text record as the runtime makes one.
struct Text {
  explicit Text(const std::string& text) : bytes(text.size() + 2) {
    bytes[0] = (unsigned char)text.size();
    memcpy(bytes.data() + 1, text.data(), text.size());
    record = {1, bytes.data(), (int32_t)bytes.size(), (int32_t)text.size(), 0x600};
  }
  std::vector<unsigned char> bytes;
  stringStorage record;
};

TEST_F(ControlKitHost, StringToOSTypeTakesFourBytesPaddedWithBlanks) {
  uint32_t (*toOSType)(QUILstringStruct*) = nullptr;
  Find(toOSType, "QUILstringToOSType");
  for (auto row : {std::make_pair("ab", "ab  "), std::make_pair("abcdef", "abcd"),
                   std::make_pair("", "    "), std::make_pair("xyz!", "xyz!")}) {
    Text text(row.first);
    uint32_t code = toOSType(&text.record);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&code), 4), row.second) << row.first;
  }
  uint32_t code = toOSType(nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&code), 4), "    ");
}

// What the application's mouse handlers saw.
std::vector<std::string> gHandled;
unsigned char gMouseDownAnswer = 0;
unsigned char OnMouseDown(void*, int32_t x, int32_t y) {
  gHandled.push_back("MouseDown " + std::to_string(x) + "," + std::to_string(y));
  return gMouseDownAnswer;
}
void OnMouseDrag(void*, int32_t x, int32_t y) {
  gHandled.push_back("MouseDrag " + std::to_string(x) + "," + std::to_string(y));
}
void OnMouseUp(void*, int32_t x, int32_t y) {
  gHandled.push_back("MouseUp " + std::to_string(x) + "," + std::to_string(y));
}

// The image well, the placard and the popup arrow hand their mouse events
// to the application relative to their top left corner; the well takes no
// click while disabled.
TEST_F(ControlKitHost, MouseEventsReachTheApplicationRelativeToTheControl) {
  main(&Resolve);
  struct Case {
    const char* control;
    bool enabled, implemented;
    unsigned char answer;
    bool result;
    std::vector<std::string> handled;
  };
  const std::vector<std::string> all = {"MouseDown 5,7", "MouseDrag 6,8", "MouseUp 7,9"};
  const Case cases[] = {
      {"ImageWell", true, true, 1, true, all},
      {"ImageWell", true, true, 0, false, all},
      {"ImageWell", false, true, 1, false, {"MouseDrag 6,8", "MouseUp 7,9"}},
      {"ImageWell", true, false, 1, false, {}},
      {"Placard", true, true, 1, true, all},
      {"Placard", false, true, 1, true, all},
      {"PopupArrow", false, true, 1, true, all},
      {"PopupArrow", true, false, 1, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.control) + (c.enabled ? " enabled" : " disabled") +
                 (c.implemented ? "" : ", no handlers"));
    runtime.enabled = c.enabled;
    runtime.handlers.clear();
    if (c.implemented) {
      runtime.handlers["MouseDown(X As Integer, Y As Integer) As Boolean"] = (void*)&OnMouseDown;
      runtime.handlers["MouseDrag(X As Integer, Y As Integer)"] = (void*)&OnMouseDrag;
      runtime.handlers["MouseUp(X As Integer, Y As Integer)"] = (void*)&OnMouseUp;
    }
    gHandled.clear();
    gMouseDownAnswer = c.answer;
    const QUILcontrolBehaviour* b = Registered(c.control)->behaviour;
    alignas(8) unsigned char instance[kDataOffset + 64] = {};
    // Window coordinates; the control's bounds start at 20,30.
    EXPECT_EQ(b->mouseDown(instance, 25, 37, 0) != 0, c.result);
    b->mouseDrag(instance, 26, 38);
    b->mouseUp(instance, 27, 39);
    EXPECT_EQ(gHandled, c.handled);
  }
}

// The bevel button's menu rows and action receivers: rows added, inserted,
// renamed and removed by index (out of range changing nothing), every
// reference the button took given back when it goes; receivers told in
// turn before Action, and the one added last removable.
TEST_F(ControlKitHost, BevelButtonKeepsItsRowsAndReceivers) {
  main(&Resolve);
  const QUILcontrol* bevel = Registered("BevelButton");
  auto method = [&](const char* declaration) {
    for (int32_t i = 0; i < bevel->methodCount; i++)
      if (strcmp(bevel->methods[i].declaration, declaration) == 0) return bevel->methods[i];
    ADD_FAILURE() << declaration;
    return QUILmethodDefinition{};
  };
  auto addRow = (void (*)(void*, QUILstringStruct*))method("AddRow(text As String)").function;
  auto addSeparator = (void (*)(void*))method("AddSeparator").function;
  auto insertRow =
      (void (*)(void*, int32_t, QUILstringStruct*))method("InsertRow(row As Integer, text As String)")
          .function;
  auto removeRow = (void (*)(void*, int32_t))method("RemoveRow(row As Integer)").function;
  QUILmethodDefinition list = method("List(row As Integer) As String");
  auto getList = (QUILstringStruct * (*)(void*, int32_t)) list.function;
  auto setList = (void (*)(void*, int32_t, QUILstringStruct*))list.setter;
  auto addReceiver = (void (*)(void*, QUILobjectStruct*))method(
                         "addActionNotificationReceiver(receiver As actionNotificationReceiver)")
                         .function;
  auto removeReceiver = (void (*)(void*, QUILobjectStruct*))method(
                            "removeActionNotificationReceiver(receiver As "
                            "actionNotificationReceiver)")
                            .function;

  alignas(8) unsigned char instance[kDataOffset + 148] = {};
  const QUILcontrolBehaviour* b = bevel->behaviour;
  b->constructor(instance);
  std::vector<FakeCounted> texts(5);
  const char* names[] = {"One", "Two", "Three", "Zero", "Renamed"};
  for (int i = 0; i < 5; i++) texts[i].text = names[i];
  auto text = [&](int i) { return reinterpret_cast<QUILstringStruct*>(&texts[i]); };
  addRow(instance, text(0));
  addSeparator(instance);
  addRow(instance, text(1));
  insertRow(instance, 0, text(3));    // before One
  insertRow(instance, 99, text(2));   // past the end: appended
  removeRow(instance, 2);             // the separator
  removeRow(instance, 7);             // none
  removeRow(instance, -1);            // none
  setList(instance, 1, text(4));      // One becomes Renamed
  setList(instance, 9, text(4));      // none
  std::vector<std::string> rows;
  for (int32_t i = 0; i < 5; i++) {
    QUILstringStruct* row = getList(instance, i);
    rows.push_back(Counted(row)->text);
    UnlockCounted(row);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"Zero", "Renamed", "Two", "Three", ""}));
  EXPECT_EQ(texts[0].references, 1) << "a replaced row text is given back";
  EXPECT_EQ(texts[4].references, 2);

  FakeCounted first{"first"}, second{"second"};
  addReceiver(instance, reinterpret_cast<QUILobjectStruct*>(&first));
  addReceiver(instance, reinterpret_cast<QUILobjectStruct*>(&second));
  gActions = 0;
  runtime.handlers["Action"] = (void*)&OnAction;
  gPerformed.clear();
  b->action(instance, 0);
  EXPECT_EQ(gPerformed, (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ(gActions, 1);
  removeReceiver(instance, reinterpret_cast<QUILobjectStruct*>(&second));
  EXPECT_EQ(second.references, 1);
  gPerformed.clear();
  b->action(instance, 0);
  EXPECT_EQ(gPerformed, (std::vector<std::string>{"first"}));
  EXPECT_EQ(gActions, 2);

  b->destructor(instance);
  for (int i = 0; i < 5; i++) EXPECT_EQ(texts[i].references, 1) << names[i];
  EXPECT_EQ(first.references, 1);
}

}  // namespace

// The data-binding layer: its classes in registration order, the receiver
// lists (order, holds, and walks that survive what a receiver does to its
// own list), and the four binders over sources and destinations that
// implement some of the interfaces and not others.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "BindingProbes.h"
#include "objects/classes/ClassSpec.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/DefinitionQueries.h"
#include "objects/classes/IntrinsicClassRegistry.h"
#include "runtime/binding/Binders.h"
#include "runtime/binding/BindingInterfaces.h"
#include "runtime/binding/ReceiverList.h"
#include "support/strings/String.h"

namespace {

using Log = std::vector<std::string>;

class BindingTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProbes(); }
  void TearDown() override {
    ReceiverListClear(&list);
    for (RuntimeObject* o : made) RuntimeUnlockObject(o);
    ResetProbes();
  }
  RuntimeObject* Make(Probe kind, const char* name) {
    made.push_back(NewProbe(kind, name));
    return made.back();
  }
  RuntimeObject* Binder(ObjectDefinition* definition) {
    made.push_back(DefinitionNewInstance(definition));
    return made.back();
  }
  ReceiverNode* list = nullptr;
  std::vector<RuntimeObject*> made;
};

TEST(BindingClasses, RegisterInTheirOrderAsInterfacesAndBinders) {
  const struct {
    const char* name;
    bool isInterface;
    std::vector<std::string> operations;  // name and row flags
  } expected[] = {
      {"StringProvider", true, {"getString 4"}},
      {"BooleanProvider", true, {"getBoolean 4", "setBoolean 4"}},
      {"StringInterface", true, {"setString 4"}},
      {"ListInterface", true, {"BindList 4"}},
      {"DataAvailableProvider", true, {"dataAvailable 0"}},
      {"dataNotifier", true, {"addDataNotificationReceiver 4", "removeDataNotificationReceiver 4"}},
      {"dataNotificationReceiver", true, {"dataChanged 4"}},
      {"listSelectionNotifier",
       true,
       {"addListSelectionNotificationReceiver 4", "removeListSelectionNotificationReceiver 4"}},
      {"listSelectionNotificationReceiver", true, {"selectionChanging 4", "selectionChanged 4"}},
      {"listDataProvider", true, {"GetCount 4", "GetRow 4"}},
      {"listDataNotifier",
       true,
       {"addListDataNotificationReceiver 4", "removeListDataNotificationReceiver 4"}},
      {"listDataNotificationReceiver",
       true,
       {"listDataInsertedRow 4", "listDataRemovedRow 4", "listDataReload 0"}},
      {"tupleInterface", true, {"FieldCount 4", "getIndString 4"}},
      {"actionSource",
       true,
       {"addActionNotificationReceiver 4", "removeActionNotificationReceiver 4"}},
      {"actionNotificationReceiver", true, {"PerformAction 4"}},
      {"bindingInterface", true, {"bind 0"}},
      {"enablingBinder", false, {"bind 0", "DataChanged 0"}},
      {"actionBinder", false, {"bind 4"}},
      {"stringBinder", false, {"bind 0", "DataChanged 0"}},
      {"listBinder", false, {"bind 4"}},
      {"bindingPartInterface", true, {"getBoundPart 4"}},
  };
  ASSERT_EQ(sizeof expected / sizeof expected[0], (size_t)kBindingClasses.count);
  BindingRegisterClasses();
  size_t n = 0;
  for (const ClassSpec* spec : kBindingClasses) {
    const auto& want = expected[n++];
    ObjectDefinition* d = FindIntrinsicClass(string(want.name));
    ASSERT_NE(nullptr, d) << want.name;
    EXPECT_EQ(spec->definition(), d) << want.name;
    EXPECT_EQ(0, d->className.CompareWithCase(want.name)) << want.name;
    EXPECT_EQ(want.isInterface, d->isInterface != 0) << want.name;
    std::vector<std::string> operations;
    for (ObjectMethod* m = d->methods; m; m = m->Next())
      operations.push_back(std::string(m->name.CString()) + " " + std::to_string(m->row.flags));
    EXPECT_EQ(want.operations, operations) << want.name;
  }
  EXPECT_EQ(32, EnablingBinderClassDefinition()->objectSize);
  EXPECT_EQ(24, ActionSourceInterfaceDefinition()->objectSize);
}

TEST_F(BindingTest, ReceiversAreHeldAndNotifiedNewestFirst) {
  RuntimeObject* a = Make(Probe::kActionReceiver, "a");
  RuntimeObject* b = Make(Probe::kActionReceiver, "b");
  RuntimeObject* c = Make(Probe::kActionReceiver, "c");
  RuntimeObject* plain = Make(Probe::kControl, "plain");  // no PerformAction: passed over
  for (RuntimeObject* r : {a, b, plain, c, a}) ReceiverListAdd(&list, r);
  ReceiverListAdd(&list, nullptr);
  EXPECT_EQ(5, ReceiverListCount(&list));
  EXPECT_EQ(3, a->refCount);
  ReceiverListPerformAction(&list);
  EXPECT_EQ(ProbeLog(), (Log{"a PerformAction", "c PerformAction", "b PerformAction",
                             "a PerformAction"}));
  // The newest of a's two entries goes; the middle receiver's removal
  // keeps the others' order; an absent receiver and a second removal
  // change nothing.
  ReceiverListRemove(&list, a);
  ReceiverListRemove(&list, b);
  ReceiverListRemove(&list, b);
  ReceiverListRemove(&list, Make(Probe::kActionReceiver, "stranger"));
  EXPECT_EQ(2, a->refCount);
  EXPECT_EQ(1, b->refCount);
  ProbeLog().clear();
  ReceiverListPerformAction(&list);
  ReceiverListDataChanged(&list);  // none of them is a data receiver
  EXPECT_EQ(ProbeLog(), (Log{"c PerformAction", "a PerformAction"}));
  ReceiverListClear(&list);
  EXPECT_EQ(nullptr, list);
  for (RuntimeObject* r : {a, c, plain}) EXPECT_EQ(1, r->refCount);
}

// A receiver's handler changes the list it is being notified from. Five
// receivers e (newest) ... a; each case says what the handler does when
// the receiver named `at` is notified, and who is notified in that walk
// and the next.
TEST_F(BindingTest, AWalkSurvivesReceiversThatChangeTheList) {
  enum Change { kRemoveSelf, kRemoveNext, kRemoveEarlier, kAddNew, kClearAll, kWalkAgain };
  const struct {
    Change change;
    const char* at;
    Log walk, next;
  } cases[] = {
      {kRemoveSelf, "c", {"e", "d", "c", "b", "a"}, {"e", "d", "b", "a"}},
      {kRemoveNext, "c", {"e", "d", "c", "a"}, {"e", "d", "c", "a"}},
      {kRemoveEarlier, "c", {"e", "d", "c", "b", "a"}, {"d", "c", "b", "a"}},
      {kAddNew, "c", {"e", "d", "c", "b", "a"}, {"new", "e", "d", "c", "b", "a"}},
      {kClearAll, "c", {"e", "d", "c"}, {}},
      // A nested walk from c's handler notifies everyone (c's own handler
      // does nothing the second time), then the outer walk goes on.
      {kWalkAgain, "c", {"e", "d", "c", "e", "d", "c", "b", "a", "b", "a"}, {"e", "d", "c", "b", "a"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.change);
    ResetProbes();
    std::vector<RuntimeObject*> receivers;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
      receivers.push_back(NewProbe(Probe::kActionReceiver, name));
      ReceiverListAdd(&list, receivers.back());
    }
    RuntimeObject* added = NewProbe(Probe::kActionReceiver, "new");
    bool done = false;
    ProbeOnNotify() = [&](RuntimeObject* r) {
      if (done || std::string(ProbeOf(r)->name) != test.at) return;
      done = true;
      switch (test.change) {
        case kRemoveSelf: ReceiverListRemove(&list, r); break;
        case kRemoveNext: ReceiverListRemove(&list, receivers[1]); break;
        case kRemoveEarlier: ReceiverListRemove(&list, receivers[4]); break;
        case kAddNew: ReceiverListAdd(&list, added); break;
        case kClearAll: ReceiverListClear(&list); break;
        case kWalkAgain: ReceiverListPerformAction(&list); break;
      }
    };
    auto names = [] {
      Log names;
      for (const std::string& line : ProbeLog()) names.push_back(line.substr(0, line.find(' ')));
      ProbeLog().clear();
      return names;
    };
    ReceiverListPerformAction(&list);
    EXPECT_EQ(test.walk, names());
    ReceiverListPerformAction(&list);
    EXPECT_EQ(test.next, names());
    ReceiverListClear(&list);
    // Every hold the list took is given back.
    for (RuntimeObject* r : receivers) EXPECT_EQ(1, r->refCount) << ProbeOf(r)->name;
    EXPECT_EQ(1, added->refCount);
    for (RuntimeObject* r : receivers) RuntimeUnlockObject(r);
    RuntimeUnlockObject(added);
  }
}

// The list's owner goes while one of its receivers is being notified: its
// finalizer clears the list, and the walk stops without touching it again.
TEST_F(BindingTest, AWalkSurvivesItsOwnerGoing) {
  RuntimeObject* owner = NewProbe(Probe::kActionSource, "owner");
  RuntimeObject* first = Make(Probe::kActionReceiver, "first");
  RuntimeObject* second = Make(Probe::kActionReceiver, "second");
  ReceiverListAdd(&ProbeOf(owner)->receivers, first);
  ReceiverListAdd(&ProbeOf(owner)->receivers, second);
  ProbeOnNotify() = [&](RuntimeObject*) {
    if (owner) RuntimeUnlockObject(owner);
    owner = nullptr;
  };
  ReceiverNode** head = &ProbeOf(owner)->receivers;
  ReceiverListPerformAction(head);
  EXPECT_EQ(ProbeLog(), (Log{"second PerformAction"}));
  EXPECT_EQ(1, first->refCount);
  EXPECT_EQ(1, second->refCount);
}

void SetText(RuntimeObject* probe, const char* text) {
  string::Adopt(ProbeOf(probe)->text);
  ProbeOf(probe)->text = string(text).ExtractStringStorage();
}

TEST_F(BindingTest, AStringBinderPutsTheSourcesTextAndAvailabilityIntoTheDestination) {
  RuntimeObject* dest = Make(Probe::kTextDest, "dest");
  // A source that provides no text: empty text, and the destination enabled.
  RuntimeObject* plain = Make(Probe::kPlainNotifier, "plain");
  RuntimeObject* binder = Binder(StringBinderClassDefinition());
  stringBinderBind(binder, plain, dest);
  EXPECT_EQ(ProbeLog(),
            (Log{"plain add stringBinder", "dest setString \"\"", "dest enabled"}));
  // A source whose data is not available: its text, and disabled.
  ProbeLog().clear();
  RuntimeObject* source = Make(Probe::kStringSource, "source");
  SetText(source, "hello");
  ProbeOf(source)->available = 0;
  stringBinderBind(binder, source, dest);
  EXPECT_EQ(ProbeLog(), (Log{"plain remove stringBinder", "source add stringBinder",
                             "dest setString \"hello\"", "dest disabled"}));
  // The source's data changes: the binder, one of its data receivers,
  // reloads.
  ProbeLog().clear();
  SetText(source, "bye");
  ProbeOf(source)->available = 1;
  ReceiverListDataChanged(&ProbeOf(source)->receivers);
  EXPECT_EQ(ProbeLog(), (Log{"dest setString \"bye\"", "dest enabled"}));
  EXPECT_EQ(0, ReceiverListCount(&ProbeOf(plain)->receivers));
  EXPECT_EQ(1, ReceiverListCount(&ProbeOf(source)->receivers));
}

TEST_F(BindingTest, AnEnablingBinderReboundLeavesTheOldSourceBeforeJoiningTheNew) {
  RuntimeObject* a = Make(Probe::kBooleanSource, "A");
  RuntimeObject* b = Make(Probe::kBooleanSource, "B");
  RuntimeObject* dest = Make(Probe::kControl, "dest");
  ProbeOf(a)->boolean = 1;
  RuntimeObject* binder = Binder(EnablingBinderClassDefinition());
  enablingBinderBind(binder, a, dest);
  EXPECT_EQ(ProbeLog(), (Log{"A add enablingBinder", "dest enabled"}));
  EXPECT_EQ(2, binder->refCount);  // A's list holds it
  ProbeLog().clear();
  enablingBinderBind(binder, b, dest);
  EXPECT_EQ(ProbeLog(), (Log{"A remove enablingBinder", "B add enablingBinder", "dest disabled"}));
  // B's data changes: the binder reloads.
  ProbeLog().clear();
  ProbeOf(b)->boolean = 1;
  ReceiverListDataChanged(&ProbeOf(b)->receivers);
  EXPECT_EQ(ProbeLog(), (Log{"dest enabled"}));
  // Bound to nil: it only leaves B; no Boolean, so the destination is
  // disabled.
  ProbeLog().clear();
  enablingBinderBind(binder, nullptr, dest);
  EXPECT_EQ(ProbeLog(), (Log{"B remove enablingBinder", "dest disabled"}));
  EXPECT_EQ(1, binder->refCount);
  EXPECT_EQ(0, ReceiverListCount(&ProbeOf(a)->receivers));
  EXPECT_EQ(0, ReceiverListCount(&ProbeOf(b)->receivers));
}

// A binder holds neither side: a side freed while bound is gone from the
// binding at once, and neither a rebind nor a reload reaches it again; a
// binder freed before its sides leaves nothing of itself with them.
TEST_F(BindingTest, AFreedSourceOrDestinationIsGoneFromTheBinding) {
  const struct {
    ObjectDefinition* (*definition)();
    Probe source, dest;
    void (*bind)(RuntimeObject*, RuntimeObject*, RuntimeObject*);
    void (*reload)(RuntimeObject*);
    const char* name;
  } binders[] = {
      {EnablingBinderClassDefinition, Probe::kBooleanSource, Probe::kControl, enablingBinderBind,
       enablingBinderReload, "enablingBinder"},
      {StringBinderClassDefinition, Probe::kStringSource, Probe::kTextDest, stringBinderBind,
       stringBinderReload, "stringBinder"},
  };
  auto mentions = [](const char* name) {
    for (const std::string& line : ProbeLog())
      if (line.compare(0, strlen(name) + 1, std::string(name) + " ") == 0) return true;
    return false;
  };
  for (const auto& b : binders) {
    SCOPED_TRACE(b.name);
    RuntimeObject* binder = DefinitionNewInstance(b.definition());
    RuntimeObject* oldSource = NewProbe(b.source, "oldSource");
    RuntimeObject* oldDest = NewProbe(b.dest, "oldDest");
    b.bind(binder, oldSource, oldDest);
    RuntimeUnlockObject(oldSource);  // freed: its receiver list lets the binder go
    EXPECT_EQ(nullptr, reinterpret_cast<BinderObject*>(binder)->source);
    EXPECT_EQ(1, binder->refCount);

    ProbeLog().clear();
    RuntimeObject* source = Make(b.source, "source");
    b.bind(binder, source, oldDest);
    EXPECT_FALSE(mentions("oldSource"));
    EXPECT_EQ(ProbeLog().front(), std::string("source add ") + b.name);

    RuntimeUnlockObject(oldDest);
    EXPECT_EQ(nullptr, reinterpret_cast<BinderObject*>(binder)->dest);
    ProbeLog().clear();
    b.reload(binder);
    ReceiverListDataChanged(&ProbeOf(source)->receivers);
    b.bind(binder, source, nullptr);
    EXPECT_FALSE(mentions("oldDest"));

    // The binder goes first (unbound, so nothing holds it); its sides end
    // later without reaching it.
    RuntimeObject* dest = Make(b.dest, "dest");
    b.bind(binder, nullptr, dest);
    RuntimeUnlockObject(binder);
  }
}

// Whatever source and destination are, a binder passes over what they do
// not implement: a destination that is no control keeps its fields, and
// nil is no object at all.
TEST_F(BindingTest, BindersPassOverWhatTheObjectsDoNotImplement) {
  RuntimeObject* on = Make(Probe::kBooleanSource, "on");
  ProbeOf(on)->boolean = 1;
  RuntimeObject* text = Make(Probe::kStringSource, "text");
  SetText(text, "x");
  RuntimeObject* notControl = Make(Probe::kActionReceiver, "receiver");
  RuntimeObject* control = Make(Probe::kControl, "control");
  const struct {
    ObjectDefinition* (*binder)();
    void (*bind)(RuntimeObject*, RuntimeObject*, RuntimeObject*);
    RuntimeObject* source;
    RuntimeObject* dest;
    Log log;
  } cases[] = {
      {EnablingBinderClassDefinition, enablingBinderBind, on, notControl, {"on add enablingBinder"}},
      {EnablingBinderClassDefinition, enablingBinderBind, on, nullptr, {"on add enablingBinder"}},
      {EnablingBinderClassDefinition, enablingBinderBind, control, control, {"control disabled"}},
      {StringBinderClassDefinition, stringBinderBind, text, notControl, {"text add stringBinder"}},
      {StringBinderClassDefinition, stringBinderBind, text, control,
       {"text add stringBinder", "control enabled"}},
      {StringBinderClassDefinition, stringBinderBind, nullptr, nullptr, {}},
      {ActionBinderClassDefinition, actionBinderBind, text, notControl, {}},
      {ActionBinderClassDefinition, actionBinderBind, nullptr, notControl, {}},
      {ListBinderClassDefinition, listBinderBind, text, control, {}},
      {ListBinderClassDefinition, listBinderBind, text, nullptr, {}},
  };
  int n = 0;
  for (const auto& test : cases) {
    SCOPED_TRACE(n++);
    ProbeLog().clear();
    test.bind(Binder(test.binder()), test.source, test.dest);
    EXPECT_EQ(test.log, ProbeLog());
    EXPECT_EQ(-1, ProbeOf(notControl)->enabled);
  }
  // The binders stay on the sources' lists until their sources go.
  ReceiverListClear(&ProbeOf(on)->receivers);
  ReceiverListClear(&ProbeOf(text)->receivers);
}

TEST_F(BindingTest, ActionAndListBindersConnectTheObjectsDirectly) {
  RuntimeObject* button = Make(Probe::kActionSource, "button");
  RuntimeObject* receiver = Make(Probe::kActionReceiver, "receiver");
  RuntimeObject* binder = Binder(ActionBinderClassDefinition());
  actionBinderBind(binder, button, receiver);
  ReceiverListPerformAction(&ProbeOf(button)->receivers);
  EXPECT_EQ(ProbeLog(), (Log{"button add receiver", "receiver PerformAction"}));
  EXPECT_EQ(nullptr, reinterpret_cast<BinderObject*>(binder)->source);

  ProbeLog().clear();
  RuntimeObject* list = Make(Probe::kListDest, "list");
  RuntimeObject* rows = Make(Probe::kControl, "rows");
  listBinderBind(Binder(ListBinderClassDefinition()), rows, list);
  EXPECT_EQ(ProbeLog(), (Log{"list BindList rows"}));
}

}  // namespace

/*
 * Checks how an event finds its handler, first in run-time objects and then in definitions. An
 * object starts out sharing its class's event table and gets a table of its own once a handler is
 * installed on it. Definitions are searched up the super chain, where events are matched by name
 * and a nearer event hides a farther one of the same name.
 */
#include <gtest/gtest.h>

#include "ObjectTestSupport.h"
#include "objects/classes/EventHandlers.h"

namespace {

extern "C" void handlerOne(RuntimeObject*) {}
extern "C" void handlerTwo(RuntimeObject*) {}

class InstanceHandlers : public ::testing::Test {
 protected:
  // The class table is filled before the objects are made. Action is left without a handler and
  // Open has one, so the tests can install into both an empty and an occupied entry.
  void SetUp() override {
    c = MakeClass("Clicker", nullptr, 24, 2);
    c->eventTable[0].name = string("Action").ExtractStringStorage();
    c->eventTable[1].name = string("Open").ExtractStringStorage();
    c->eventTable[1].handler = (void*)handlerOne;
    o = RuntimeNewObject(c);
    sibling = RuntimeNewObject(c);
  }
  void TearDown() override {
    RuntimeUnlockObject(o);
    RuntimeUnlockObject(sibling);
  }
  RuntimeClass* c;
  RuntimeObject* o;
  RuntimeObject* sibling;
};

// The object's table starts as a copy, so Open keeps its handler while only Action changes.
// Writing to the shared table instead would alter the class and the sibling too.
TEST_F(InstanceHandlers, InstallingGivesTheObjectItsOwnTable) {
  FailureCapture failures;
  string action("action");
  RuntimeInstallInstanceEventHandler(o, action.Storage(), (void*)handlerTwo);
  EXPECT_NE(o->eventHandlers, c->eventTable);
  EXPECT_EQ(o->eventHandlers[0].handler, (void*)handlerTwo);
  EXPECT_EQ(o->eventHandlers[1].handler, (void*)handlerOne);
  EXPECT_EQ(c->eventTable[0].handler, nullptr);
  EXPECT_EQ(sibling->eventHandlers, c->eventTable);
  EXPECT_TRUE(failures.conditions().empty());
}

TEST_F(InstanceHandlers, ReplacingAHandlerIsReportedButDone) {
  FailureCapture failures;
  string open("Open");
  RuntimeInstallInstanceEventHandler(o, open.Storage(), (void*)handlerTwo);
  EXPECT_EQ(o->eventHandlers[1].handler, (void*)handlerTwo);
  EXPECT_TRUE(failures.Saw("NULL == target->eventTable[ctr].vector"));
}

TEST_F(InstanceHandlers, UnknownNamesAndNilTargets) {
  FailureCapture failures;
  string unknown("Unknown");
  // Copies of the entries, so that a wrong write to the table cannot also change the expected
  // values.
  EventEntry before[2] = {c->eventTable[0], c->eventTable[1]};
  RuntimeInstallInstanceEventHandler(o, unknown.Storage(), (void*)handlerTwo);
  EXPECT_EQ(o->eventHandlers[0].handler, before[0].handler);
  EXPECT_EQ(o->eventHandlers[1].handler, before[1].handler);
  RuntimeInstallInstanceEventHandler(nullptr, unknown.Storage(), (void*)handlerTwo);
  EXPECT_TRUE(failures.Saw("target"));
}

TEST(ObjectEventHandler, NilWithoutObjectEventsOrAKnownNumber) {
  // Made without events, so even number 0 has no entry and the lookup must check the count before
  // it reads the table.
  RuntimeClass* quiet = MakeClass("Quiet", nullptr, 24);
  RuntimeObject* o = RuntimeNewObject(quiet);
  ObjectHook hook;
  hook.eventNumber = 0;
  EXPECT_EQ(ObjectEventHandler(o, &hook), nullptr);
  EXPECT_EQ(ObjectEventHandler(nullptr, &hook), nullptr);
  RuntimeUnlockObject(o);
}

TEST(FindHookInstance, ASubclassEventOfTheSameNameHidesTheSupersHandlers) {
  ObjectDefinition root, middle, leaf;
  middle.super = &root;
  leaf.super = &middle;
  root.className = string("HookRoot");
  EventRow rootEvents[] = {{0, "Paint", "", "", nullptr, 0}};
  ObjectDefinitionAddHooks(&root, rootEvents, 1);
  HookInstanceRow paint[] = {{"Paint", (void*)handlerOne, "handlerOne", {}}};
  ObjectDefinitionAddHookInstances(&middle, paint, 1);
  // Starts as true so that the test sees it being cleared: the handler belongs to middle, not to
  // leaf, where the search begins.
  bool own = true;
  ObjectHookInstance* found = FindHookInstance(&leaf, rootEvents[0].hook, &own);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->handler, (void*)handlerOne);
  EXPECT_FALSE(own);
  EXPECT_EQ(FindHookInstance(&root, rootEvents[0].hook), nullptr);

  EventRow hiding[] = {{0, "Paint", "", "", nullptr, 0}};
  ObjectDefinition between;
  between.super = &root;
  // The super changes after middle's handler was added, which shows that the handler is matched to
  // an event at each search rather than bound once.
  middle.super = &between;
  ObjectDefinitionAddHooks(&between, hiding, 1);
  // middle's handler is now for between's Paint, not root's.
  EXPECT_EQ(FindHookInstance(&leaf, rootEvents[0].hook), nullptr);
  EXPECT_EQ(FindHookInstance(&leaf, hiding[0].hook)->handler, (void*)handlerOne);
}

}  // namespace

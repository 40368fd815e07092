/*
 * Asks whether an object belongs to a class or implements an interface, and finds a definition's
 * routine by method name. The definitions are built from rows and their interfaces resolved before
 * an object is created, since the answers depend on both. Null objects and null definitions are
 * valid questions with a negative answer.
 */
#include "objects/classes/DefinitionQueries.h"

#include <gtest/gtest.h>

#include "ObjectTestSupport.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/IntrinsicClassRegistry.h"

namespace {

extern "C" void queryPing(RuntimeObject*) {}
extern "C" void queryPong(RuntimeObject*) {}

const MemberRow gPingRows[] = {
    {"Ping", nullptr, nullptr, 0, nullptr, nullptr, {}, nullptr, nullptr, {}, 0, 0, 0}};
// Ping and PING are the same name without case but lead to different routines, so a lookup shows
// which row wins; Pong stands first so that the match is not simply the first row.
const MemberRow gPlayerRows[] = {
    {"Pong", nullptr, nullptr, 0, (void*)queryPong, "queryPong", {}, nullptr, nullptr, {}, 0, 0, 0},
    {"Ping", nullptr, nullptr, 0, (void*)queryPing, "queryPing", {}, nullptr, nullptr, {}, 0, 0, 0},
    {"PING", nullptr, nullptr, 0, (void*)queryPong, "queryPong", {}, nullptr, nullptr, {}, 0, 0, 0}};

TEST(DefinitionQueries, InterfacesAndMethodsByName) {
  FailureCapture failures;
  ObjectDefinition* pinger = new ObjectDefinition();
  pinger->className = string("QueryPinger");
  pinger->isInterface = 1;
  ObjectDefinitionAddMethods(pinger, gPingRows, 1);
  ObjectDefinition* other = new ObjectDefinition();
  other->className = string("QueryOther");
  other->isInterface = 1;
  ObjectDefinitionAddMethods(other, gPingRows, 1);
  static ObjectDefinition player, plain;
  player.className = string("QueryPlayer");
  ObjectDefinitionAddMethods(&player, gPlayerRows, 3);
  DefinitionAddInterface(&player, pinger);
  plain.className = string("QueryPlain");
  EXPECT_TRUE(ResolveAllInterfaces());

  RuntimeObject* o = DefinitionNewInstance(&player);
  EXPECT_TRUE(ObjectImplementsInterface(o, pinger));
  EXPECT_TRUE(ObjectImplementsInterface(o, &player));
  // The player has a Ping method, just as this interface demands, but never lists the interface.
  // Having matching methods is not enough.
  EXPECT_FALSE(ObjectImplementsInterface(o, other));
  EXPECT_FALSE(ObjectImplementsInterface(o, &plain));
  EXPECT_FALSE(ObjectImplementsInterface(nullptr, pinger));
  RuntimeUnlockObject(o);

  // The first of that name, compared without case.
  EXPECT_EQ(FindMethodByName(&player, string("ping")), (void*)queryPing);
  EXPECT_EQ(FindMethodByName(&player, string("Pong")), (void*)queryPong);
  EXPECT_EQ(FindMethodByName(&player, string("Missing")), nullptr);
  EXPECT_EQ(FindMethodByName(nullptr, string("Ping")), nullptr);
  EXPECT_TRUE(failures.conditions().empty()) << failures.conditions()[0];
}

}  // namespace

#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "ObjectTestSupport.h"
#include "objects/core/WeakReferences.h"
#include "support/memory/Memory.h"

namespace {

// Objects of these classes carry a one-letter tag at offset 24 and, at 28,
// an object that their destructor releases.
struct Tagged {
  RuntimeObject header;
  char tag;
  RuntimeObject* releaseOnDestroy;
};

void Log(const char* what, RuntimeObject* o) {
  CallLog().push_back(std::string(what) + ((Tagged*)o)->tag);
}
void InitA(RuntimeObject* o) {
  // Fields after the header are still zero when the first initializer runs.
  CallLog().push_back(((Tagged*)o)->tag == 0 ? "initA(zeroed)" : "initA(dirty)");
}
void InitB(RuntimeObject*) { CallLog().push_back("initB"); }
void DestroyA(RuntimeObject* o) {
  Log("dtorA:", o);
  RuntimeUnlockObject(((Tagged*)o)->releaseOnDestroy);
}
void DestroyB(RuntimeObject* o) { Log("dtorB:", o); }
void FinalA(RuntimeObject* o) { Log("finA:", o); }
void FinalB(RuntimeObject* o) { Log("finB:", o); }

class ObjectLifetime : public ::testing::Test {
 protected:
  void SetUp() override {
    CallLog().clear();
    a = MakeClass("LifeA", nullptr, sizeof(Tagged));
    a->initializer = InitA;
    a->destructor = DestroyA;
    a->finalizer = FinalA;
    b = MakeClass("LifeB", a, sizeof(Tagged));
    b->initializer = InitB;
    b->destructor = DestroyB;
    b->finalizer = FinalB;
  }
  RuntimeObject* New(RuntimeClass* c, char tag) {
    RuntimeObject* o = RuntimeNewObject(c);
    ((Tagged*)o)->tag = tag;
    return o;
  }
  RuntimeClass* a;
  RuntimeClass* b;
};

TEST_F(ObjectLifetime, NewObjectIsZeroedCountedAndHeadOfLiveList) {
  uint32_t before = RuntimeLiveObjectCount();
  RuntimeObject* o = RuntimeNewObject(b);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(RuntimeLiveObjectCount(), before + 1);
  EXPECT_EQ(RuntimeFirstLiveObject(), o);
  EXPECT_EQ(o->refCount, 1);
  EXPECT_EQ(o->runtimeClass, b);
  EXPECT_EQ(o->methodTable, b->methodTable);
  EXPECT_EQ(o->eventHandlers, b->eventTable);
  EXPECT_EQ(RuntimeObjectGetClass(o), b);
  EXPECT_EQ(RuntimeObjectGetClass(nullptr), nullptr);
  RuntimeUnlockObject(o);
  EXPECT_EQ(RuntimeLiveObjectCount(), before);
  EXPECT_NE(RuntimeFirstLiveObject(), o);
}

// Every size of instance data, word counts and odd tails, small and past
// the sizes zeroed word by word: a new object's fields are zero even where
// the block it gets held another object's scribbled fields just before.
TEST_F(ObjectLifetime, EverySizeOfInstanceDataStartsZeroed) {
  const int32_t header = (int32_t)sizeof(RuntimeObject);
  for (int32_t extra = 1; extra <= 80; ++extra) {
    RuntimeClass* c = RuntimeNewClass(nullptr, 0, 0, 0, 0, 0);
    c->instanceSize = header + extra;
    for (int round = 0; round < 2; ++round) {
      RuntimeObject* o = RuntimeNewObject(c);
      ASSERT_NE(o, nullptr);
      unsigned char* body = (unsigned char*)(o + 1);
      int32_t dirty = 0;
      for (int32_t i = 0; i < extra; ++i) dirty += body[i] != 0;
      EXPECT_EQ(dirty, 0) << extra << " bytes, round " << round;
      memset(body, 0xAB, (size_t)extra);
      RuntimeUnlockObject(o);
    }
  }
}

TEST_F(ObjectLifetime, InitializersRunRootFirstDestructorsAndFinalizersMostDerivedFirst) {
  RuntimeObject* o = New(b, 'x');
  RuntimeUnlockObject(o);
  std::vector<std::string> expected = {"initA(zeroed)", "initB",  "dtorB:x",
                                       "dtorA:x",       "finB:x", "finA:x"};
  EXPECT_EQ(CallLog(), expected);
}

// Objects made of classes with and without initializers in turn, one whose
// only initializer is its base's, and a class that gets an initializer
// after its first objects: each object runs exactly its own chain's.
TEST_F(ObjectLifetime, EachObjectRunsTheInitializersOfItsOwnClassChain) {
  RuntimeClass* plain = MakeClass("LifePlain", nullptr, sizeof(Tagged));
  RuntimeClass* plainBelowPlain = MakeClass("LifePlainBelowPlain", plain, sizeof(Tagged));
  RuntimeClass* inheritsInit = MakeClass("LifeInheritsInit", a, sizeof(Tagged));
  std::vector<RuntimeObject*> made;
  auto make = [&](RuntimeClass* c, const char* label) {
    CallLog().push_back(label);
    made.push_back(RuntimeNewObject(c));
  };
  make(plain, "plain");
  make(plain, "plain");
  make(b, "b");
  make(plainBelowPlain, "plainBelowPlain");
  make(inheritsInit, "inheritsInit");
  make(inheritsInit, "inheritsInit");
  make(plain, "plain");
  plain->initializer = InitB;
  make(plain, "plain");
  make(plainBelowPlain, "plainBelowPlain");
  std::vector<std::string> expected = {
      "plain",        "plain",         "b",     "initA(zeroed)", "initB", "plainBelowPlain",
      "inheritsInit", "initA(zeroed)", "inheritsInit", "initA(zeroed)", "plain", "plain",
      "initB",        "plainBelowPlain", "initB"};
  EXPECT_EQ(CallLog(), expected);
  for (RuntimeObject* o : made) ((Tagged*)o)->tag = '-';
  CallLog().clear();
  for (RuntimeObject* o : made) RuntimeUnlockObject(o);
  // Only b's and the two of a's subclass have destructors and finalizers.
  EXPECT_EQ(9u, made.size());
  EXPECT_EQ(std::vector<std::string>({"dtorB:-", "dtorA:-", "finB:-", "finA:-", "dtorA:-",
                                      "finA:-", "dtorA:-", "finA:-"}),
            CallLog());
}

// Each release runs the end routines of its object's own class chain,
// whether or not the class is the one made last, including a destructor
// given to a class after its first objects and a finalizer that only a
// class above has.
TEST_F(ObjectLifetime, EachReleaseRunsTheEndRoutinesOfItsOwnClassChain) {
  RuntimeClass* plain = MakeClass("EndPlain", nullptr, sizeof(Tagged));
  RuntimeClass* finalOnly = MakeClass("EndFinalOnly", nullptr, sizeof(Tagged));
  finalOnly->finalizer = FinalB;
  RuntimeClass* belowFinal = MakeClass("EndBelowFinal", finalOnly, sizeof(Tagged));
  auto release = [](RuntimeObject* o, char tag) {
    ((Tagged*)o)->tag = tag;
    RuntimeUnlockObject(o);
  };
  release(RuntimeNewObject(plain), 'p');
  release(RuntimeNewObject(belowFinal), 'f');   // the last made class
  RuntimeObject* early = RuntimeNewObject(belowFinal);
  RuntimeObject* other = RuntimeNewObject(plain);
  release(early, 'e');                          // not the last made class
  release(other, 'o');
  RuntimeObject* before = RuntimeNewObject(plain);
  plain->destructor = DestroyB;                 // given after its first objects
  release(before, 'b');
  release(RuntimeNewObject(plain), 'n');
  EXPECT_EQ(std::vector<std::string>({"finB:f", "finB:e", "dtorB:b", "dtorB:n"}), CallLog());
}

RuntimeObject* gWeakToSelf;
void DestroyNamingSelf(RuntimeObject* o) {
  Log("dtorW:", o);
  RuntimeWeakSet(&gWeakToSelf, o);
  RuntimeUnlockObject(((Tagged*)o)->releaseOnDestroy);
  Log("dtorW-end:", o);
}

// An object whose classes have one end routine, released with nothing
// else at work, ends by a shorter way; every step of the end still holds:
// what the routine releases waits for it to finish before being freed,
// and a weak slot it names the dying object by is cleared.
TEST_F(ObjectLifetime, AClassWithOneEndRoutineKeepsEveryStepOfTheEnd) {
  RuntimeClass* one = MakeClass("EndOneDestructor", nullptr, sizeof(Tagged));
  one->destructor = DestroyNamingSelf;
  RuntimeObject* y = New(a, 'y');
  RuntimeObject* x = New(one, 'x');  // the last made class
  ((Tagged*)x)->releaseOnDestroy = y;
  CallLog().clear();
  RuntimeUnlockObject(x);
  EXPECT_EQ(std::vector<std::string>({"dtorW:x", "dtorA:y", "dtorW-end:x", "finA:y"}), CallLog());
  EXPECT_EQ(gWeakToSelf, nullptr);
}

// An object without a class (a header the runtime was handed) ends with its
// memory and leaves the live list.
TEST(ObjectLifetimeAlone, AnObjectWithoutAClassIsFreedPlainly) {
  RuntimeObject* o = (RuntimeObject*)OSalloclen(sizeof(RuntimeObject), kMemFullReturnNull);
  ASSERT_NE(o, nullptr);
  memset(o, 0, sizeof *o);
  o->refCount = 1;
  RuntimeLiveObjectListAdd(o);
  uint32_t changes = RuntimeLiveObjectListChanges();
  RuntimeUnlockObject(o);
  EXPECT_EQ(changes + 1, RuntimeLiveObjectListChanges()) << "taken off the live list";
}

TEST_F(ObjectLifetime, NestedDestructionsFreeAfterTheOutermostLastQueuedFirst) {
  // x releases y; y releases z: destructors nest at once, finalizers wait.
  RuntimeObject* x = New(a, 'x');
  RuntimeObject* y = New(a, 'y');
  RuntimeObject* z = New(a, 'z');
  ((Tagged*)x)->releaseOnDestroy = y;
  ((Tagged*)y)->releaseOnDestroy = z;
  CallLog().clear();
  RuntimeUnlockObject(x);
  // z is queued before y (y's destructor finishes after z's), so y is
  // freed first.
  std::vector<std::string> expected = {"dtorA:x", "dtorA:y", "dtorA:z",
                                       "finA:x",  "finA:y",  "finA:z"};
  EXPECT_EQ(CallLog(), expected);
}

TEST_F(ObjectLifetime, CountZeroIgnoresLocksAndUnlocks) {
  RuntimeObject* o = New(a, 'o');
  o->refCount = 0;  // as while it is being destroyed
  RuntimeLockObject(o);
  EXPECT_EQ(o->refCount, 0);
  CallLog().clear();
  RuntimeUnlockObject(o);
  EXPECT_EQ(o->refCount, 0);
  EXPECT_TRUE(CallLog().empty());
  o->refCount = 1;
  RuntimeUnlockObject(o);
  RuntimeLockObject(nullptr);
  RuntimeUnlockObject(nullptr);
}

TEST_F(ObjectLifetime, AssigningAnObjectOverItselfKeepsIt) {
  RuntimeObject* o = New(a, 'o');
  CallLog().clear();
  RuntimeLockUnlockObjects(o, o);
  EXPECT_EQ(o->refCount, 1);
  EXPECT_TRUE(CallLog().empty());
  RuntimeObject* p = New(a, 'p');
  RuntimeLockUnlockObjects(p, o);  // o's only reference moves to p
  EXPECT_EQ(p->refCount, 2);
  EXPECT_EQ(CallLog().back(), "finA:o");
  RuntimeUnlockObject(p);
  RuntimeUnlockObject(p);
}

TEST_F(ObjectLifetime, NilClassAndInterfaceClass) {
  FailureCapture failures;
  EXPECT_EQ(RaisedBy([] { EXPECT_EQ(RuntimeNewObject(nullptr), nullptr); }),
            "NilObjectException\n");
  // Records the runtime never made count as no class: a copy of a real
  // class, and the end of a block too short to be one (a damaged link's
  // pointer into the image's data), are never read as classes.
  static RuntimeClass* real = MakeClass("LifeReal", nullptr, 24);
  static RuntimeClass copy;
  memcpy(&copy, real, QN_RUNTIME_CLASS_FIXED_SIZE);  // it has no interface rows
  static std::vector<uint8_t> data(72, 0xAB);
  for (RuntimeClass* fake : {&copy, (RuntimeClass*)(data.data() + 64)}) {
    static RuntimeClass* asked;
    asked = fake;
    EXPECT_EQ(RaisedBy([] { EXPECT_EQ(RuntimeNewObject(asked), nullptr); }),
              "NilObjectException\n");
  }
  RuntimeObject* made = RuntimeNewObject(real);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->runtimeClass, real);
  RuntimeUnlockObject(made);
  RuntimeClass* iface = MakeClass("LifeIface", nullptr, 24);
  iface->isAnInterface = 1;
  RuntimeObject* o = RuntimeNewObject(iface);
  EXPECT_NE(o, nullptr);
  EXPECT_TRUE(failures.Saw("!parent->isAnInterface"));
  RuntimeUnlockObject(o);
}

TEST_F(ObjectLifetime, AClassSmallerThanTheHeaderStillGetsAWholeHeader) {
  // The header is written whatever size the class claims, so the block is
  // never smaller than the header (a size of 0 would give no block at all).
  RuntimeClass* tiny = MakeClass("Tiny", nullptr, 0);
  uint32_t live = RuntimeLiveObjectCount();
  RuntimeObject* o = RuntimeNewObject(tiny);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->refCount, 1);
  EXPECT_EQ(RuntimeFirstLiveObject(), o);
  RuntimeUnlockObject(o);
  EXPECT_EQ(RuntimeLiveObjectCount(), live);
}

TEST_F(ObjectLifetime, DestroyedHookSeesEveryFreedObject) {
  static RuntimeObject* seen;
  seen = nullptr;
  RuntimeSetObjectDestroyedHook([](RuntimeObject* o) { seen = o; });
  RuntimeObject* o = New(a, 'h');
  RuntimeUnlockObject(o);
  RuntimeSetObjectDestroyedHook(nullptr);
  EXPECT_EQ(seen, o);
}

TEST(LiveObjectList, NilIsReportedAndIgnored) {
  FailureCapture failures;
  RuntimeObject* head = RuntimeFirstLiveObject();
  RuntimeLiveObjectListAdd(nullptr);
  RuntimeLiveObjectListRemove(nullptr);
  EXPECT_TRUE(failures.Saw("objToAdd"));
  EXPECT_TRUE(failures.Saw("objToRemove"));
  EXPECT_EQ(RuntimeFirstLiveObject(), head);
}

TEST(NumericConversions, Table) {
  EXPECT_EQ(RuntimeUIntToFloat(4294967295u), 4294967295.0);
  EXPECT_EQ(RuntimeIntToFloat(-2147483647 - 1), -2147483648.0);
  struct {
    double in;
    uint32_t out;
  } toUInt[] = {{3000000000.7, 3000000000u}, {-1.5, 4294967295u}, {0.9, 0}, {-0.9, 0}};
  for (auto& row : toUInt) EXPECT_EQ(RuntimeFloatToUInt(row.in), row.out) << row.in;
  struct {
    double in;
    int32_t out;
  } toInt[] = {{2147483648.0, INT32_MIN}, {-0.9, 0}, {3.9, 3}, {-3.9, -3},
               {2147483647.9, INT32_MAX}, {-2147483648.9, INT32_MIN}, {1e300, INT32_MIN},
               {NAN, INT32_MIN}};
  for (auto& row : toInt) EXPECT_EQ(RuntimeFloatToInt(row.in), row.out) << row.in;
}

TEST(NumericConversions, TruncateWhateverTheRoundingMode) {
  // Round-to-nearest is the default; switch the x87 unit to round-up.
  uint16_t saved, up;
  __asm__ volatile("fnstcw %0" : "=m"(saved));
  up = (uint16_t)((saved & ~0x0C00) | 0x0800);
  __asm__ volatile("fldcw %0" : : "m"(up));
  int32_t i = RuntimeFloatToInt(2.5);
  uint32_t u = RuntimeFloatToUInt(2.5);
  uint16_t after;
  __asm__ volatile("fnstcw %0" : "=m"(after));
  __asm__ volatile("fldcw %0" : : "m"(saved));
  EXPECT_EQ(i, 2);
  EXPECT_EQ(u, 2u);
  EXPECT_EQ(after, up);
}

}  // namespace

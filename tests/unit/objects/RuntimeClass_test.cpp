/*
 * Checks how class records are built and how objects are tested against them. The first group
 * creates classes directly and looks at the memory block, the copied base tables, the class list
 * and the refused sizes. The fixture group builds a small hierarchy with one implemented interface
 * and runs isa tests, casts and interface lookups on it, watching the results, the reference
 * counts and the exceptions raised.
 */
#include <gtest/gtest.h>

#include "ObjectTestSupport.h"

namespace {

TEST(RuntimeNewClass, RootClassIsZeroFilledWithTablesInPlaceAndHeadsTheList) {
  RuntimeClass* c = RuntimeNewClass(nullptr, 2, 1, 3, 4, 5);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(RuntimeClassListHead(), c);
  char* base = (char*)c;
  // The tables follow a 68-byte header in one block: 1 interface of 12 bytes, then 2 methods, 3
  // events and 4 members of 8 bytes each, then 5 properties of 16. That puts the last four tables
  // at 80, 96, 120 and 152, with the end at 232. The sizes hold for 4-byte pointers.
  EXPECT_EQ((char*)c->methodTable, base + 68 + 12);
  EXPECT_EQ((char*)c->eventTable, base + 68 + 12 + 16);
  EXPECT_EQ((char*)c->memberTable, base + 68 + 12 + 16 + 24);
  EXPECT_EQ((char*)c->propertyTable, base + 68 + 12 + 16 + 24 + 32);
  size_t tableBytes = 12 + 8 * (2 + 3 + 4) + 16 * 5;
  for (size_t i = 68; i < 68 + tableBytes; i++) ASSERT_EQ(base[i], 0) << i;
  EXPECT_EQ(c->superClass, nullptr);
  EXPECT_EQ(c->className, nullptr);
}

TEST(RuntimeNewClass, DerivedClassStartsWithCopiesOfItsBasesTables) {
  RuntimeClass* iface = MakeClass("CopyIface", nullptr, 24);
  iface->isAnInterface = 1;
  RuntimeClass* a = RuntimeNewClass(nullptr, 1, 1, 2, 1, 1);
  a->methodTable[0].routine = (void*)0x11;
  a->interfaces[0] = {iface, 0, nullptr};
  a->eventTable[0].handler = (void*)0x21;
  a->eventTable[1].handler = (void*)0x22;
  a->memberTable[0].routine = (void*)0x31;
  a->propertyTable[0].parameter = 24;
  // Taken just before b is made, because a new class is linked in front of the current head.
  RuntimeClass* previousHead = RuntimeClassListHead();
  RuntimeClass* b = RuntimeNewClass(a, 1, 2, 4, 1, 2);
  EXPECT_EQ(b->superClass, a);
  EXPECT_EQ(b->nextClass, previousHead);
  EXPECT_EQ(b->methodTable[0].routine, (void*)0x11);
  EXPECT_EQ(b->interfaces[0].interfaceClass, iface);
  EXPECT_EQ(b->interfaces[1].interfaceClass, nullptr);
  EXPECT_EQ(b->eventTable[0].handler, (void*)0x21);
  EXPECT_EQ(b->eventTable[1].handler, (void*)0x22);
  // The base has two events, so the third entry has nothing to inherit and stays zero.
  EXPECT_EQ(b->eventTable[2].handler, nullptr);
  EXPECT_EQ(b->memberTable[0].routine, (void*)0x31);
  EXPECT_EQ(b->propertyTable[0].parameter, 24);
}

TEST(RuntimeNewClass, SmallerCountsThanTheBaseAreReportedAndNeverOverrun) {
  RuntimeClass* a = RuntimeNewClass(nullptr, 4, 0, 4, 4, 4);
  for (int i = 0; i < 4; i++) a->eventTable[i].handler = (void*)(intptr_t)(i + 1);
  FailureCapture failures;
  RuntimeClass* b = RuntimeNewClass(a, 1, 0, 2, 1, 1);
  EXPECT_TRUE(failures.Saw("out->methodCount >= base->methodCount"));
  EXPECT_TRUE(failures.Saw("out->eventCount >= base->eventCount"));
  EXPECT_TRUE(failures.Saw("out->propertyCount >= base->propertyCount"));
  // The copy stops at b's own two events. A third entry, handler 3, would fall on the member
  // table.
  EXPECT_EQ(b->eventTable[1].handler, (void*)2);
  // The member table, the next one in the block, is untouched.
  EXPECT_EQ(b->memberTable[0].routine, nullptr);
}

class ClassTests : public ::testing::Test {
 protected:
  void SetUp() override {
    iface = MakeClass("TestIface", nullptr, 24);
    iface->isAnInterface = 1;
    other = MakeClass("OtherIface", nullptr, 24);
    other->isAnInterface = 1;
    a = MakeClass("TestA", nullptr, 24, 0, 1);
    a->interfaces[0] = {iface, 1, RuntimeNewVtable(1)};
    a->interfaces[0].methodTable[0] = {(void*)0x99, nullptr};
    // Made after TestA's interface entry is filled in, since the base's tables are copied when the
    // class is created; TestB therefore answers to TestIface through its own copy.
    b = MakeClass("TestB", a, 24);
    unrelated = MakeClass("Unrelated", nullptr, 24);
    objA = RuntimeNewObject(a);
    objB = RuntimeNewObject(b);
  }
  void TearDown() override {
    RuntimeUnlockObject(objA);
    RuntimeUnlockObject(objB);
  }
  RuntimeClass *iface, *other, *a, *b, *unrelated;
  RuntimeObject *objA, *objB;
};

TEST(RuntimeNewClass, CountsWhoseBlockExceeds32BitsAreExhaustion) {
  // 2^29 methods are 2^32 bytes of table: a size computed in 32 bits wraps
  // to a block that holds none of them. Such counts are memory that cannot
  // be had: NilObjectException and nil, no class is listed.
  RaisedBy([] { RuntimeNewVtable(-1); });  // the exception's own class is made
  // Read after the exception's class exists, because making that class would itself move the head.
  RuntimeClass* head = RuntimeClassListHead();
  EXPECT_EQ(RaisedBy([&] {
              EXPECT_EQ(RuntimeNewClass(nullptr, 0x20000000, 0, 1, 0, 0), nullptr);
              EXPECT_EQ(RuntimeNewClass(nullptr, 0, 0, 0, 0, 0x10000000), nullptr);
              EXPECT_EQ(RuntimeNewClass(nullptr, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF,
                                        0x7FFFFFFF, 0x7FFFFFFF),
                        nullptr);
              // 2^29 + 1 entries of 8 bytes are 2^32 + 8, which would wrap to a block of just 8
              // bytes.
              EXPECT_EQ(RuntimeNewVtable(0x20000001), nullptr);
            }),
            "NilObjectException\nNilObjectException\nNilObjectException\n"
            "NilObjectException\n");
  EXPECT_EQ(RuntimeClassListHead(), head);
}

TEST_F(ClassTests, Isa) {
  // A null object is an instance of nothing, a null class accepts an object that exists, and an
  // interface of the base class counts for the derived object too.
  struct {
    RuntimeObject* o;
    RuntimeClass* c;
    int32_t isa;
  } rows[] = {{nullptr, a, 0}, {objB, nullptr, 1}, {objB, a, 1},   {objB, b, 1},
              {objA, b, 0},    {objB, iface, 1},  {objA, other, 0}, {objA, unrelated, 0}};
  for (auto& r : rows) EXPECT_EQ(RuntimeObjectIsa(r.o, r.c), r.isa);
}

TEST_F(ClassTests, CheckCastLocksOnSuccessAndRaisesOnFailure) {
  EXPECT_EQ(RaisedBy([&] { EXPECT_EQ(RuntimeCheckCast(nullptr, a), nullptr); }), "");
  for (RuntimeClass* target : {a, b, iface}) {
    int32_t count = objB->refCount;
    EXPECT_EQ(RuntimeCheckCast(objB, target), objB);
    EXPECT_EQ(objB->refCount, count + 1);
    RuntimeUnlockObject(objB);
  }
  for (RuntimeClass* target : {b, other, unrelated}) {
    int32_t count = objA->refCount;
    // A failed cast returns null and must leave the count alone, as the caller gets no reference
    // to give back.
    std::string raised = RaisedBy([&] { EXPECT_EQ(RuntimeCheckCast(objA, target), nullptr); });
    EXPECT_EQ(raised, "IllegalCastException\n");
    EXPECT_EQ(objA->refCount, count);
  }
  // A cast to no class hands the object back with a reference like any
  // other successful cast, since the caller will release it.
  EXPECT_EQ(RuntimeCheckCast(objA, nullptr), objA);
  EXPECT_EQ(objA->refCount, 2);
  RuntimeUnlockObject(objA);
}

TEST_F(ClassTests, AutomationObjectsCastOnlyToClassesDirectlyBelowTheirClass) {
  // Its name is all that sets this class apart from others made by MakeClass. A plain downcast
  // fails, as objA to TestB shows, yet an OLEObject instance passes as ExcelApp, whose direct base
  // is OLEObject; ExcelSheet is two levels down and is refused.
  RuntimeClass* ole = MakeClass("OLEObject", nullptr, 24);
  RuntimeClass* excel = MakeClass("ExcelApp", ole, 24);
  RuntimeClass* deeper = MakeClass("ExcelSheet", excel, 24);
  RuntimeObject* generic = RuntimeNewObject(ole);
  EXPECT_EQ(RuntimeCheckCast(generic, excel), generic);
  RuntimeUnlockObject(generic);
  EXPECT_EQ(RaisedBy([&] { EXPECT_EQ(RuntimeCheckCast(generic, deeper), nullptr); }),
            "IllegalCastException\n");
  RuntimeUnlockObject(generic);
}

TEST_F(ClassTests, InterfaceVtableLookup) {
  MethodEntry* table = RuntimeLookupInterfaceVtable(objB, iface);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table[0].routine, (void*)0x99);
  EXPECT_EQ(RaisedBy([&] {
              EXPECT_EQ(RuntimeLookupInterfaceVtable(nullptr, iface), nullptr);
              EXPECT_EQ(RuntimeLookupInterfaceVtable(objB, nullptr), nullptr);
            }),
            "NilObjectException\nNilObjectException\n");
  // TestA is the base class of objB, but the lookup searches interface entries, so it is refused
  // like an interface that is not implemented.
  EXPECT_EQ(RaisedBy([&] {
              EXPECT_EQ(RuntimeLookupInterfaceVtable(objB, other), nullptr);
              EXPECT_EQ(RuntimeLookupInterfaceVtable(objB, a), nullptr);  // not an interface
            }),
            "IllegalCastException\nIllegalCastException\n");
}

}  // namespace

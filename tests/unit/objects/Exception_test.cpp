// Raising the dialect's exceptions into hand-written compiled code, and the
// exception classes themselves.
#include <gtest/gtest.h>
#include <string.h>

#include "ExceptionTestCode.h"
#include "ObjectTestSupport.h"
#include "TestEntryPoints.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/IntrinsicClassRegistry.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "objects/exceptions/RuntimeException.h"
#include "objects/core/RuntimeExceptionRaise.h"

namespace {

// Declares the hand-written functions as compiled code and collects the
// exceptions that reach the hooks while it lives.
class ExceptionTest : public ::testing::Test {
 protected:
  // The lists are function-local statics that outlive each fixture object, so both are emptied
  // here; entries of an earlier test would otherwise spoil the size and emptiness checks. The code
  // range must be declared before a test raises, because return addresses outside a declared range
  // are not scanned for handlers.
  void SetUp() override {
    AddHandlerCodeRange(QNTestCodeBegin, QNTestCodeEnd);
    Unhandled().clear();
    Raised().clear();
    SetUnhandledExceptionHandler(&CollectUnhandled);
    SetRaiseExceptionHook(&CollectRaised);
  }
  // The collectors are taken out so that tests outside this fixture do not push into its lists,
  // and the range is removed by the begin address it was added with.
  void TearDown() override {
    SetUnhandledExceptionHandler(nullptr);
    SetRaiseExceptionHook(nullptr);
    RemoveHandlerCodeRange(QNTestCodeBegin);
  }
  // Static, because the hooks are plain function pointers and have no fixture object to reach the
  // list through.
  static std::vector<RuntimeObject*>& Unhandled() {
    static std::vector<RuntimeObject*> list;
    return list;
  }
  static std::vector<RuntimeObject*>& Raised() {
    static std::vector<RuntimeObject*> list;
    return list;
  }
  // Both collectors keep the bare pointer and take no reference. An entry may only be used while
  // the test itself still holds the exception.
  static void CollectUnhandled(RuntimeObject* e) { Unhandled().push_back(e); }
  static void CollectRaised(RuntimeObject* e) { Raised().push_back(e); }

  // The new exception comes with one reference, which the test owns and must give back with
  // RuntimeUnlockObject, apart from the one a handler receives.
  static RuntimeObject* NewException(ObjectDefinition* d) { return DefinitionNewInstance(d); }
};

// SetUp does not reset this, so a test that checks it sets it to 0 first.
int gRanOn;  // counts the runtime functions that went on after a raise

void RaiseFirst(void* e, void*) {
  // The raise returns here even when a handler was found. Control enters the handler only when
  // this function returns, which is why the count below still goes up.
  RuntimeRaiseException((RuntimeObject*)e);
  gRanOn++;
}
void ReraiseFirst(void* e, void*) {
  RuntimeReraiseException((RuntimeObject*)e);
  gRanOn++;
}
// A runtime function that calls back compiled code, which raises.
void CallBack(void* callee, void* e) {
  ((void (*)(void*, void*))callee)(e, nullptr);
  // Reached after the callee's raise, so together with RaiseFirst a single raise counts 2.
  gRanOn++;
}
void RaiseNilFromRuntime(void*, void*) {
  // The exception is made inside the raise, so the test holds no reference of its own to it.
  RuntimeRaiseNilObjectException();
  gRanOn++;
}
void RaiseNamedFromRuntime(void* name, void*) {
  RaiseRuntimeExceptionNamed((const char*)name);
  gRanOn++;
}
void DoNothing(void*, void*) {}

// Runtime functions that realign the stack on entry, as sanitizer frames
// and SSE code do: their frame record holds a copy of the return address,
// and they return through the original slot above it.
__attribute__((force_align_arg_pointer, noinline)) void RaiseFromRealignedFrame(void* e, void*) {
  RuntimeRaiseException((RuntimeObject*)e);
  gRanOn++;
}
__attribute__((force_align_arg_pointer, noinline)) void RaiseOwnFromRealignedFrame(void*, void*) {
  RuntimeRaiseNilObjectException();
  gRanOn++;
}
// A compiled function that a realigned runtime function calls back.
__attribute__((force_align_arg_pointer, noinline)) void CallBackFromRealignedFrame(void* callee,
                                                                                   void* e) {
  ((void (*)(void*, void*))callee)(e, nullptr);
  gRanOn++;
}

// Whether fn begins with the realigning prologue that keeps a copy of the
// return address (lea 4(%esp),%ecx; and $-16,%esp; push -4(%ecx)), within
// its first instructions.
bool KeepsACopyOfItsReturnAddress(TestCallee fn) {
  static const uint8_t prologue[] = {0x8D, 0x4C, 0x24, 0x04, 0x83, 0xE4, 0xF0, 0xFF, 0x71, 0xFC};
  const uint8_t* code = (const uint8_t*)fn;
  // Tries 24 start offsets, 0 to 23, with a 10-byte pattern, so up to 33 bytes from the start of
  // fn are read.
  for (int i = 0; i < 24; i++)
    if (memcmp(code + i, prologue, sizeof prologue) == 0) return true;
  return false;
}

const char* ClassName(RuntimeObject* o) {
  // A null object or one without a class gives an empty string, so a failed catch shows as a name
  // mismatch and not as a crash.
  return o && o->runtimeClass ? stringStorage::CString(o->runtimeClass->className) : "";
}

TEST_F(ExceptionTest, ARaiseReachesTheHandlerOfTheCallingFunction) {
  RuntimeObject* e = NewException(NilObjectExceptionClassDefinition());
  RuntimeObject* caught = nullptr;
  gRanOn = 0;
  EXPECT_EQ(1, QNTestProtectedCall(RaiseFirst, e, nullptr, &caught, 0));
  EXPECT_EQ(e, caught);
  // One reference is the test's from NewException, the other was added for the handler; the two
  // unlocks at the end give back one each.
  EXPECT_EQ(2, e->refCount) << "the handler's local holds its own reference";
  EXPECT_EQ(1, gRanOn) << "the raising function runs on to its own end";
  EXPECT_TRUE(Unhandled().empty());
  ASSERT_EQ(1u, Raised().size());
  EXPECT_EQ(e, Raised()[0]);
  RuntimeUnlockObject(caught);
  RuntimeUnlockObject(e);
}

TEST_F(ExceptionTest, WithoutARaiseTheHandlerDoesNotRun) {
  // A value that is neither null nor an object: the null check below can pass only if the
  // protected call itself clears *caught when its handler does not run.
  RuntimeObject* caught = (RuntimeObject*)1;
  EXPECT_EQ(0, QNTestProtectedCall(DoNothing, nullptr, nullptr, &caught, 0));
  EXPECT_EQ(nullptr, caught);
  EXPECT_EQ(0, QNTestNestedCall(DoNothing, nullptr, nullptr, &caught, 1));
}

TEST_F(ExceptionTest, ARaiseInsideACallbackCrossesTheRuntimesFrames) {
  RuntimeObject* e = NewException(OutOfBoundsExceptionClassDefinition());
  RuntimeObject* caught = nullptr;
  gRanOn = 0;
  // CallBack receives RaiseFirst as callee and e as its argument. The return address of RaiseFirst
  // lies in CallBack, outside the declared range, so the search has to go one frame further to the
  // return address in the protected function.
  EXPECT_EQ(1, QNTestProtectedCall(CallBack, (void*)RaiseFirst, e, &caught, 0));
  EXPECT_EQ(e, caught);
  EXPECT_EQ(2, gRanOn);
  RuntimeUnlockObject(caught);
  RuntimeUnlockObject(e);
}

TEST_F(ExceptionTest, TheRuntimesOwnRaisesReachTheHandler) {
  struct Case {
    TestCallee callee;
    const char* argument;
    const char* className;
  } cases[] = {
      {RaiseNilFromRuntime, nullptr, "NilObjectException"},
      {RaiseNamedFromRuntime, "IllegalCastException", "IllegalCastException"},
      {RaiseNamedFromRuntime, "typemismatchexception", "TypeMismatchException"},
  };
  for (const Case& c : cases) {
    RuntimeObject* caught = nullptr;
    gRanOn = 0;
    EXPECT_EQ(1, QNTestProtectedCall(c.callee, (void*)c.argument, nullptr, &caught, 0));
    // ClassName and the count below both allow for a null caught, so a missed handler is reported
    // as failed expectations and not as a crash.
    EXPECT_STREQ(c.className, ClassName(caught));
    // The creator's reference was dropped: only the handler's remains.
    EXPECT_EQ(1, caught ? caught->refCount : 0) << c.className;
    EXPECT_EQ(1, gRanOn);
    RuntimeUnlockObject(caught);
  }
}

TEST_F(ExceptionTest, ARaiseLandsWhateverTheStackAlignmentAndTheRuntimeFunctionsPrologue) {
  // Compiled code may call with the stack aligned to 4 bytes only; the pad
  // moves the callee's entry through every alignment.
  struct Case {
    const char* what;
    TestCallee callee;
    // Non-null marks a callee that calls back: this function goes in as the first argument and the
    // exception as the second.
    void* first;
    bool passException;  // else the callee raises its own
    int ranOn;
  } cases[] = {
      {"plain raise", RaiseFirst, nullptr, true, 1},
      {"realigned raise", RaiseFromRealignedFrame, nullptr, true, 1},
      {"realigned runtime raise", RaiseOwnFromRealignedFrame, nullptr, false, 1},
      {"realigned function calling back", CallBackFromRealignedFrame, (void*)RaiseFirst, true, 2},
  };
  // Without that prologue the realigned cases would pass while testing nothing special, so the
  // test stops here if the compiler laid the function out differently.
  ASSERT_TRUE(KeepsACopyOfItsReturnAddress(RaiseFromRealignedFrame));
  for (const Case& c : cases)
    for (int32_t pad : {0, 4, 8, 12}) {
      // Made anew for each alignment, so no pass depends on the references left by the one before.
      // The case that raises its own exception does not use it, but still releases it below.
      RuntimeObject* e = NewException(NilObjectExceptionClassDefinition());
      RuntimeObject* caught = nullptr;
      gRanOn = 0;
      int32_t ran = c.first ? QNTestProtectedCall(c.callee, c.first, e, &caught, pad)
                            : QNTestProtectedCall(c.callee, c.passException ? e : nullptr,
                                                  nullptr, &caught, pad);
      EXPECT_EQ(1, ran) << c.what << ", pad " << pad;
      // Holds for the callee that raises its own exception too, since that one is of the same
      // class as e.
      EXPECT_STREQ("NilObjectException", ClassName(caught)) << c.what << ", pad " << pad;
      if (c.passException) EXPECT_EQ(e, caught) << c.what;
      EXPECT_EQ(c.ranOn, gRanOn) << c.what << ", pad " << pad;
      EXPECT_TRUE(Unhandled().empty()) << c.what;
      RuntimeUnlockObject(caught);
      RuntimeUnlockObject(e);
    }
}

TEST_F(ExceptionTest, ANestedRegionHidesItsHandlerFromACallOutsideIt) {
  RuntimeObject* e = NewException(NilObjectExceptionClassDefinition());
  RuntimeObject* caught = nullptr;
  EXPECT_EQ(2, QNTestNestedCall(RaiseFirst, e, nullptr, &caught, 0));
  EXPECT_EQ(e, caught);
  RuntimeUnlockObject(caught);
  // The same exception is raised again, so a pointer left from the first call would satisfy the
  // next check even if nothing were stored.
  caught = nullptr;
  EXPECT_EQ(1, QNTestNestedCall(RaiseFirst, e, nullptr, &caught, 1));
  EXPECT_EQ(e, caught);
  RuntimeUnlockObject(caught);
  // Two handlers each received a reference and both were released, so only the creator's is left.
  EXPECT_EQ(1, e->refCount);
  RuntimeUnlockObject(e);
}

TEST_F(ExceptionTest, AHandlerWithoutALocalIsEnteredWithoutStoringTheException) {
  RuntimeObject* e = NewException(EndExceptionClassDefinition());
  EXPECT_EQ(1, QNTestProtectedCallNoLocal(RaiseFirst, e, nullptr));
  // With no local to store into, no reference is added for the handler: the count stays at the
  // creator's 1.
  EXPECT_EQ(1, e->refCount);
  RuntimeUnlockObject(e);
}

TEST_F(ExceptionTest, AFrameStepOfMoreThan4096BytesEndsTheWalk) {
  // The relay's record lies 36 + pad bytes below the protected function's.
  RuntimeObject* e = NewException(NilObjectExceptionClassDefinition());
  RuntimeObject* caught = nullptr;
  // The relay calls RuntimeRaiseException(e) directly. A pad of 4096 - 36 = 4060 makes the step 36
  // + 4060 = 4096 bytes, the largest the walk accepts.
  EXPECT_EQ(1, QNTestProtectedCall((TestCallee)QNTestFramedRelay, (void*)RuntimeRaiseException,
                                   e, &caught, 4096 - 36));
  EXPECT_EQ(e, caught);
  RuntimeUnlockObject(caught);
  caught = nullptr;
  // One byte more, a pad of 4061, makes the step 4097: the walk ends before the protected
  // function's frame, and the call returns normally with 0.
  EXPECT_EQ(0, QNTestProtectedCall((TestCallee)QNTestFramedRelay, (void*)RuntimeRaiseException,
                                   e, &caught, 4097 - 36));
  // Checked only after both calls, so a size of 1 also shows that the first raise never took the
  // unhandled path.
  ASSERT_EQ(1u, Unhandled().size());
  EXPECT_EQ(e, Unhandled()[0]);
  // The second raise gave no handler a reference, so only the creator's remains to be released.
  RuntimeUnlockObject(e);
}

TEST_F(ExceptionTest, AReraiseSkipsTheHookAndNilRaisesNothing) {
  RuntimeObject* e = NewException(KeyNotFoundExceptionClassDefinition());
  RuntimeObject* caught = nullptr;
  EXPECT_EQ(1, QNTestProtectedCall(ReraiseFirst, e, nullptr, &caught, 0));
  EXPECT_EQ(e, caught);
  // The fixture's hook is installed and would have recorded a plain raise, so the empty list shows
  // that the reraise bypassed it.
  EXPECT_TRUE(Raised().empty());
  RuntimeUnlockObject(caught);
  RuntimeUnlockObject(e);

  // A null exception is dropped before the hook, the handler search and the unhandled path: the
  // callee returns to the call, and both lists are still empty at the end.
  EXPECT_EQ(0, QNTestProtectedCall(RaiseFirst, nullptr, nullptr, &caught, 0));
  EXPECT_EQ(0, QNTestProtectedCall(ReraiseFirst, nullptr, nullptr, &caught, 0));
  RuntimeUnhandledException(nullptr);
  EXPECT_TRUE(Raised().empty());
  EXPECT_TRUE(Unhandled().empty());
}

TEST_F(ExceptionTest, WithoutAHandlerTheRaiseReturnsAfterTheUnhandledPath) {
  RuntimeObject* e = NewException(NilObjectExceptionClassDefinition());
  gRanOn = 0;
  // Called straight from the test, with no protected function below it on the stack, so the search
  // finds no handler and the raise simply returns.
  RaiseFirst(e, nullptr);
  EXPECT_EQ(1, gRanOn);
  ASSERT_EQ(1u, Unhandled().size());
  EXPECT_EQ(e, Unhandled()[0]);

  // With no handler installed, the failure reporter gets it.
  SetUnhandledExceptionHandler(nullptr);
  FailureCapture failures;
  RaiseFirst(e, nullptr);
  // Exactly one report is expected, with the condition text 0.
  EXPECT_EQ(std::vector<std::string>{"0"}, failures.conditions());
  // Neither unhandled raise kept a reference or dropped the caller's, so the same exception could
  // be raised twice and is still the test's to release.
  EXPECT_EQ(1, e->refCount);
  RuntimeUnlockObject(e);
}

TEST_F(ExceptionTest, FunctionNotFoundCarriesItsMessage) {
  RuntimeObject* caught = nullptr;
  // A lambda without captures converts to the plain function pointer that the protected call
  // takes, so the strings have to travel through the two void pointers.
  TestCallee raise = [](void* f, void* l) {
    RuntimeRaiseFunctionNotFoundException((stringStorage*)f, (stringStorage*)l);
  };
  // These locals own the storages passed below as bare pointers, so they must live until the call
  // is over.
  string f("fopen64"), l("libc.so.6");
  EXPECT_EQ(1, QNTestProtectedCall(raise, f.Storage(), l.Storage(), &caught, 0));
  // Asserted, not just expected, because the cast below reads exception fields from the object.
  ASSERT_STREQ("FunctionNotFoundException", ClassName(caught));
  RuntimeExceptionObject* e = (RuntimeExceptionObject*)caught;
  EXPECT_STREQ("Could not load fopen64 from libc.so.6", stringStorage::CString(e->message));
  // This raise takes no error number, and the field reads 0.
  EXPECT_EQ(0, e->errorNumber);
  RuntimeUnlockObject(caught);
}

TEST_F(ExceptionTest, AMessageAndNumberGoWithTheException) {
  RuntimeObject* caught = nullptr;
  TestCallee raise = [](void*, void*) {
    RuntimeRaiseExceptionWithMessage(OutOfMemoryExceptionClassDefinition(), string("full"), 12);
  };
  EXPECT_EQ(1, QNTestProtectedCall(raise, nullptr, nullptr, &caught, 0));
  RuntimeExceptionObject* e = (RuntimeExceptionObject*)caught;
  ASSERT_NE(nullptr, e);
  EXPECT_STREQ("full", stringStorage::CString(e->message));
  EXPECT_EQ(12, e->errorNumber);
  RuntimeUnlockObject(caught);

  FailureCapture failures;
  // Without a class there is nothing to raise: the call reports one failure and returns here,
  // outside any protected call.
  RuntimeRaiseExceptionOfClass(nullptr);
  EXPECT_EQ(std::vector<std::string>{"exclass"}, failures.conditions());
}

TEST(ExceptionClasses, NineteenClassesUnderRuntimeException) {
  // Both tests of this suite register the classes themselves, so either can run alone, and in a
  // full run registering again must do no harm.
  RegisterExceptionClasses();
  const char* names[] = {"RuntimeException", "NilObjectException", "ServiceNotAvailableException",
                         "NoOpenTransportException", "RegistryAccessErrorException",
                         "IllegalCastException", "InvalidParentException",
                         "StackOverflowException", "TypeMismatchException",
                         "OutOfBoundsException", "OutOfMemoryException", "KeyNotFoundException",
                         "EndException", "ThreadAlreadyRunningException",
                         "UnsupportedFormatException", "KeyChainException", "OLEException",
                         "FunctionNotFoundException", "IllegalLockingException"};
  ObjectDefinition* root = RuntimeExceptionClassDefinition();
  for (const char* name : names) {
    ObjectDefinition* d = FindIntrinsicClass(string(name));
    ASSERT_NE(nullptr, d) << name;
    // The root and its subclasses have the same size: a subclass adds no fields, which fits
    // reading any of them through RuntimeExceptionObject.
    EXPECT_EQ(32, d->objectSize) << name;
    EXPECT_EQ(1, d->consoleSafe) << name;
    EXPECT_EQ(1, d->staticRows) << name;
    // strcmp gives 0 only for EndException, so flag1 must be 0 there and 1 for the other names.
    EXPECT_EQ(strcmp(name, "EndException") != 0 ? 1 : 0, d->flag1) << name;
    // The hierarchy is flat: each class but the root derives directly from the root, not from
    // another exception class.
    if (d != root) EXPECT_EQ(root, d->super) << name;
    // The class is looked up a second way, as the runtime class made from the definition, and its
    // instance size must agree with the definition's.
    RuntimeClass* c = RuntimeLookupClass(string(name).Storage());
    ASSERT_NE(nullptr, c) << name;
    EXPECT_EQ(32, c->instanceSize) << name;
  }
  EXPECT_EQ(ObjectClassDefinition(), root->super);
  EXPECT_EQ((void*)RuntimeExceptionFinalizer, TestEntryPointCode("RuntimeExceptionFinalizer"));
}

TEST(ExceptionClasses, ThePropertiesReadAndWriteTheFieldsAndTheMessageIsReleased) {
  RegisterExceptionClasses();
  RuntimeClass* c = RuntimeLookupClass(string("NilObjectException").Storage());
  ASSERT_NE(nullptr, c);
  // Asserted because entries 0 and 1 of the property table are used below without another check.
  ASSERT_EQ(2, c->propertyCount);
  RuntimeObject* o = RuntimeNewObject(c);
  EXPECT_STREQ("ErrorNumber%i4%", stringStorage::CString(c->propertyTable[0].text));
  EXPECT_STREQ("Message%s%", stringStorage::CString(c->propertyTable[1].text));
  // A setter takes the object, the parameter stored with its property table entry, and then the
  // new value. The types must match the property's declared type, since the table's pointers are
  // cast to them unchecked.
  typedef void (*IntSetter)(RuntimeObject*, int32_t, int32_t);
  typedef void (*StringSetter)(RuntimeObject*, int32_t, stringStorage*);
  ((IntSetter)c->propertyTable[0].setter)(o, c->propertyTable[0].parameter, 42);
  string message("gone");
  ((StringSetter)c->propertyTable[1].setter)(o, c->propertyTable[1].parameter, message.Storage());
  RuntimeExceptionObject* e = (RuntimeExceptionObject*)o;
  EXPECT_EQ(42, e->errorNumber);
  // The field holds the very same storage, not a copy of the text.
  EXPECT_EQ(message.Storage(), e->message);
  // One reference belongs to the local string and one to the field, so the setter added its own.
  EXPECT_EQ(2, message.Storage()->mRefCount);
  // Gives up the only reference to the object. Its end must release the message, which takes the
  // count from 2 back to 1; a count still at 2 would mean a leaked string.
  RuntimeUnlockObject(o);
  EXPECT_EQ(1, message.Storage()->mRefCount);
}

}  // namespace

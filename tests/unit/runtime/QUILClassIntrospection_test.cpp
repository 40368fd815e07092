// The plug-in interface's view of run-time classes: signature texts read
// back as declarations, the method and property enumerations, the object
// method loader, and property access by name with its conversions.
#include <gtest/gtest.h>

#include "FailureCapture.h"
#include "PluginTestSupport.h"
#include "objects/classes/PropertyAccessors.h"
#include "objects/variants/VariantBoxes.h"
#include "objects/variants/VariantRecords.h"
#include "runtime/plugins/PluginClasses.h"
#include "runtime/plugins/PluginSignatureText.h"
#include "runtime/plugins/QUILClassMethods.h"
#include "runtime/plugins/QUILPropertyAccess.h"
#include "runtime/plugins/QUILStrings.h"

namespace {

std::string Text(const string& s) { return s.CString(); }

TEST(PluginSignatureText, DeclarationsFromSignatures) {
  struct Case {
    const char* signature;
    bool skipSelf;
    const char* declaration;
  } cases[] = {
      {"=Text%%o<C>s", false, "Sub Text(param0 As C, Assigns param1 As String)"},
      {"=Text%%o<C>s", true, "Sub Text(Assigns param1 As String)"},
      {"Item%o<MenuItem>%o<MenuItem>i4", true, "Function Item(param1 As Integer) As MenuItem"},
      {"Item%o<MenuItem>%o<MenuItem>i4", false,
       "Function Item(param0 As MenuItem, param1 As Integer) As MenuItem"},
      {"Menu.Item%s%o<Menu>", true, "Function Item() As String"},
      {"Fill%%o<G>&i4a2f8A1s", false,
       "Sub Fill(param0 As G, ByRef param1 As Integer, param2(,) As Double, param3() As String)"},
      {"=Cell%%o<L>i4&c", false, "Sub Cell(param0 As L, param1 As Integer, Assigns ByRef param2 As Color)"},
      {"Sizes%%o<X>i1i2i8u1u2u4u8bpf4", true,
       "Sub Sizes(param1 As Byte, param2 As Short, param3 As Long, param4 As UByte, "
       "param5 As UShort, param6 As UInteger, param7 As ULong, param8 As Boolean, "
       "param9 As Ptr, param10 As Single)"},
      // Codes without a declarable name: an empty type; odd digits take two
      // characters, other letters one.
      {"Odd%z%o<X>i3wf", true, "Function Odd(param1 As , param2 As , param3 As ) As "},
      {"Rows%a1i4%o<X>", true, "Function Rows() As Integer()"},
      // Texts cut short read as far as they go.
      {"Cut%%o<Unended", false, "Sub Cut(param0 As Unended)"},
      {"NoPercent", false, "Sub NoPercent()"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Text(DeclarationFromSignature(c.signature, c.skipSelf)), c.declaration)
        << c.signature;
  EXPECT_EQ(SignatureMemberName("Menu.=Text%%o<C>s"), "Text");
}

TEST(PluginSignatureText, FaultyCodesAreReported) {
  FailureCapture failures;
  EXPECT_EQ(Text(DeclarationFromSignature("Rows%%o<X>a0i4", false)),
            "Sub Rows(param0 As X, param1() As Integer)");
  EXPECT_EQ(Text(DeclarationFromSignature("=Nothing%%", false)), "Sub Nothing()");
  ASSERT_EQ(failures.conditions().size(), 2u);
  EXPECT_EQ(failures.conditions()[0], "dimensions > 0");
  EXPECT_EQ(failures.conditions()[1], "-1 != lastParamDeclStart");
  // A dimension count no class declares is not built into a text of commas.
  EXPECT_EQ(Text(DeclarationFromSignature("Big%%a999999999999i4", false)), "Sub Big(param0 As )");
  EXPECT_EQ(Text(PropertyDeclarationFromCode(string("Cells"), "a2s%")), "Cells(,) As String");
  EXPECT_EQ(Text(PropertyDeclarationFromCode(string("Left"), "i4%")), "Left As Integer");
}

// A class made by hand as compiled code makes its classes.
struct HandClass {
  HandClass(const char* name, int32_t members, int32_t properties, RuntimeClass* base = nullptr,
            int32_t interfaces = 0) {
    c = RuntimeNewClass(base, 0, interfaces, 0, members, properties);
    c->className = string(name).ExtractStringStorage();
    c->instanceSize = 64;
    object.runtimeClass = c;
  }
  void Member(int32_t i, void* routine, const char* signature) {
    c->memberTable[i].routine = routine;
    c->memberTable[i].text = string(signature).ExtractStringStorage();
  }
  // A row set again lets go of the text it held.
  void Property(int32_t i, const char* text, void* getter, void* setter, int32_t parameter = 0) {
    RuntimeUnlockString(c->propertyTable[i].text);
    c->propertyTable[i] = {string(text).ExtractStringStorage(), parameter, getter, setter};
  }
  RuntimeClass* c;
  // Only the class field of this object is read.
  RuntimeObject object = {};
};

int32_t ItemRoutine(RuntimeObject*, int32_t) { return 0; }
int32_t ItemSetter(RuntimeObject*, int32_t, int32_t) { return 0; }

TEST(QUILClassMethods, EnumerationAndTheObjectMethodLoader) {
  static QUILclassDefinition base = {7, "IntroBase", nullptr, 0};
  static QUILclassDefinition item = {7, "IntroItem", "IntroBase", 0};
  {
    ScopedPlugin plugin(7);
    PluginRegisterClass(&base);
    PluginRegisterClass(&item);
  }
  LinkPluginClasses(nullptr);
  HandClass k("IntroItem", 3, 0);
  k.Member(0, (void*)&ItemRoutine, "Item%o<IntroItem>%o<IntroItem>i4");
  k.Member(1, (void*)&ItemSetter, "=Item%%o<IntroItem>i4i4");
  k.Member(2, nullptr, "Gone%%o<IntroItem>");

  EXPECT_EQ(QUILCountClassMethods(k.c), 3);
  void* routine = nullptr;
  QUILstringStruct* declaration = string("held").ExtractStringStorage();
  QUILstringStruct* held = declaration;
  QUILLockString(held);
  ASSERT_TRUE(QUILGetClassMethod(k.c, 1, &routine, &declaration));
  EXPECT_EQ(routine, (void*)&ItemSetter);
  EXPECT_STREQ(StringGetCString(declaration),
               "Sub Item(param0 As IntroItem, param1 As Integer, Assigns param2 As Integer)");
  EXPECT_EQ(declaration->mRefCount, 1);
  EXPECT_EQ(held->mRefCount, 1);  // the reference the out pointer held is gone
  QUILUnlockString(held);
  QUILUnlockString(declaration);
  EXPECT_FALSE(QUILGetClassMethod(k.c, 2, &routine, nullptr));   // no routine
  EXPECT_FALSE(QUILGetClassMethod(k.c, 3, &routine, nullptr));
  EXPECT_FALSE(QUILGetClassMethod(k.c, -1, &routine, nullptr));
  EXPECT_FALSE(QUILGetClassMethod(nullptr, 0, &routine, nullptr));

  struct Case {
    const char* declaration;
    void* found;
  } cases[] = {
      {"Function Item(index As Integer) As IntroItem", (void*)&ItemRoutine},
      {"function item(i as integer) as introitem", (void*)&ItemRoutine},
      {"Function Item(index As Integer) As IntroBase", (void*)&ItemRoutine},  // a super class
      {"Function Item(index As Double) As IntroItem", nullptr},
      {"Function Item(ByRef index As Integer) As IntroItem", nullptr},
      {"Function Item(index As Integer) As Integer", nullptr},
      {"Sub Item(index As Integer, Assigns v As Integer)", (void*)&ItemSetter},
      {"Sub Gone()", nullptr},
      {"not a declaration (", nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QUILLoadObjectMethod(&k.object, c.declaration), c.found) << c.declaration;
  EXPECT_EQ(QUILLoadObjectMethod(nullptr, cases[0].declaration), nullptr);
  FailureCapture failures;
  EXPECT_EQ(QUILCountClassMethods(nullptr), 0);
  EXPECT_EQ(failures.conditions(), std::vector<std::string>{"classDef"});
}

double gRatio = 2.9;
int32_t gGetterCalls = 0;
double RatioGetter(RuntimeObject*, int32_t) {
  gGetterCalls++;
  return gRatio;
}
float HalfGetter(RuntimeObject*, int32_t) { return -1.75f; }
int32_t SerialGetter(RuntimeObject*, int32_t) {
  gGetterCalls++;
  return 7;
}
int32_t gStored = 0;
double gStoredDouble = 0;
void StoreInt(RuntimeObject*, int32_t, int32_t v) { gStored = v; }
void StoreDouble(RuntimeObject*, int32_t, double v) { gStoredDouble = v; }
RuntimeObject* gStoredObject = nullptr;
void StoreObject(RuntimeObject*, int32_t, RuntimeObject* v) { gStoredObject = v; }
int32_t Answer(RuntimeObject*) { return 42; }

TEST(QUILClassProperties, AccessorsGivenToPlugins) {
  HandClass k("PropsHand", 0, 6);
  k.Property(0, "Count%i4%", (void*)1, (void*)1, 24);
  k.Property(1, "Title%s%", (void*)1, nullptr, 28);
  k.Property(2, "Ratio%f8%", (void*)1, (void*)1, 32);
  k.Property(3, "Own%o<PropsHand>%", (void*)&RatioGetter, nullptr);
  k.Property(4, "Odd%z%", (void*)1, (void*)1);
  k.Property(5, "Rows%a1i4%", (void*)1, (void*)1, 36);
  EXPECT_EQ(QUILCountClassProperties(k.c), 6);
  EXPECT_EQ(QUILCountClassProperties(nullptr), 0);
  struct Case {
    int32_t index;
    void* getter;
    void* setter;
    const char* declaration;
  } cases[] = {
      {0, (void*)&intGetter, (void*)&intSetter, "Count As Integer"},
      {1, (void*)&stringGetter, nullptr, "Title As String"},
      {2, (void*)&doubleGetter, (void*)&doubleSetter, "Ratio As Double"},
      {3, (void*)&RatioGetter, nullptr, "Own As PropsHand"},
      {4, nullptr, nullptr, "Odd As "},
      {5, (void*)&arrayGetter, (void*)&arraySetter, "Rows() As Integer"},
  };
  for (const Case& c : cases) {
    void* getter = (void*)-1;
    void* setter = (void*)-1;
    int32_t parameter = -1;
    QUILstringStruct* declaration = nullptr;
    ASSERT_TRUE(QUILGetClassProperty(k.c, c.index, &getter, &setter, &parameter, &declaration));
    EXPECT_EQ(getter, c.getter) << c.index;
    EXPECT_EQ(setter, c.setter) << c.index;
    EXPECT_EQ(parameter, k.c->propertyTable[c.index].parameter);
    EXPECT_STREQ(StringGetCString(declaration), c.declaration);
    QUILUnlockString(declaration);
  }
  EXPECT_TRUE(QUILGetClassProperty(k.c, 0, nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(QUILGetClassProperty(k.c, -1, nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(QUILGetClassProperty(k.c, 6, nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(QUILGetClassProperty(nullptr, 0, nullptr, nullptr, nullptr, nullptr));
}

TEST(QUILPropertyAccess, GettersConvertByDeclaredType) {
  HandClass k("PropsGet", 1, 4);
  k.Property(0, "Ratio%f8%", (void*)&RatioGetter, nullptr);
  k.Property(1, "Serial%i4%", (void*)&SerialGetter, nullptr);
  k.Property(2, "Half%f4%", (void*)&HalfGetter, (void*)&StoreDouble);
  k.Property(3, "Quiet%i4%", nullptr, (void*)&StoreInt);
  k.Member(0, (void*)&Answer, "Answer%i4%o<PropsGet>");

  for (double value : {2.9, -2.9}) {
    gRatio = value;
    int32_t i = 0;
    ASSERT_TRUE(QUILGetPropValueInt(&k.object, "Ratio", &i));
    EXPECT_EQ(i, value > 0 ? 2 : -2);
  }
  double d = 0;
  ASSERT_TRUE(QUILGetPropValueDouble(&k.object, "serial", &d));
  EXPECT_EQ(d, 7.0);
  ASSERT_TRUE(QUILGetPropValueDouble(&k.object, "Half", &d));
  EXPECT_EQ(d, -1.75);
  int32_t i = 0;
  ASSERT_TRUE(QUILGetPropValueInt(&k.object, "HALF", &i));
  EXPECT_EQ(i, -1);

  // A String getter does not read an Integer property: the getter is not called.
  gGetterCalls = 0;
  QUILstringStruct* s = nullptr;
  EXPECT_FALSE(QUILGetPropValueString(&k.object, "Serial", &s));
  unsigned char b = 0;
  EXPECT_FALSE(QUILGetPropValueBool(&k.object, "Serial", &b));
  RuntimeObject* o = nullptr;
  EXPECT_FALSE(QUILGetPropValueObject(&k.object, "Serial", &o));
  EXPECT_EQ(gGetterCalls, 0);
  EXPECT_FALSE(QUILGetPropValueInt(&k.object, "Serial", nullptr));
  EXPECT_FALSE(QUILGetPropValueInt(nullptr, "Serial", &i));
  EXPECT_FALSE(QUILGetPropValueInt(&k.object, nullptr, &i));

  // Read-only refuses the setter; write-only the getter.
  EXPECT_FALSE(QUILSetPropValueInt(&k.object, "Serial", 3));
  EXPECT_TRUE(QUILGetPropValueInt(&k.object, "Serial", &i));
  EXPECT_FALSE(QUILGetPropValueInt(&k.object, "Quiet", &i));
  EXPECT_TRUE(QUILSetPropValueInt(&k.object, "Quiet", 3));
  EXPECT_EQ(gStored, 3);

  // A method without parameters stands in for a missing property; its value
  // is delivered, but the call still answers false.
  i = 0;
  EXPECT_FALSE(QUILGetPropValueInt(&k.object, "Answer", &i));
  EXPECT_EQ(i, 42);
  i = 0;
  EXPECT_FALSE(QUILGetPropValueInt(&k.object, "answer", &i));  // remembered as no property
  EXPECT_EQ(i, 42);
  // Any object answers "Value" as an object with itself, locked.
  RuntimeObject* counted = RuntimeNewObject(k.c);
  ASSERT_TRUE(QUILGetPropValueObject(counted, "value", &o));
  EXPECT_EQ(o, counted);
  EXPECT_EQ(counted->refCount, 2);
  RuntimeUnlockObject(counted);
  RuntimeUnlockObject(counted);
}

TEST(QUILPropertyAccess, LookupsAreCachedPerClass) {
  HandClass k("PropsCache", 0, 1);
  k.Property(0, "Serial%i4%", (void*)&SerialGetter, nullptr);
  int32_t i = 0;
  ASSERT_TRUE(QUILGetPropValueInt(&k.object, "Serial", &i));
  // Run-time classes do not change: a later change of the table is not seen.
  k.Property(0, "Serial%i4%", nullptr, nullptr);
  ASSERT_TRUE(QUILGetPropValueInt(&k.object, "SERIAL", &i));
  EXPECT_EQ(i, 7);
}

int32_t BaseValueGetter(RuntimeObject*, int32_t) { return 1; }
int32_t OwnValueGetter(RuntimeObject*, int32_t) { return 2; }

// A subclass that declares a property of its superclass again (as ComboBox
// does with PopupMenu's Text) has both rows in its table, the superclass's
// first; a plug-in asking by name reaches the subclass's own accessor, and
// the superclass still reaches its own.
TEST(QUILPropertyAccess, APropertyDeclaredAgainIsTheSubclasss) {
  HandClass base("PropsBase", 0, 2);
  base.Property(0, "Value2%i4%", (void*)&BaseValueGetter, nullptr);
  base.Property(1, "Other%i4%", (void*)&SerialGetter, nullptr);
  HandClass sub("PropsSub", 0, 3, base.c);
  sub.Property(2, "value2%i4%", (void*)&OwnValueGetter, nullptr);
  int32_t i = 0;
  ASSERT_TRUE(QUILGetPropValueInt(&sub.object, "Value2", &i));
  EXPECT_EQ(i, 2);
  ASSERT_TRUE(QUILGetPropValueInt(&base.object, "Value2", &i));
  EXPECT_EQ(i, 1);
  ASSERT_TRUE(QUILGetPropValueInt(&sub.object, "Other", &i));
  EXPECT_EQ(i, 7);
}

// The getters read the values of variants under "Value" and the typed
// names, and their kind under "Type"; nothing is raised for an object that
// is no variant.
TEST(QUILPropertyAccess, VariantValues) {
  RuntimeObject* ratio = doubleToVariant(2.9);
  RuntimeObject* seven = intToVariant(7);
  RuntimeObject* yes = stringToVariant(string("True").Storage());
  int32_t i = 0;
  ASSERT_TRUE(QUILGetPropValueInt(ratio, "Value", &i));
  EXPECT_EQ(i, 2);
  ASSERT_TRUE(QUILGetPropValueInt(ratio, "type", &i));
  EXPECT_EQ(i, QN_VARTYPE_DOUBLE);
  double d = 0;
  ASSERT_TRUE(QUILGetPropValueDouble(seven, "DoubleValue", &d));
  EXPECT_EQ(d, 7.0);
  QUILstringStruct* s = nullptr;
  ASSERT_TRUE(QUILGetPropValueString(seven, "StringValue", &s));
  EXPECT_STREQ(StringGetCString(s), "7");
  QUILUnlockString(s);
  unsigned char b = 0;
  ASSERT_TRUE(QUILGetPropValueBool(yes, "BooleanValue", &b));
  EXPECT_EQ(b, 1);
  EXPECT_FALSE(QUILGetPropValueInt(ratio, "IntegerValu", &i));

  HandClass plain("PropsPlain", 0, 0);
  RuntimeObject* o = RuntimeNewObject(plain.c);
  EXPECT_FALSE(QUILGetPropValueInt(o, "Value", &i));
  RuntimeObject* date = nullptr;
  EXPECT_FALSE(QUILGetPropValueObject(o, "DateValue", &date));
  EXPECT_EQ(date, nullptr);
  ASSERT_TRUE(QUILGetPropValueInt(o, "Type", &i));
  EXPECT_EQ(i, QN_VARTYPE_OBJECT);
  for (RuntimeObject* v : {ratio, seven, yes, o}) RuntimeUnlockObject(v);
}

// A plug-in's automatic Double property keeps a 32-bit integer field: it is
// read and written as one, never through a floating result.
TEST(QUILPropertyAccess, AutomaticFloatingPropertiesAreIntegerFields) {
  HandClass k("PropsAuto", 0, 2);
  k.Property(0, "Level%f8%", (void*)&intGetter, (void*)&intSetter, 24);
  k.Property(1, "Scale%f4%", (void*)&intGetter, (void*)&intSetter, 28);
  RuntimeObject* o = RuntimeNewObject(k.c);
  ASSERT_TRUE(QUILSetPropValueDouble(o, "Level", -2.9));
  EXPECT_EQ(intGetter(o, 24), -2);
  ASSERT_TRUE(QUILSetPropValueInt(o, "Scale", 6));
  EXPECT_EQ(intGetter(o, 28), 6);
  double d = 0;
  ASSERT_TRUE(QUILGetPropValueDouble(o, "Level", &d));
  EXPECT_EQ(d, -2.0);
  int32_t i = 0;
  ASSERT_TRUE(QUILGetPropValueInt(o, "Scale", &i));
  EXPECT_EQ(i, 6);
  // The floating-point stack is left as it was: arithmetic still works.
  volatile double x = 1.5;
  EXPECT_EQ(x * 2, 3.0);
  RuntimeUnlockObject(o);
}

// Only a property of a class type holds an object, and no value type of the
// plug-in interface is an array: a pointer, an unsigned or short number, or
// an array whose elements are Strings must not reach a plug-in as an object
// or a string, nor be replaced by one.
TEST(QUILPropertyAccess, OnlyClassTypedPropertiesCarryObjectsAndArraysNothing) {
  HandClass k("PropsForeign", 0, 6);
  k.Property(0, "Handle%p%", (void*)&SerialGetter, (void*)&StoreInt);
  k.Property(1, "Width%u4%", (void*)&SerialGetter, (void*)&StoreInt);
  k.Property(2, "Code%z%", (void*)&SerialGetter, (void*)&StoreInt);
  k.Property(3, "Cells%a2s%", (void*)&SerialGetter, (void*)&StoreObject);
  k.Property(4, "Items%a1o<PropsForeign>%", (void*)&SerialGetter, (void*)&StoreObject);
  k.Property(5, "Rows%a1i4%", (void*)&SerialGetter, (void*)&StoreInt);
  gGetterCalls = 0;
  gStored = 0;
  gStoredObject = (RuntimeObject*)-1;
  for (const char* name : {"Handle", "Width", "Code", "Cells", "Items"}) {
    RuntimeObject* o = (RuntimeObject*)-1;
    EXPECT_FALSE(QUILGetPropValueObject(&k.object, name, &o)) << name;
    EXPECT_EQ(o, (RuntimeObject*)-1) << name;
    EXPECT_FALSE(QUILSetPropValueObject(&k.object, name, nullptr)) << name;
  }
  QUILstringStruct* s = nullptr;
  EXPECT_FALSE(QUILGetPropValueString(&k.object, "Cells", &s));
  EXPECT_FALSE(QUILSetPropValueString(&k.object, "Cells", string("x").Storage()));
  int32_t i = 0;
  EXPECT_FALSE(QUILGetPropValueInt(&k.object, "Rows", &i));
  EXPECT_FALSE(QUILSetPropValueInt(&k.object, "Rows", 5));
  EXPECT_EQ(gGetterCalls, 0);
  EXPECT_EQ(gStored, 0);
  EXPECT_EQ(gStoredObject, (RuntimeObject*)-1);
}

TEST(QUILPropertyAccess, SettersConvertAndCheckClasses) {
  HandClass k("PropsSet", 0, 5);
  k.Property(0, "Count%i4%", nullptr, (void*)&StoreInt);
  k.Property(1, "Ratio%f8%", nullptr, (void*)&StoreDouble);
  k.Property(2, "Owner%o<PropsBase>%", nullptr, (void*)&StoreObject);
  k.Property(3, "Runner%o<PropsRunnable>%", nullptr, (void*)&StoreObject);
  k.Property(4, "Anything%o<Object>%", nullptr, (void*)&StoreObject);

  EXPECT_TRUE(QUILSetPropValueDouble(&k.object, "Count", -2.9));
  EXPECT_EQ(gStored, -2);
  EXPECT_TRUE(QUILSetPropValueInt(&k.object, "Ratio", 5));
  EXPECT_EQ(gStoredDouble, 5.0);
  EXPECT_FALSE(QUILSetPropValueString(&k.object, "Count", nullptr));
  EXPECT_FALSE(QUILSetPropValueBoolean(&k.object, "Count", 1));
  EXPECT_FALSE(QUILSetPropValueObject(&k.object, "Count", nullptr));

  HandClass base("PropsBase", 0, 0);
  HandClass derived("PropsDerived", 0, 0, base.c);
  HandClass runner("PropsRunner", 0, 0, nullptr, 1);
  HandClass runnable("PropsRunnable", 0, 0);
  runner.c->interfaces[0].interfaceClass = runnable.c;
  HandClass other("PropsOther", 0, 0);
  struct Case {
    const char* property;
    RuntimeObject* value;
    bool taken;
  } cases[] = {
      {"Owner", &derived.object, true}, {"Owner", &base.object, true},
      {"Owner", &other.object, false},  {"Owner", nullptr, true},
      {"Runner", &runner.object, true}, {"Runner", &other.object, false},
      {"Anything", &other.object, true},
  };
  for (const Case& c : cases) {
    gStoredObject = (RuntimeObject*)-1;
    EXPECT_EQ(QUILSetPropValueObject(&k.object, c.property, c.value), c.taken) << c.property;
    EXPECT_EQ(gStoredObject, c.taken ? c.value : (RuntimeObject*)-1) << c.property;
  }
}

}  // namespace

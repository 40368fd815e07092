// The font-group rows a text control makes with one builder call: their
// names, types, flags and parameters, the entry points they bring into the
// table, and the accessors working through the built definition as
// compiled code calls them.
#include <gtest/gtest.h>
#include <stddef.h>

#include <string>
#include <vector>

#include "ui/controlbase/Control.h"
#include "ui/controlbase/FontGroupRows.h"
#include "objects/classes/ClassSpec.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/strings/String.h"

namespace {

// A text control as a class lays it out: its own field first, then the
// font group (not at the start of its own fields, so that positions count).
struct ProbeObject {
  // Must stay the first member: the second test casts a RuntimeObject pointer straight to
  // ProbeObject, which fits only while the control's fixed fields lie at offset 0.
  ControlObject control;
  int32_t value;
  ControlFontGroup font;
};

// Declared ahead because the two need each other: kProbeClass takes this function's address, and
// the function's body takes kProbeClass as a template argument.
ObjectDefinition* ProbeClassDefinition();

constexpr PropertySpec kOwnProperties[] = {
    FieldProperty("Value", gIntegerType, offsetof(ProbeObject, value)),
};
constexpr auto kProperties =
    JoinRows(kOwnProperties, FontGroupProperties(QN_FONT_GROUP_NAMES("probe"),
                                                 offsetof(ProbeObject, font)));
constexpr ClassSpec kProbeClass = ClassSpec("FontGroupProbe", ProbeClassDefinition,
                                            sizeof(ProbeObject))
                                      .Super(RectControlClassDefinition)
                                      .Properties(kProperties);
ObjectDefinition* ProbeClassDefinition() { return DefinitionOf<kProbeClass>(); }

// The same group built with the other name macro, which puts the prefix on the setters and leaves
// the getters under the shared functions' names. These rows join no class; the first test just
// compares them with the ones above.
constexpr auto kGenericGetters =
    FontGroupProperties(QN_FONT_GROUP_SETTER_NAMES("tabPanel"), offsetof(ProbeObject, font));

// A std::string must not be built from a null pointer, so a routine without a name turns into text
// that matches none of the expected names.
std::string Name(const Routine& r) { return r.name ? r.name : "(none)"; }

TEST(FontGroupRows, OneCallMakesTheFiveRowsUnderTheClassesNames) {
  constexpr size_t kFont = offsetof(ProbeObject, font);
  const struct {
    const char* name;
    const BuiltInType* type;
    const char* getter;
    const char* setter;
    void* getterCode;
    void* setterCode;
    // The offsets written as numbers follow the group's layout with a 4-byte string pointer: the
    // size at 4, two bytes wide, then the three one-byte flags at 6, 7 and 8.
    size_t position;
    const char* genericGetter;
  } rows[] = {
      {"TextFont", &gStringType, "probeTextFontGetter", "probeTextFontSetter",
       (void*)stringGetter, (void*)ControlTextFontSetter, kFont, "stringGetter"},
      {"TextSize", &gIntegerType, "probeTextSizeGetter", "probeTextSizeSetter",
       (void*)shortGetter, (void*)ControlTextSizeSetter, kFont + 4, "shortGetter"},
      {"Bold", &gBooleanType, "probeBoldGetter", "probeBoldSetter",
       (void*)ControlFontFlagGetter, (void*)ControlBoldSetter, kFont + 6, "boolGetter"},
      {"Italic", &gBooleanType, "probeItalicGetter", "probeItalicSetter",
       (void*)ControlFontFlagGetter, (void*)ControlItalicSetter, kFont + 7, "boolGetter"},
      {"Underline", &gBooleanType, "probeUnderlineGetter", "probeUnderlineSetter",
       (void*)ControlFontFlagGetter, (void*)ControlUnderlineSetter, kFont + 8, "boolGetter"},
  };
  // Value has index 0 and the group's rows follow at 1 to 5. A wrong count ends the test here,
  // before the loop indexes up to element 5.
  ASSERT_EQ(kProperties.size(), 6u);
  for (size_t i = 0; i < 5; ++i) {
    const PropertySpec& p = kProperties[i + 1];
    EXPECT_STREQ(p.name, rows[i].name);
    EXPECT_TRUE(p.type.Is(*rows[i].type)) << p.name;
    EXPECT_EQ(Name(p.getter), rows[i].getter);
    EXPECT_EQ(Name(p.setter), rows[i].setter);
    EXPECT_EQ(p.getter.Code(), rows[i].getterCode) << p.name;
    EXPECT_EQ(p.setter.Code(), rows[i].setterCode) << p.name;
    EXPECT_EQ(p.parameter, (int32_t)rows[i].position) << p.name;
    EXPECT_EQ(p.flags, (uint32_t)kRowNoFlags) << p.name;

    // The generic getters stand under their own names.
    const PropertySpec& g = kGenericGetters[i];
    EXPECT_EQ(Name(g.getter), rows[i].genericGetter);
    // Adding 5 skips the letters of "probe": probeBoldSetter leaves BoldSetter, so the expected
    // name is tabPanelBoldSetter.
    EXPECT_EQ(Name(g.setter), "tabPanel" + std::string(rows[i].setter + 5));
    EXPECT_EQ(g.setter.Code(), rows[i].setterCode);
    EXPECT_EQ(g.parameter, (int32_t)rows[i].position);
  }

  // The class brings its names into the entry-point table.
  std::vector<Routine> routines;
  ClassSpecRoutines(kProbeClass, &routines);
  for (const auto& row : rows) {
    // Counts name and code together, since the three flag getters share one function and differ by
    // name. Getter and setter add one each, so 2 is right; a missing routine gives less and a
    // doubled one more.
    int found = 0;
    for (const Routine& r : routines) {
      if (Name(r) == row.getter) found += r.Code() == row.getterCode;
      if (Name(r) == row.setter) found += r.Code() == row.setterCode;
    }
    EXPECT_EQ(found, 2) << row.name;
  }
}

// Compiled code calls a property's accessors with the row's parameter.
InstanceVariable* PropertyNamed(ObjectDefinition* d, const char* name) {
  for (InstanceVariable* p = d->properties; p; p = p->Next())
    if (p->name.CompareWithCase(name) == 0) return p;
  return nullptr;
}

TEST(FontGroupRows, TheBuiltAccessorsStoreAndReadTheGroupsFields) {
  ObjectDefinition* d = ProbeClassDefinition();
  RuntimeObject* control = DefinitionNewInstance(d);
  ASSERT_NE(control, nullptr);
  ProbeObject* fields = reinterpret_cast<ProbeObject*>(control);
  using IntSetter = void (*)(RuntimeObject*, int32_t, int32_t);
  using IntGetter = int32_t (*)(RuntimeObject*, int32_t);
  using TextSetter = void (*)(RuntimeObject*, int32_t, stringStorage*);
  using TextGetter = stringStorage* (*)(RuntimeObject*, int32_t);

  InstanceVariable* font = PropertyNamed(d, "TextFont");
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font->setterName, "probeTextFontSetter");
  string courier("Courier");
  ((TextSetter)font->setter)(control, font->parameter, courier.Storage());
  // Adopt takes over the reference the getter hands back, so it is released with this local.
  string read = string::Adopt(((TextGetter)font->getter)(control, font->parameter));
  EXPECT_STREQ(read.CString(), "Courier");

  // The text size is kept in 16 bits and read back signed: 70000 - 65536 = 4464, and -1 stays -1.
  // Bold turns 5 into 1. Order counts: the size ends at -1 for the direct check below, and Bold
  // goes back to 0 after being set.
  const struct {
    const char* property;
    int32_t set, read;
  } cases[] = {{"TextSize", 70000, 4464}, {"TextSize", -1, -1}, {"Bold", 5, 1},
               {"Italic", 1, 1},          {"Underline", 1, 1},  {"Bold", 0, 0}};
  for (const auto& c : cases) {
    InstanceVariable* p = PropertyNamed(d, c.property);
    ASSERT_NE(p, nullptr) << c.property;
    ((IntSetter)p->setter)(control, p->parameter, c.set);
    EXPECT_EQ(((IntGetter)p->getter)(control, p->parameter), c.read) << c.property << c.set;
  }
  EXPECT_EQ(fields->font.textSize, -1);
  EXPECT_EQ(fields->font.italic, 1);
  EXPECT_EQ(fields->font.underline, 1);
  EXPECT_EQ(fields->value, 0) << "the field before the group is untouched";

  // The local takes over the stored text and the field is cleared, so the object goes away without
  // pointing at a string that something else releases.
  string old = string::Adopt(fields->font.textFont);
  fields->font.textFont = nullptr;
  RuntimeUnlockObject(control);
}

}  // namespace

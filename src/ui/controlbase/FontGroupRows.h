// The property rows of a text control's font group (ControlFontGroup,
// PaneAccessors.h): TextFont (String), TextSize (Integer), Bold, Italic and
// Underline (Boolean), in this order, with flags 0. Each row's parameter is
// its own field's position in the control; its setter stores the field and
// hands the pane the whole group as a font, its getter reads the field.
//
// Every text control names these accessors after itself, so a class gives
// its entry-name prefix and the group's position, in one row of its list:
//
//   constexpr auto kProperties = JoinRows(
//       kOwnProperties,
//       FontGroupProperties(QN_FONT_GROUP_NAMES("pushButton"),
//                           offsetof(PushButtonObject, font)));
//
// which names "pushButtonTextFontGetter" ... "pushButtonUnderlineSetter";
// the names reach the entry-point table with the class's rows. A class
// whose getters are the generic field getters under their own names
// (stringGetter, shortGetter, boolGetter) gives QN_FONT_GROUP_SETTER_NAMES.
#pragma once
#include <stddef.h>

#include <array>

#include "ui/controlbase/PaneAccessors.h"
#include "objects/classes/ClassSpec.h"
#include "objects/classes/PropertyAccessors.h"

// The entry names of a class's font-group accessors; a null getter name
// takes the generic field getter under its own name.
struct FontGroupNames {
  const char* textFontGetter;
  const char* textFontSetter;
  const char* textSizeGetter;
  const char* textSizeSetter;
  const char* boldGetter;
  const char* boldSetter;
  const char* italicGetter;
  const char* italicSetter;
  const char* underlineGetter;
  const char* underlineSetter;
};

// The names made of a prefix (a string literal) and the property's name
// with Getter or Setter.
#define QN_FONT_GROUP_NAMES(prefix)                                                        \
  (FontGroupNames{prefix "TextFontGetter", prefix "TextFontSetter", prefix "TextSizeGetter", \
                  prefix "TextSizeSetter", prefix "BoldGetter",     prefix "BoldSetter",     \
                  prefix "ItalicGetter",   prefix "ItalicSetter",   prefix "UnderlineGetter",  \
                  prefix "UnderlineSetter"})
#define QN_FONT_GROUP_SETTER_NAMES(prefix)                                                 \
  (FontGroupNames{nullptr, prefix "TextFontSetter", nullptr, prefix "TextSizeSetter",       \
                  nullptr, prefix "BoldSetter",     nullptr, prefix "ItalicSetter",         \
                  nullptr, prefix "UnderlineSetter"})

namespace font_group_rows {

constexpr PropertySpec Row(const char* name, TypeRef type, Routine getter, Routine setter,
                           size_t position) {
  return Property(name, type, getter, setter).Parameter((int32_t)position).Flags(kRowNoFlags);
}

// The getter under the class's name, or the generic one under its own.
constexpr Routine Getter(const char* name, Routine named, Routine generic) {
  return name ? named.As(name) : generic;
}

}  // namespace font_group_rows

// The five rows of the font group that starts at byte `position` of the
// control.
constexpr std::array<PropertySpec, 5> FontGroupProperties(const FontGroupNames& names,
                                                          size_t position) {
  using font_group_rows::Getter;
  using font_group_rows::Row;
  return {
      Row("TextFont", gStringType,
          Getter(names.textFontGetter, QN_ROUTINE(stringGetter), QN_ROUTINE(stringGetter)),
          QN_ROUTINE(ControlTextFontSetter).As(names.textFontSetter),
          position + offsetof(ControlFontGroup, textFont)),
      Row("TextSize", gIntegerType,
          Getter(names.textSizeGetter, QN_ROUTINE(shortGetter), QN_ROUTINE(shortGetter)),
          QN_ROUTINE(ControlTextSizeSetter).As(names.textSizeSetter),
          position + offsetof(ControlFontGroup, textSize)),
      Row("Bold", gBooleanType,
          Getter(names.boldGetter, QN_ROUTINE(ControlFontFlagGetter), QN_ROUTINE(boolGetter)),
          QN_ROUTINE(ControlBoldSetter).As(names.boldSetter),
          position + offsetof(ControlFontGroup, bold)),
      Row("Italic", gBooleanType,
          Getter(names.italicGetter, QN_ROUTINE(ControlFontFlagGetter), QN_ROUTINE(boolGetter)),
          QN_ROUTINE(ControlItalicSetter).As(names.italicSetter),
          position + offsetof(ControlFontGroup, italic)),
      Row("Underline", gBooleanType,
          Getter(names.underlineGetter, QN_ROUTINE(ControlFontFlagGetter),
                 QN_ROUTINE(boolGetter)),
          QN_ROUTINE(ControlUnderlineSetter).As(names.underlineSetter),
          position + offsetof(ControlFontGroup, underline)),
  };
}

// The descriptions of StyledText, StyleRun, Range and Paragraph.
#include <stddef.h>

#include "controls/styledtext/StyledText.h"
#include "objects/classes/ClassSpec.h"

namespace {

// Length may be left out: one character.
constexpr ParameterSpec kStartLength[] = {{"Start", gIntegerType},
                                          {"Length", gIntegerType, kParamOptional, 1}};
// Shared by the members that take a single index; it has no default, so it must be given.
constexpr ParameterSpec kIndex[] = {{"Index", gIntegerType}};
// Run stands before Index because InsertStyledTextRun takes them in that order after self. The
// type is named by its definition function, which StyledText.h declares, so the table can stand
// before the class it speaks of.
constexpr ParameterSpec kRunIndex[] = {{"Run", StyleRunClassDefinition},
                                       {"Index", gIntegerType}};
constexpr ParameterSpec kRun[] = {{"Run", StyleRunClassDefinition}};
// The text may be left out when a run is made; 0 is then its default.
constexpr ParameterSpec kV[] = {{"v", gStringType, kParamOptional, 0}};

// Text goes through routines, not a field, because a StyledTextObject holds only its delegate and
// no text of its own.
constexpr PropertySpec kStyledTextProperties[] = {
    Property("Text", gStringType, QN_ROUTINE(StyledTextGetter), QN_ROUTINE(StyledTextSetter)),
};

// One member for reading and assigning, with the same Start and Length for both. The setter takes
// the assigned value after them, so setting Bold(2, 3) to true reaches StyledTextSetBold with 2, 3
// and 1.
#define QN_RANGE_MEMBER(Name, Type, Get, Set) \
  Function(Name, Type, kStartLength, QN_ROUTINE(Get)).Setter(QN_ROUTINE(Set))

// The parameter tables must match the routines' signatures in StyledText.h. ParagraphAlignment has
// an empty getter and a setter only; an alignment is read from the object that Paragraph answers.
constexpr MethodSpec kStyledTextMethods[] = {
    QN_RANGE_MEMBER("Bold", gBooleanType, StyledTextGetBold, StyledTextSetBold),
    QN_RANGE_MEMBER("Italic", gBooleanType, StyledTextGetItalic, StyledTextSetItalic),
    QN_RANGE_MEMBER("Underline", gBooleanType, StyledTextGetUnderline, StyledTextSetUnderline),
    QN_RANGE_MEMBER("Font", gStringType, StyledTextGetFont, StyledTextSetFont),
    QN_RANGE_MEMBER("Size", gIntegerType, StyledTextGetSize, StyledTextSetSize),
    QN_RANGE_MEMBER("TextColor", gColorType, StyledTextGetColor, StyledTextSetColor),
    Function("StyleRunCount", gIntegerType, QN_ROUTINE(StyledTextRunCountGetter)),
    Function("StyleRun", StyleRunClassDefinition, kIndex, QN_ROUTINE(StyledTextRunGetter)),
    Function("StyleRunRange", RangeClassDefinition, kIndex, QN_ROUTINE(TextRangeGetter)),
    Sub("InsertStyleRun", kRunIndex, QN_ROUTINE(InsertStyledTextRun)),
    Sub("AppendStyleRun", kRun, QN_ROUTINE(AppendStyledTextRun)),
    Sub("RemoveStyleRun", kIndex, QN_ROUTINE(RemoveStyledTextRun)),
    Function("ParagraphCount", gIntegerType, QN_ROUTINE(StyledTextParagraphCountGetter)),
    Function("Paragraph", ParagraphClassDefinition, kIndex,
             QN_ROUTINE(StyledTextParagraphGetter)),
    Function("ParagraphAlignment", gIntegerType, kIndex, Routine())
        .Setter(QN_ROUTINE(StyledTextSetAlignment)),
};
#undef QN_RANGE_MEMBER

// These go straight to the object's memory, so each type must fit the width of its field: one byte
// for the flags, four for the size and the colour. No routine runs when one is assigned.
constexpr PropertySpec kStyleRunProperties[] = {
    FieldProperty("Bold", gBooleanType, offsetof(StyleRunObject, bold)),
    FieldProperty("Italic", gBooleanType, offsetof(StyleRunObject, italic)),
    FieldProperty("Underline", gBooleanType, offsetof(StyleRunObject, underline)),
    FieldProperty("TextColor", gColorType, offsetof(StyleRunObject, textColor)),
    FieldProperty("Font", gStringType, offsetof(StyleRunObject, font)),
    FieldProperty("Size", gIntegerType, offsetof(StyleRunObject, size)),
    FieldProperty("Text", gStringType, offsetof(StyleRunObject, text)),
};

// The Sub that bears the class's own name is its constructor.
constexpr MethodSpec kStyleRunMethods[] = {
    Sub("StyleRun", kV, QN_ROUTINE(StyleRunQNConstructor)),
};

// StartPos and Length name the getter in their setter's place too: a
// range is made by the text it measures, and assigning either leaves it as
// it is.
constexpr PropertySpec kRangeProperties[] = {
    Property("StartPos", gIntegerType, QN_ROUTINE(intGetter), QN_ROUTINE(intGetter))
        .Parameter((int32_t)offsetof(RangeObject, startPos)),
    Property("EndPos", gIntegerType, QN_ROUTINE(RangeEndPosGetter)),
    Property("Length", gIntegerType, QN_ROUTINE(intGetter), QN_ROUTINE(intGetter))
        .Parameter((int32_t)offsetof(RangeObject, length)),
};

// Assigning this changes the Paragraph object alone, which holds no link to the text it came from;
// the text's own alignment is set through ParagraphAlignment.
constexpr PropertySpec kParagraphProperties[] = {
    FieldProperty("Alignment", gIntegerType, offsetof(ParagraphObject, alignment)),
};

// Needs both an initializer and a finalizer, because an instance may own its delegate, which has
// to be deleted with it.
constexpr ClassSpec kStyledTextClass =
    ClassSpec("StyledText", StyledTextClassDefinition, sizeof(StyledTextObject))
        .ConsoleSafe()
        .Initializer(QN_ROUTINE(StyledTextClassInitializer))
        .Finalizer(QN_ROUTINE(StyledTextClassFinalizer))
        .Properties(kStyledTextProperties)
        .Methods(kStyledTextMethods);
// The finalizer is there for the two locked strings, font and text.
constexpr ClassSpec kStyleRunClass =
    ClassSpec("StyleRun", StyleRunClassDefinition, sizeof(StyleRunObject))
        .ConsoleSafe()
        .Finalizer(QN_ROUTINE(StyleRunFinalizer))
        .Properties(kStyleRunProperties)
        .Methods(kStyleRunMethods);
// Holds nothing but integers besides its header, so it needs no finalizer.
constexpr ClassSpec kRangeClass = ClassSpec("Range", RangeClassDefinition, sizeof(RangeObject))
                                      .ConsoleSafe()
                                      .Properties(kRangeProperties);
// Range can be the super class because ParagraphObject begins with a whole RangeObject: the
// offsets of startPos and length hold for both, and alignment follows at 36.
constexpr ClassSpec kParagraphClass =
    ClassSpec("Paragraph", ParagraphClassDefinition, sizeof(ParagraphObject))
        .ConsoleSafe()
        .Super(RangeClassDefinition)
        .Properties(kParagraphProperties);

// Paragraph may stand before its super class Range, since it names it by function and not by its
// place here.
constexpr const ClassSpec* kStyledTextClassRows[] = {&kStyledTextClass, &kStyleRunClass,
                                                     &kParagraphClass, &kRangeClass};

}  // namespace

// These four stand after the specs because each needs its spec as a template argument, while the
// tables above need only the functions' names.
ObjectDefinition* StyledTextClassDefinition() { return DefinitionOf<kStyledTextClass>(); }
ObjectDefinition* StyleRunClassDefinition() { return DefinitionOf<kStyleRunClass>(); }
ObjectDefinition* RangeClassDefinition() { return DefinitionOf<kRangeClass>(); }
ObjectDefinition* ParagraphClassDefinition() { return DefinitionOf<kParagraphClass>(); }

// The extern declaration in StyledText.h makes this visible to other sources; constexpr alone
// would keep it local to this one.
constexpr ClassSpecList kStyledTextClasses = kStyledTextClassRows;

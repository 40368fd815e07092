// The class description of the EditField.
#include <stddef.h>

#include "ui/controlbase/Control.h"
#include "ui/controlbase/FontGroupRows.h"
#include "controls/editfield/EditField.h"
#include "objects/classes/ClassSpec.h"
#include "runtime/binding/BindingInterfaces.h"

namespace {

// Rows that only take effect when the pane is made.
constexpr uint32_t kCreationTime = 0x80;

// Parameter lists for the method table below. Their order and types follow the C routine's
// arguments after the leading field object, so a list and its routine must change together.
constexpr ParameterSpec kStr[] = {{"Str", gStringType}};
// Text first, then style, as editSetTextAndStyle takes them. Both are strings, so their types
// would not reveal a swap.
constexpr ParameterSpec kTextAndStyle[] = {{"text", gStringType}, {"style", gStringType}};
// Shared by LineNumAtCharPos and CharPosAtLineNum: v is a character position in the first and a
// line number in the second.
constexpr ParameterSpec kV[] = {{"v", gIntegerType}};
// Shared by CharPosAtXY and InsertionPosAtXY, so a change here alters both signatures.
constexpr ParameterSpec kXY[] = {{"x", gIntegerType}, {"y", gIntegerType}};
constexpr ParameterSpec kPrinter[] = {{"g", TypeRef::Named("Graphics")},
                                      {"width", gIntegerType}};

// The rows come in three shapes. FieldProperty names a member of EditFieldObject by its offset and
// has no routines of its own. Property names a getter and, unless it is read-only like
// TextStyleData, a setter. TextColor and BackColor mix the two: the shared intGetter is paired
// with the member's offset in Parameter, while writing goes through a setter of their own.
// ScrollBarVertical and ScrollBar use the same two routines, so they are two names for one value.
constexpr PropertySpec kTextRows[] = {
    Property("Text", gStringType, QN_ROUTINE(editTextGetter), QN_ROUTINE(editTextSetter)),
    Property("TextStyleData", gStringType, QN_ROUTINE(editTextStyleDataGetter)),
    Property("Border", gBooleanType, QN_ROUTINE(editBorderGetter), QN_ROUTINE(editBorderSetter))
        .Flags(kCreationTime),
    Property("MultiLine", gBooleanType, QN_ROUTINE(editMultiLineGetter),
             QN_ROUTINE(editMultiLineSetter)),
    Property("ReadOnly", gBooleanType, QN_ROUTINE(editReadOnlyGetter),
             QN_ROUTINE(editReadOnlySetter)),
    Property("Password", gBooleanType, QN_ROUTINE(editPasswordGetter),
             QN_ROUTINE(editPasswordSetter)),
    FieldProperty("Styled", gBooleanType, offsetof(EditFieldObject, styled)).Flags(kCreationTime),
    FieldProperty("AcceptTabs", gBooleanType, offsetof(EditFieldObject, acceptTabs))
        .Flags(kCreationTime),
    Property("TextColor", gColorType, QN_ROUTINE(intGetter), QN_ROUTINE(editTextColorSetter))
        .Parameter((int32_t)offsetof(EditFieldObject, textColor)),
    Property("BackColor", gColorType, QN_ROUTINE(intGetter), QN_ROUTINE(editBackColorSetter))
        .Parameter((int32_t)offsetof(EditFieldObject, backColor)),
    FieldProperty("ScrollBarHorizontal", gBooleanType,
                  offsetof(EditFieldObject, scrollBarHorizontal))
        .Flags(kCreationTime),
    Property("ScrollBarVertical", gBooleanType, QN_ROUTINE(editScrollBarGetter),
             QN_ROUTINE(editScrollBarSetter))
        .Flags(kCreationTime),
    Property("ScrollBar", gBooleanType, QN_ROUTINE(editScrollBarGetter),
             QN_ROUTINE(editScrollBarSetter))
        .Flags(kCreationTime),
};

// QN_SEL_STYLE_ROW builds the property name and both routine names from one word: Bold gives
// "SelBold", editSelBoldGetter and editSelBoldSetter. Those routines come from QN_EDIT_SEL_STYLE
// in EditFieldMembers.cpp, so a new style needs an entry in both places. DataField, Alignment and
// Mask pair a shared getter and an offset with their own setters, so an assignment runs the
// field's code; FormattedText has no setter and is read-only.
constexpr PropertySpec kSelectionRows[] = {
    Property("SelStart", gIntegerType, QN_ROUTINE(editSelStartGetter),
             QN_ROUTINE(editSelStartSetter)),
    Property("SelLength", gIntegerType, QN_ROUTINE(editSelLengthGetter),
             QN_ROUTINE(editSelLengthSetter)),
    Property("SelText", gStringType, QN_ROUTINE(editSelTextGetter),
             QN_ROUTINE(editSelTextSetter)),
    Property("LimitText", gIntegerType, QN_ROUTINE(editLimitTextGetter),
             QN_ROUTINE(editLimitTextSetter)),
#define QN_SEL_STYLE_ROW(Name) \
  Property("Sel" #Name, gBooleanType, QN_ROUTINE(editSel##Name##Getter), \
           QN_ROUTINE(editSel##Name##Setter))
    QN_SEL_STYLE_ROW(Bold),
    QN_SEL_STYLE_ROW(Underline),
    QN_SEL_STYLE_ROW(Italic),
    QN_SEL_STYLE_ROW(Outline),
    QN_SEL_STYLE_ROW(Shadow),
    QN_SEL_STYLE_ROW(Condense),
    QN_SEL_STYLE_ROW(Extend),
    QN_SEL_STYLE_ROW(Plain),
#undef QN_SEL_STYLE_ROW
    Property("SelTextFont", gStringType, QN_ROUTINE(editSelTextFontGetter),
             QN_ROUTINE(editSelTextFontSetter)),
    Property("SelTextSize", gIntegerType, QN_ROUTINE(editSelTextSizeGetter),
             QN_ROUTINE(editSelTextSizeSetter)),
    Property("SelTextColor", gColorType, QN_ROUTINE(editSelTextColorGetter),
             QN_ROUTINE(editSelTextColorSetter)),
    FieldProperty("LiveUpdate", gBooleanType, offsetof(EditFieldObject, liveUpdate)),
    FieldProperty("UseFocusRing", gBooleanType, offsetof(EditFieldObject, useFocusRing))
        .Flags(kCreationTime),
    Property("DataSource", gStringType, QN_ROUTINE(EditDataSourceGetter),
             QN_ROUTINE(EditDataSourceSetter)),
    Property("DataField", gStringType, QN_ROUTINE(stringGetter), QN_ROUTINE(EditDataFieldSetter))
        .Parameter((int32_t)offsetof(EditFieldObject, dataField)),
    Property("Alignment", gIntegerType, QN_ROUTINE(intGetter), QN_ROUTINE(EditAlignmentSetter))
        .Parameter((int32_t)offsetof(EditFieldObject, alignment)),
    Property("SelAlignment", gIntegerType, QN_ROUTINE(EditSelAlignmentGetter),
             QN_ROUTINE(EditSelAlignmentSetter)),
    FieldProperty("Format", gStringType, offsetof(EditFieldObject, format)),
    Property("FormattedText", gStringType, QN_ROUTINE(stringGetter))
        .Parameter((int32_t)offsetof(EditFieldObject, formattedText)),
    Property("Mask", gStringType, QN_ROUTINE(stringGetter), QN_ROUTINE(EditMaskSetter))
        .Parameter((int32_t)offsetof(EditFieldObject, mask)),
    Property("StyledText", TypeRef::Named("StyledText"), QN_ROUTINE(StyledTextObjectGetter),
             QN_ROUTINE(StyledTextObjectSetter)),
};

// The font group's rows are joined in between the two tables, which is why the rows are split in
// two. They work on the font member, found by its offset like the other stored values.
constexpr auto kProperties =
    JoinRows(kTextRows,
             FontGroupProperties(QN_FONT_GROUP_NAMES("edit"), offsetof(EditFieldObject, font)),
             kSelectionRows);

// A Sub returns nothing, while a Function names its result type before its parameters.
// ScrollPosition and ScrollPositionX also carry a Setter, so a program can assign to them as well
// as read them; their routines take no row parameter, unlike the property getters. The Toggle
// routines are made by QN_EDIT_TOGGLE in EditFieldMembers.cpp.
constexpr MethodSpec kMethods[] = {
    Sub("ToggleSelectionBold", QN_ROUTINE(editToggleSelectionBold)),
    Sub("ToggleSelectionUnderline", QN_ROUTINE(editToggleSelectionUnderline)),
    Sub("ToggleSelectionItalic", QN_ROUTINE(editToggleSelectionItalic)),
    Sub("ToggleSelectionShadow", QN_ROUTINE(editToggleSelectionShadow)),
    Sub("ToggleSelectionOutline", QN_ROUTINE(editToggleSelectionOutline)),
    Sub("ToggleSelectionCondense", QN_ROUTINE(editToggleSelectionCondense)),
    Sub("ToggleSelectionExtend", QN_ROUTINE(editToggleSelectionExtend)),
    Sub("SetTextAndStyle", kTextAndStyle, QN_ROUTINE(editSetTextAndStyle)),
    Sub("setString", kStr, QN_ROUTINE(editSetString)),
    Function("styledTextPrinter", TypeRef::Named("StyledTextPrinter"), kPrinter,
             QN_ROUTINE(editStyleTextPrinter)),
    Function("ScrollPosition", gIntegerType, QN_ROUTINE(editScrollPositionGetter))
        .Setter(QN_ROUTINE(editScrollPositionSetter)),
    Function("ScrollPositionX", gIntegerType, QN_ROUTINE(EditScrollPositionXGetter))
        .Setter(QN_ROUTINE(EditScrollPositionXSetter)),
    Function("LineNumAtCharPos", gIntegerType, kV, QN_ROUTINE(editLineNumAtCharPos)),
    Function("CharPosAtLineNum", gIntegerType, kV, QN_ROUTINE(editCharPosAtLineNum)),
    Function("CharPosAtXY", gIntegerType, kXY, QN_ROUTINE(editCharPosAtXY)),
    Function("InsertionPosAtXY", gIntegerType, kXY, QN_ROUTINE(editInsertionPosAtXY)),
    Sub("Copy", QN_ROUTINE(editCopyToClipboard)),
    Sub("Paste", QN_ROUTINE(editPasteFromClipboard)),
    Sub("SelectAll", QN_ROUTINE(editSelectAll)),
};

// The entries are addresses, so the class refers to the event declarations themselves and not to
// copies. The pointers are const, the declarations are not.
EventDecl* const kEvents[] = {&EditFieldKeyDownEvent,       &EditFieldGotFocusEvent,
                              &EditFieldLostFocusEvent,     &EditFieldMouseDownEvent,
                              &EditFieldMouseUpEvent,       &EditFieldSelChangeEvent,
                              &EditFieldTextChangeEvent,    &EditFieldEnableMenuItemsEvent,
                              &EditFieldValidationErrorEvent};

// Fills the CreatePane hook for this class. The rows flagged kCreationTime matter at that moment,
// so they have to be set before it runs.
constexpr HookInstanceSpec kHooks[] = {
    HookInstance("CreatePane", QN_ROUTINE(EditCreatePane)),
};

// The getter itself is listed, not its result: no definition is asked for while this constant
// table is built.
constexpr DefinitionGetter kInterfaces[] = {StringInterfaceDefinition};

}  // namespace

// The instance size and the offsets in the rows come from the same EditFieldObject, so a member
// can be added or moved there without touching numbers here. EditFieldClassDefinition is passed by
// name and defined below from this very spec.
constexpr ClassSpec kEditFieldClass =
    ClassSpec("EditField", EditFieldClassDefinition, sizeof(EditFieldObject))
        .Super(RectControlClassDefinition)
        .Finalizer(QN_ROUTINE(RuntimeEditDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .Events(kEvents)
        .HookInstances(kHooks)
        .Interfaces(kInterfaces);

// The spec is a template argument, so it must stay constexpr at namespace scope. It has internal
// linkage; other files reach the class through this function, as EditFieldTakeDataSource does for
// its type test.
ObjectDefinition* EditFieldClassDefinition() { return DefinitionOf<kEditFieldClass>(); }

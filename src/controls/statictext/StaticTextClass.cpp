// The class description of the StaticText.
#include "ui/controlbase/Control.h"
#include "controls/statictext/StaticText.h"
#include "objects/classes/ClassSpec.h"
#include "runtime/binding/BindingInterfaces.h"

namespace {

constexpr int32_t At(size_t offset) { return (int32_t)offset; }

// A property whose accessors work on a field of the record: the parameter is the field's byte
// offset, and the generic getters find the value by it. The setter receives the same number;
// staticAttributeSetter needs it to tell Bold, Italic and Underline apart, while the others name
// their field themselves.
constexpr PropertySpec Field(const char* name, TypeRef type, Routine getter, Routine setter,
                             size_t offset) {
  return Property(name, type, getter, setter).Parameter(At(offset));
}

// Added to a member's place within ControlFontGroup, as the parameter counts from the start of the
// object: the group begins at 100, so each font property lies at 100 or above.
constexpr size_t kFont = offsetof(StaticTextObject, font);

// Text and Caption share one field and one setter, so a write to either shows in both. A getter
// has to match its field's width: shortGetter for the 16 bits of textAlign, intGetter for the 32
// of textColor. DataSource has no parameter because its getter reads the field by name.
constexpr PropertySpec kProperties[] = {
    Field("Text", gStringType, QN_ROUTINE(stringGetter), QN_ROUTINE(staticCaptionSetter),
          offsetof(StaticTextObject, text)),
    Field("Caption", gStringType, QN_ROUTINE(stringGetter), QN_ROUTINE(staticCaptionSetter),
          offsetof(StaticTextObject, text)),
    Field("TextAlign", gIntegerType, QN_ROUTINE(shortGetter), QN_ROUTINE(staticTextAlignSetter),
          offsetof(StaticTextObject, textAlign)),
    Field("TextColor", gColorType, QN_ROUTINE(intGetter), QN_ROUTINE(staticTextColorSetter),
          offsetof(StaticTextObject, textColor)),
    Field("TextFont", gStringType, QN_ROUTINE(stringGetter), QN_ROUTINE(staticTextFontSetter),
          kFont + offsetof(ControlFontGroup, textFont)),
    Field("TextSize", gIntegerType, QN_ROUTINE(shortGetter), QN_ROUTINE(staticTextSizeSetter),
          kFont + offsetof(ControlFontGroup, textSize)),
    Field("Bold", gBooleanType, QN_ROUTINE(boolGetter), QN_ROUTINE(staticAttributeSetter),
          kFont + offsetof(ControlFontGroup, bold)),
    Field("Italic", gBooleanType, QN_ROUTINE(boolGetter), QN_ROUTINE(staticAttributeSetter),
          kFont + offsetof(ControlFontGroup, italic)),
    Field("Underline", gBooleanType, QN_ROUTINE(boolGetter), QN_ROUTINE(staticAttributeSetter),
          kFont + offsetof(ControlFontGroup, underline)),
    Field("MultiLine", gBooleanType, QN_ROUTINE(boolGetter),
          QN_ROUTINE(StaticTextMultilineSetter), offsetof(StaticTextObject, multiLine)),
    Property("DataSource", gStringType, QN_ROUTINE(StaticTextDataSourceGetter),
             QN_ROUTINE(StaticTextDataSourceSetter)),
    Field("DataField", gStringType, QN_ROUTINE(stringGetter),
          QN_ROUTINE(StaticTextDataFieldSetter), offsetof(StaticTextObject, dataField)),
};

constexpr ParameterSpec kString[] = {{"Str", gStringType}};

constexpr MethodSpec kMethods[] = {
    Sub("setString", kString, QN_ROUTINE(StaticTextSetString)),
};

// The same event objects that the router raises; the list holds their addresses, so it must name
// the header's objects and not copies.
EventDecl* const kEvents[] = {&StaticTextAcceleratorKeyEvent, &StaticTextMouseDownEvent,
                              &StaticTextMouseDragEvent, &StaticTextMouseUpEvent};

constexpr HookInstanceSpec kHooks[] = {
    HookInstance("CreatePane", QN_ROUTINE(StaticTextCreatePane)),
};

constexpr DefinitionGetter kInterfaces[] = {StringInterfaceDefinition};

}  // namespace

// The header's extern declaration gives this constant external linkage, which constexpr alone
// would not. The size covers the control base as well, 140 bytes in all.
constexpr ClassSpec kStaticTextClass =
    ClassSpec("StaticText", StaticTextClassDefinition, sizeof(StaticTextObject))
        .Super(RectControlClassDefinition)
        .Finalizer(QN_ROUTINE(StaticTextDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .Events(kEvents)
        .HookInstances(kHooks)
        .Interfaces(kInterfaces);

// The spec holds this function's address and the function refers back to the spec; the circle
// works because the spec stores the address without calling it.
ObjectDefinition* StaticTextClassDefinition() { return DefinitionOf<kStaticTextClass>(); }

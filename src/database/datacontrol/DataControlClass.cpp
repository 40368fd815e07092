// The class descriptions of the DataControl and of its action objects.
#include "builtins/encodings/TextEncoding.h"
#include "ui/controlbase/Control.h"
#include "database/classes/Database.h"
#include "database/classes/DatabaseCursor.h"
#include "database/datacontrol/DataControl.h"
#include "objects/classes/ClassSpec.h"
#include "objects/classes/DefinitionRows.h"
#include "objects/classes/PropertyAccessors.h"
#include "runtime/binding/BindingInterfaces.h"

namespace {

// Describes two classes to the runtime as constant tables: the properties, methods, events, hooks
// and interfaces of the DataControl, and the smaller set of its action object. The tables name the
// routines that do the work, and a ClassSpec for each class gathers its tables together with the
// instance size. Field-backed properties carry a byte offset into DataControlObject, which lets
// one general getter serve many fields. The two functions at the end turn the specs into
// definitions, and other tables refer to a class through such a function rather than through a
// finished definition.
constexpr int32_t At(size_t offset) { return (int32_t)offset; }
// The font fields sit in a group nested in the object, so their offsets are sums: this base plus
// the field's offset within ControlFontGroup. Leaving the base out would address a field near the
// start of the object instead.
constexpr size_t kFont = offsetof(DataControlObject, font);

// Shared by GetField and MoveTo, so a change to this list changes the signature of both.
constexpr ParameterSpec kIndex[] = {{"v", gIntegerType}};
constexpr ParameterSpec kPartName[] = {{"v", gStringType}};

// The parameter's meaning depends on the routine beside it. For stringGetter, shortGetter,
// intGetter and boolGetter it is the field's offset, and the getter has to suit the field's type.
// For DataControlGetConstant it is the constant itself: 0, 1 and 2, which must stay equal to
// kDataActionInsert, kDataActionUpdate and kDataActionDelete. An empty Routine() stands where
// ControlBind has no getter, and the constants and RecordLocked name no setter. Commit uses the
// general boolSetter, while the other writable properties go through setters of the DataControl's
// own.
constexpr PropertySpec kProperties[] = {
    Property("Caption", gStringType, QN_ROUTINE(stringGetter), QN_ROUTINE(DataControlCaptionSetter))
        .Parameter(At(offsetof(DataControlObject, caption))),
    Property("TableName", gStringType, QN_ROUTINE(stringGetter),
             QN_ROUTINE(DataControlTableNameSetter))
        .Parameter(At(offsetof(DataControlObject, tableName))),
    Property("SQLQuery", gStringType, QN_ROUTINE(stringGetter), QN_ROUTINE(DataControlQuerySetter))
        .Parameter(At(offsetof(DataControlObject, sqlQuery))),
    Property("Database", DatabaseClassDefinition, QN_ROUTINE(DataControlDBGetter),
             QN_ROUTINE(DataControlDBSetter)),
    Property("TextAlign", gIntegerType, QN_ROUTINE(shortGetter), QN_ROUTINE(DataControlAlignSetter))
        .Parameter(At(offsetof(DataControlObject, textAlign))),
    Property("TextColor", gColorType, QN_ROUTINE(intGetter), QN_ROUTINE(DataControlColorSetter))
        .Parameter(At(offsetof(DataControlObject, textColor))),
    Property("TextFont", gStringType, QN_ROUTINE(stringGetter), QN_ROUTINE(DataControlFontSetter))
        .Parameter(At(kFont + offsetof(ControlFontGroup, textFont))),
    Property("TextSize", gIntegerType, QN_ROUTINE(shortGetter), QN_ROUTINE(DataControlSizeSetter))
        .Parameter(At(kFont + offsetof(ControlFontGroup, textSize))),
    Property("Bold", gBooleanType, QN_ROUTINE(boolGetter), QN_ROUTINE(DataControlAttributeSetter))
        .Parameter(At(kFont + offsetof(ControlFontGroup, bold))),
    Property("Italic", gBooleanType, QN_ROUTINE(boolGetter),
             QN_ROUTINE(DataControlAttributeSetter))
        .Parameter(At(kFont + offsetof(ControlFontGroup, italic))),
    Property("Underline", gBooleanType, QN_ROUTINE(boolGetter),
             QN_ROUTINE(DataControlAttributeSetter))
        .Parameter(At(kFont + offsetof(ControlFontGroup, underline))),
    Property("ControlBind", gIntegerType, Routine(), QN_ROUTINE(DataControlControlBindSetter))
        .Flags(kRowHidden),
    Property("ReadOnly", gBooleanType, QN_ROUTINE(boolGetter), QN_ROUTINE(DataControlReadOnlySetter))
        .Parameter(At(offsetof(DataControlObject, readOnly))),
    Property("kInsert", gIntegerType, QN_ROUTINE(DataControlGetConstant)).Parameter(0),
    Property("kUpdate", gIntegerType, QN_ROUTINE(DataControlGetConstant)).Parameter(1),
    Property("kDelete", gIntegerType, QN_ROUTINE(DataControlGetConstant)).Parameter(2),
    Property("RecordLocked", gBooleanType, QN_ROUTINE(DataControlRecordLockedGetter)),
    Property("Commit", gBooleanType, QN_ROUTINE(boolGetter), QN_ROUTINE(boolSetter))
        .Parameter(At(offsetof(DataControlObject, commit))),
    Property("Encoding", TextEncodingClassDefinition, QN_ROUTINE(DataControlEncodingGetter),
             QN_ROUTINE(DataControlEncodingSetter)),
};

// Two pairs of names share a routine: Cursor with RecordSet, and RecordCount with RowCount. A
// change to either routine therefore shows under both names. Insert and NewRecord are separate
// operations with routines of their own.
constexpr MethodSpec kMethods[] = {
    Function("GetField", gStringType, kIndex, QN_ROUTINE(DataControlGetField)),
    Function("FieldCount", gIntegerType, QN_ROUTINE(DataControlFieldCount)),
    Function("Cursor", RecordSetClassDefinition, QN_ROUTINE(DataControlGetCursor)),
    Function("RecordSet", RecordSetClassDefinition, QN_ROUTINE(DataControlGetCursor)),
    Sub("MoveNext", QN_ROUTINE(DataControlMoveNext)),
    Sub("MovePrevious", QN_ROUTINE(DataControlMovePrev)),
    Sub("MoveFirst", QN_ROUTINE(DataControlMoveFirst)),
    Sub("MoveLast", QN_ROUTINE(DataControlMoveLast)),
    Sub("MoveTo", kIndex, QN_ROUTINE(DataControlMoveTo)),
    Function("RecordCount", gIntegerType, QN_ROUTINE(DataControlRowCount)),
    Function("RowCount", gIntegerType, QN_ROUTINE(DataControlRowCount)),
    Function("Row", gIntegerType, QN_ROUTINE(DataControlRow)),
    Sub("RunQuery", QN_ROUTINE(DataControlRunQuery)),
    Sub("Insert", QN_ROUTINE(DataControlAddNewRecord)),
    Sub("Delete", QN_ROUTINE(DataControlDeleteRecord)),
    Sub("Update", QN_ROUTINE(DataControlUpdateRecord)),
    Function("getBoundPart", ObjectClassDefinition, kPartName, QN_ROUTINE(DataControlGetBoundPart)),
    Sub("ClearBoundControls", QN_ROUTINE(DataControlClearBoundControls)),
    Sub("NewRecord", QN_ROUTINE(DataControlNewRecord)),
};

// These nine events correspond to the nine operations of DataControlDelegate, so an event added
// here also needs a way for the pane to report it.
EventDecl* const kEvents[] = {
    &DataControlMoveNextEvent,   &DataControlMovePreviousEvent, &DataControlMoveFirstEvent,
    &DataControlMoveLastEvent,   &DataControlRepositionEvent,   &DataControlValidateEvent,
    &DataControlInsertEvent,     &DataControlUpdateEvent,       &DataControlDeleteEvent};

constexpr HookInstanceSpec kHooks[] = {
    HookInstance("CreatePane", QN_ROUTINE(DataControlCreatePane)),
};

// The table holds the getter function, not its result: a function's address is a compile-time
// constant, while the definition it returns is not needed until the getter is called.
constexpr DefinitionGetter kInterfaces[] = {BindingPartInterfaceDefinition};

constexpr MethodSpec kActionMethods[] = {
    Sub("PerformAction", QN_ROUTINE(DataControlActionPerformAction)),
};

constexpr DefinitionGetter kActionInterfaces[] = {ActionNotificationReceiverInterfaceDefinition};

}  // namespace

// The size must come from the same struct as the offsets in kProperties, or those offsets could
// point outside the instance. The spec names DataControlClassDefinition, which is itself built
// from this spec; that circle is harmless because just the function's address is stored here.
constexpr ClassSpec kDataControlClass =
    ClassSpec("DataControl", DataControlClassDefinition, sizeof(DataControlObject))
        .Super(RectControlClassDefinition)
        .Initializer(QN_ROUTINE(DataControlConstructor))
        .Finalizer(QN_ROUTINE(DataControlDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .Events(kEvents)
        .HookInstances(kHooks)
        .Interfaces(kInterfaces);

// Unlike the DataControl, this class names no superclass and no initializer, but its instances
// still have a finalizer to run.
constexpr ClassSpec kDataControlActionClass =
    ClassSpec("DataControlAction", DataControlActionClassDefinition,
              sizeof(DataControlActionObject))
        .Finalizer(QN_ROUTINE(DataControlActionDestructor))
        .Methods(kActionMethods)
        .Interfaces(kActionInterfaces);

// The spec is a template argument, so it has to remain constexpr, and each class gets its own
// instantiation of DefinitionOf.
ObjectDefinition* DataControlClassDefinition() { return DefinitionOf<kDataControlClass>(); }
ObjectDefinition* DataControlActionClassDefinition() {
  return DefinitionOf<kDataControlActionClass>();
}

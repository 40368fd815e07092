// The class description of Clipboard, bound to the entry points of
// Clipboard.cpp.
#include "graphics/pictures/Picture.h"
#include "objects/classes/ClassSpec.h"
#include "ui/clipboard/Clipboard.h"

namespace {

// Each property gives its getter before its setter. Both kinds of routine take an integer
// parameter after the object, which these ignore.
constexpr PropertySpec kProperties[] = {
    Property("Text", gStringType, QN_ROUTINE(clipboardTextGetter),
             QN_ROUTINE(clipboardTextSetter)),
    Property("Picture", PictureClassDefinition, QN_ROUTINE(clipboardPictureGetter),
             QN_ROUTINE(clipboardPictureSetter)),
};

constexpr ParameterSpec kText[] = {{"text", gStringType}};
constexpr ParameterSpec kType[] = {{"type", gStringType}};
// The order must match the routine's arguments after the object: clipboardAddMacData takes the
// type first and the data second.
constexpr ParameterSpec kTypeData[] = {{"type", gStringType}, {"data", gStringType}};

// A Function names its result type ahead of its parameters, and a Sub has none. These types have
// to agree with the C signatures, because the routines are bound by address.
constexpr MethodSpec kMethods[] = {
    Sub("SetText", kText, QN_ROUTINE(clipboardSetText)),
    Function("TextAvailable", gBooleanType, QN_ROUTINE(clipboardTextAvailable)),
    Function("MacDataAvailable", gBooleanType, kType, QN_ROUTINE(clipboardMacDataAvailable)),
    Function("MacData", gStringType, kType, QN_ROUTINE(clipboardMacData)),
    Sub("AddMacData", kTypeData, QN_ROUTINE(clipboardAddMacData)),
    Function("PictureAvailable", gBooleanType, QN_ROUTINE(clipboardPictureAvailable)),
    Sub("Close", QN_ROUTINE(clipboardClose)),
};

// Called by the edit field and the list box by name.
constexpr Routine kEntryPoints[] = {QN_ROUTINE(ClipboardHasText), QN_ROUTINE(ClipboardPutText)};

}  // namespace

// The size covers the object header as well as the open flag, since ClipboardObject begins with
// the header.
constexpr ClassSpec kClipboardClass =
    ClassSpec("Clipboard", ClipboardClassDefinition, sizeof(ClipboardObject))
        .Initializer(QN_ROUTINE(ClipboardInitializer))
        .Finalizer(QN_ROUTINE(ClipboardFinalizer))
        .Properties(kProperties)
        .Methods(kMethods)
        .EntryPoints(kEntryPoints);

// The specification names this function and the function is built from the specification, so both
// are declared in the header.
ObjectDefinition* ClipboardClassDefinition() { return DefinitionOf<kClipboardClass>(); }

// The class description of ContainerControl, bound to the entry points of
// ContainerControl.cpp, the embedding operations and the Window members
// it keeps hidden.
#include "ui/controlbase/Control.h"
#include "ui/controlbase/ControlFields.h"
#include "controls/container/ContainerControl.h"
#include "objects/classes/ClassSpec.h"
#include "ui/windows/WindowEmbedding.h"
#include "ui/windows/WindowObject.h"

namespace {

// The accessors take their row's parameter as int32_t, while offsetof yields a size_t, so every
// offset written in the table goes through this cast.
constexpr int32_t Field(size_t offset) { return (int32_t)offset; }

// One getter and one setter serve every plain Boolean row. The row's parameter is handed to both
// and tells them which field to use, as a byte offset into the embedding control's record, not
// into the window's own.
constexpr PropertySpec BoolPassThrough(const char* name, int32_t field) {
  return Property(name, gBooleanType, QN_ROUTINE(eWindowBoolPassThroughGetter),
                  QN_ROUTINE(eWindowBoolPassThroughSetter))
      .Parameter(field);
}

// For a Boolean whose change needs a routine of its own. Only the setter is replaced: the shared
// getter and the offset stay, so Enabled is read at the offset of enabled but written by
// eWindowEnabledSetter.
constexpr PropertySpec BoolPassThrough(const char* name, int32_t field, Routine setter) {
  return BoolPassThrough(name, field).Setter(setter);
}

// There is a shared getter for strings but no shared setter, so each string row has to name its
// own.
constexpr PropertySpec StringPassThrough(const char* name, int32_t field, Routine setter) {
  return Property(name, gStringType, QN_ROUTINE(eWindowStringPassThroughGetter), setter)
      .Parameter(field);
}

// A Window property declared again without accessors: hidden here.
constexpr PropertySpec Hidden(const char* name, TypeRef type, uint32_t flags) {
  return Property(name, type, Routine()).Flags(flags);
}

// The two sets differ in kRowOtherPlatform alone, which marks the five members that belong to
// another platform, from CloseBox to WinHWND. A row that needs one flag more adds it to the set
// where it stands, as Composite and DockItem do.
constexpr uint32_t kHiddenWindowMember = kRowPrivateHidden | kRowPrivate | kRowHidden;
constexpr uint32_t kHiddenPlatformMember =
    kRowPrivateHidden | kRowOtherPlatform | kRowPrivate | kRowHidden;

// The rows come in three groups: five that deal with the embedding itself, twelve that pass
// through to the embedding control, and nineteen that hide a Window property. InitialParent has an
// empty getter and can only be set; Window and _Control have no setter and can only be read.
// Reading LockLeft, for example, calls eWindowBoolPassThroughGetter with the offset of lockLeft in
// ControlObject. The offset must come from a record the embedding control really starts with, and
// its type must suit the getter, since the compiler checks neither.
constexpr PropertySpec kProperties[] = {
    Property("InitialParent", gStringType, Routine(), QN_ROUTINE(eWindowInitialParentSetter))
        .Flags(kRowHidden),
    Property("TabPanelIndex", gIntegerType, QN_ROUTINE(eWindowIntPassThroughGetter),
             QN_ROUTINE(eWindowTabPanelIndexSetter))
        .Parameter(Field(offsetof(ControlObject, tabPanelIndex)))
        .Flags(kRowHidden | kRowRunTimeOnly),
    Property("Parent", RectControlClassDefinition, QN_ROUTINE(eWindowParentGetter),
             QN_ROUTINE(eWindowParentSetter))
        .Flags(kRowRunTimeOnly),
    Property("Window", WindowClassDefinition, QN_ROUTINE(eWindowContainingWindowGettter))
        .Flags(kRowRunTimeOnly),
    Property("_Control", RectControlClassDefinition, QN_ROUTINE(eWindowControlGetter))
        .Flags(kRowHidden | kRowRunTimeOnly),
    BoolPassThrough("LockLeft", Field(offsetof(ControlObject, lockLeft))),
    BoolPassThrough("LockTop", Field(offsetof(ControlObject, lockTop))),
    BoolPassThrough("LockRight", Field(offsetof(ControlObject, lockRight))),
    BoolPassThrough("LockBottom", Field(offsetof(ControlObject, lockBottom))),
    BoolPassThrough("Enabled", Field(offsetof(ControlObject, enabled)),
                    QN_ROUTINE(eWindowEnabledSetter)),
    BoolPassThrough("AutoDeactivate", Field(offsetof(ControlObject, autoDeactivate)),
                    QN_ROUTINE(eWindowAutoDeactivateSetter)),
    BoolPassThrough("AcceptFocus", kEmbeddedAcceptFocus),
    BoolPassThrough("AcceptTabs", kEmbeddedAcceptTabs),
    BoolPassThrough("UseFocusRing", kEmbeddedUseFocusRing),
    StringPassThrough("HelpTag", Field(offsetof(ControlObject, helpTag)),
                      QN_ROUTINE(eWindowHelpTagSetter)),
    StringPassThrough("DisabledBalloonHelp", Field(offsetof(ControlObject, disabledBalloonHelp)),
                      QN_ROUTINE(eWindowDisabledBalloonHelpSetter)),
    BoolPassThrough("EraseBackground", kEmbeddedEraseBackground),
    Hidden("Placement", gIntegerType, kHiddenWindowMember),
    Hidden("Title", gStringType, kHiddenWindowMember),
    Hidden("FullScreen", gBooleanType, kHiddenWindowMember),
    Hidden("MenuBarVisible", gBooleanType, kHiddenWindowMember),
    Hidden("CloseButton", gBooleanType, kHiddenWindowMember),
    Hidden("Resizeable", gBooleanType, kHiddenWindowMember),
    Hidden("MaximizeButton", gBooleanType, kHiddenWindowMember),
    Hidden("Frame", gIntegerType, kHiddenWindowMember),
    Hidden("LiveResize", gBooleanType, kHiddenWindowMember),
    Hidden("MacProcId", gIntegerType, kHiddenWindowMember),
    Hidden("FloaterProcess", gStringType, kHiddenWindowMember),
    Hidden("MenuBar", TypeRef::Named("MenuBar"), kHiddenWindowMember),
    Hidden("CloseBox", gBooleanType, kHiddenPlatformMember),
    Hidden("GrowIcon", gBooleanType, kHiddenPlatformMember),
    Hidden("ZoomIcon", gBooleanType, kHiddenPlatformMember),
    Hidden("MacWindowPtr", gIntegerType, kHiddenPlatformMember),
    Hidden("WinHWND", gIntegerType, kHiddenPlatformMember),
    Hidden("Composite", gBooleanType, kHiddenWindowMember | kRowCarriedOption),
    Hidden("DockItem", TypeRef::Named("DockItem"), kHiddenWindowMember | kRowRunTimeOnly),
};
// 5 embedding rows + 12 passed through + 19 hidden = 36. Adding or dropping a row stops the build
// until the number is changed too; a wrong type, offset or flag is not noticed here.
static_assert(sizeof(kProperties) / sizeof(kProperties[0]) == 36,
              "ContainerControl has 36 properties");

// Width and height may be left out: a call with a window, 10 and 20 has -1 for both. The order of
// the parameters is that of the bound routine's arguments and has to change together with it.
constexpr ParameterSpec kEmbedWithin[] = {{"containingWindow", WindowClassDefinition},
                                          {"left", gIntegerType},
                                          {"top", gIntegerType},
                                          Optional("width", gIntegerType, -1),
                                          Optional("height", gIntegerType, -1)};
// Differs from kEmbedWithin in the type of its first parameter alone, and that type is what tells
// the two EmbedWithin methods apart.
constexpr ParameterSpec kEmbedWithinControl[] = {{"containingControl", RectControlClassDefinition},
                                                 {"left", gIntegerType},
                                                 {"top", gIntegerType},
                                                 Optional("width", gIntegerType, -1),
                                                 Optional("height", gIntegerType, -1)};
// The page stands between the panel and the position, so left and top are the third and fourth
// arguments here. PagePanel is given by its name, which spares this file a declaration of that
// class.
constexpr ParameterSpec kEmbedWithinPanel[] = {{"containingPanel", TypeRef::Named("PagePanel")},
                                               {"page", gIntegerType},
                                               {"left", gIntegerType},
                                               {"top", gIntegerType},
                                               Optional("width", gIntegerType, -1),
                                               Optional("height", gIntegerType, -1)};
// The facing window is optional here; ShowModalWithin takes no such argument and so has a list of
// its own.
constexpr ParameterSpec kShowWithin[] = {{"parentWindow", WindowClassDefinition},
                                         Optional("facing", gIntegerType, -1)};
constexpr ParameterSpec kParentWindow[] = {{"parentWindow", WindowClassDefinition}};
// The last parameter is optional but, unlike the others in this file, is given no explicit
// default.
constexpr ParameterSpec kDrawInto[] = {{"g", TypeRef::Named("Graphics")},
                                       {"x", gIntegerType},
                                       {"y", gIntegerType},
                                       Optional("_asActive", gBooleanType)};

// Unlike the sets for properties, this one leaves out kRowHidden.
constexpr uint32_t kHiddenMethod = kRowPrivateHidden | kRowPrivate;

// The first three rows are what the class offers; the other nine are the Window methods it hides.
// These keep their routines, whereas the hidden properties lose their accessors. The two
// EmbedWithin rows share a name but lead to different routines, so each must stay paired with its
// own parameter list.
constexpr MethodSpec kMethods[] = {
    Sub("EmbedWithin", kEmbedWithin, QN_ROUTINE(EmbedWithin)),
    Sub("EmbedWithin", kEmbedWithinControl, QN_ROUTINE(EmbedWithinControl)),
    Sub("EmbedWithinPanel", kEmbedWithinPanel, QN_ROUTINE(EmbedWithinPanel)),
    Sub("Show", QN_ROUTINE(RuntimeShowWindow)).Flags(kHiddenMethod),
    Sub("ShowWithin", kShowWithin, QN_ROUTINE(RuntimeShowWithinWindow)).Flags(kHiddenMethod),
    Sub("ShowModalWithin", kParentWindow, QN_ROUTINE(RuntimeShowModalWithinWindow))
        .Flags(kHiddenMethod),
    Sub("Hide", QN_ROUTINE(RuntimeHideWindow)).Flags(kHiddenMethod),
    Sub("Maximize", QN_ROUTINE(WindowMaximize)).Flags(kHiddenMethod),
    Sub("Minimize", QN_ROUTINE(WindowMinimize)).Flags(kHiddenMethod),
    Sub("Restore", QN_ROUTINE(WindowRestore)).Flags(kHiddenMethod),
    Sub("DrawInto", kDrawInto, QN_ROUTINE(formDrawInto)).Flags(kHiddenMethod),
    Sub("UpdateNow", QN_ROUTINE(WindowForceUpdateFrontBuffer)).Flags(kHiddenMethod),
};

// The events are inline variables of the header, one object each in the whole program, so the
// table points at the same objects that are used to raise them.
EventDecl* const kEvents[] = {&ContainerControlGotFocusEvent, &ContainerControlLostFocusEvent};

}  // namespace

// The instance size is that of WindowObject because the class adds no fields: what its properties
// read and write lies in the embedding control. A field added for this class would need a record
// and a size of its own. The header's extern declaration gives this constant external linkage,
// which a constexpr variable would not have by itself.
constexpr ClassSpec kContainerControlClass =
    ClassSpec("ContainerControl", ContainerControlClassDefinition, sizeof(WindowObject))
        .Super(WindowClassDefinition)
        .Properties(kProperties)
        .Methods(kMethods)
        .Events(kEvents);

// The description names this function and the function names the description; that works because
// the header declares both beforehand.
ObjectDefinition* ContainerControlClassDefinition() {
  return DefinitionOf<kContainerControlClass>();
}

// The class descriptions of the ScrollBar and the Slider: the same rows
// but for LiveScroll's setter, the events' owner and the CreatePane hook.
#include "ui/controlbase/Control.h"
#include "controls/scrollbar/ScrollBar.h"
#include "objects/classes/ClassSpec.h"

namespace {

// One getter and setter pair serves five properties; the parameter tells them apart and reaches
// the routines as their index. LineStep, with 3, ends in the pane's line step or the stored
// lineStep.
constexpr PropertySpec IndexProperty(const char* name, int32_t index) {
  return Property(name, gIntegerType, QN_ROUTINE(scrollerPropGetter),
                  QN_ROUTINE(scrollerPropSetter))
      .Parameter(index)
      .Flags(kRowNoFlags);
}

// The numbers must agree with Stored and the switches in ScrollBar.cpp. LiveScroll is described by
// its field's offset instead, and has a setter because an existing pane must be told as well as
// the record.
constexpr PropertySpec kScrollBarProperties[] = {
    IndexProperty("Minimum", 0),
    IndexProperty("Value", 1),
    IndexProperty("Maximum", 2),
    IndexProperty("LineStep", 3),
    IndexProperty("PageStep", 4),
    FieldProperty("LiveScroll", gBooleanType, offsetof(ScrollBarObject, liveScroll))
        .Setter(QN_ROUTINE(ScrollerLiveScrollSetter))
        .Flags(kRowCarriedSetting),
};

constexpr PropertySpec kSliderProperties[] = {
    IndexProperty("Minimum", 0),
    IndexProperty("Value", 1),
    IndexProperty("Maximum", 2),
    IndexProperty("LineStep", 3),
    IndexProperty("PageStep", 4),
    FieldProperty("LiveScroll", gBooleanType, offsetof(ScrollBarObject, liveScroll))
        .Setter(QN_ROUTINE(SliderLiveScrollSetter))
        .Flags(kRowCarriedSetting),
};

// MouseWheel is not among these: the router raises it through ControlMouseWheelEvent.
EventDecl* const kScrollBarEvents[] = {
    &ScrollBarEvents::valueChanged, &ScrollBarEvents::gotFocus,  &ScrollBarEvents::lostFocus,
    &ScrollBarEvents::mouseDown,    &ScrollBarEvents::mouseDrag, &ScrollBarEvents::mouseUp};

// The template makes separate event objects for each class, which is why the router and the mouse
// functions choose between them by their slider flag.
EventDecl* const kSliderEvents[] = {
    &SliderEvents::valueChanged, &SliderEvents::gotFocus,  &SliderEvents::lostFocus,
    &SliderEvents::mouseDown,    &SliderEvents::mouseDrag, &SliderEvents::mouseUp};

constexpr HookInstanceSpec kScrollBarHooks[] = {
    HookInstance("CreatePane", QN_ROUTINE(ScrollBarCreatePane)),
};
constexpr HookInstanceSpec kSliderHooks[] = {
    HookInstance("CreatePane", QN_ROUTINE(SliderCreatePane)),
};

}  // namespace

// The header's extern declaration gives this constant external linkage, which constexpr alone
// would not.
constexpr ClassSpec kScrollBarClass =
    ClassSpec("ScrollBar", ScrollBarClassDefinition, sizeof(ScrollBarObject))
        .Super(RectControlClassDefinition)
        .Finalizer(QN_ROUTINE(scrollBarDestructor))
        .Properties(kScrollBarProperties)
        .Events(kScrollBarEvents)
        .HookInstances(kScrollBarHooks);

// The record is the ScrollBar's own type, so the shared getter and setter can read either control
// through ScrollBarFields.
constexpr ClassSpec kSliderClass =
    ClassSpec("Slider", SliderClassDefinition, sizeof(ScrollBarObject))
        .Super(RectControlClassDefinition)
        .Finalizer(QN_ROUTINE(sliderDestructor))
        .Properties(kSliderProperties)
        .Events(kSliderEvents)
        .HookInstances(kSliderHooks);

// The spec and this function name each other; that works because the constant spec holds the
// function without calling it.
ObjectDefinition* ScrollBarClassDefinition() { return DefinitionOf<kScrollBarClass>(); }
ObjectDefinition* SliderClassDefinition() { return DefinitionOf<kSliderClass>(); }

// The class description of Graphics, bound to the entry points of
// RuntimeGraphics.cpp.
#include <stddef.h>

#include "graphics/pictures/Picture.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "objects/classes/ClassSpec.h"

namespace {

// Parameter type of the two polygon methods. It is const but not constexpr, so the constexpr
// kPoints can use its address but not read its value; it has to keep static storage.
const ArrayType kIntegerArray = {kTypeArray, AsType(&gIntegerType), 1};

// Shared by ClearRect, DrawOval, DrawRect, FillOval, FillRect and _DrawFocusRing. A change here
// changes the signature of all six, so a method that needs more arguments gets its own list, as
// the round rectangles do.
constexpr ParameterSpec kRect[] = {
    {"x", gIntegerType}, {"y", gIntegerType}, {"width", gIntegerType}, {"height", gIntegerType}};
constexpr ParameterSpec kRoundRect[] = {{"x", gIntegerType},          {"y", gIntegerType},
                                        {"width", gIntegerType},      {"height", gIntegerType},
                                        {"ovalWidth", gIntegerType}, {"ovalHeight", gIntegerType}};
// Two end points, not a corner and a size as in kRect.
constexpr ParameterSpec kLine[] = {
    {"x1", gIntegerType}, {"y1", gIntegerType}, {"x2", gIntegerType}, {"y2", gIntegerType}};
// The optional arguments carry kGraphicsOmitted as their default, so one left out reaches the
// routine as that marker. The optional ones in kDrawString and kDrawObject name no default.
constexpr ParameterSpec kDrawPicture[] = {
    {"image", PictureClassDefinition},
    {"x", gIntegerType},
    {"y", gIntegerType},
    Optional("destWidth", gIntegerType, kGraphicsOmitted),
    Optional("destHeight", gIntegerType, kGraphicsOmitted),
    Optional("sourceX", gIntegerType, kGraphicsOmitted),
    Optional("sourceY", gIntegerType, kGraphicsOmitted),
    Optional("sourceWidth", gIntegerType, kGraphicsOmitted),
    Optional("sourceHeight", gIntegerType, kGraphicsOmitted),
};
constexpr ParameterSpec kDrawString[] = {{"text", gStringType},
                                         {"x", gIntegerType},
                                         {"y", gIntegerType},
                                         Optional("wrapWidth", gIntegerType),
                                         Optional("condense", gBooleanType)};
// Object2D is referred to by name in text, so no header declaring it is needed here; the compiler
// cannot check the spelling.
constexpr ParameterSpec kDrawObject[] = {{"object", TypeRef::Named("Object2D")},
                                         Optional("deltaX", gIntegerType),
                                         Optional("deltaY", gIntegerType)};
constexpr ParameterSpec kText[] = {{"text", gStringType}};
constexpr ParameterSpec kTextWidth[] = {{"text", gStringType}, {"width", gIntegerType}};
// For Pixel, the same x and y serve both the getter and the setter.
constexpr ParameterSpec kPoint[] = {{"x", gIntegerType}, {"y", gIntegerType}};
constexpr ParameterSpec kPoints[] = {{"points", kIntegerArray}};

// An entry with a single routine has a getter and no setter: Width, Height, Copies, FirstPage and
// LastPage. The others name both, getter first.
constexpr PropertySpec kProperties[] = {
    Property("ForeColor", gColorType, QN_ROUTINE(graphicsForeColorGetter),
             QN_ROUTINE(graphicsForeColorSetter)),
    Property("Width", gIntegerType, QN_ROUTINE(graphicsWidthGetter)),
    Property("Height", gIntegerType, QN_ROUTINE(graphicsHeightGetter)),
    Property("TextFont", gStringType, QN_ROUTINE(graphicsTextFontGetter),
             QN_ROUTINE(graphicsTextFontSetter)),
    Property("TextSize", gIntegerType, QN_ROUTINE(graphicsTextSizeGetter),
             QN_ROUTINE(graphicsTextSizeSetter)),
    Property("Copies", gIntegerType, QN_ROUTINE(graphicsCopiesGetter)),
    Property("FirstPage", gIntegerType, QN_ROUTINE(graphicsFirstPageGetter)),
    Property("LastPage", gIntegerType, QN_ROUTINE(graphicsLastPageGetter)),
    Property("Bold", gBooleanType, QN_ROUTINE(graphicsBoldGetter), QN_ROUTINE(graphicsBoldSetter)),
    Property("Italic", gBooleanType, QN_ROUTINE(graphicsItalicGetter),
             QN_ROUTINE(graphicsItalicSetter)),
    Property("Underline", gBooleanType, QN_ROUTINE(graphicsUnderlineGetter),
             QN_ROUTINE(graphicsUnderlineSetter)),
    Property("PenWidth", gIntegerType, QN_ROUTINE(graphicsPenWidthGetter),
             QN_ROUTINE(graphicsPenWidthSetter)),
    Property("PenHeight", gIntegerType, QN_ROUTINE(graphicsPenHeightGetter),
             QN_ROUTINE(graphicsPenHeightSetter)),
    Property("UseOldRenderer", gBooleanType, QN_ROUTINE(graphicsUseOldRendererGetter),
             QN_ROUTINE(graphicsUseOldRendererSetter)),
};

// Function entries name their result type before the parameters; Sub entries have none. The
// parameter list is left out where there are no arguments, as for TextHeight and NextPage. Pixel
// is a Function with a Setter added, so a point's colour can be both read and assigned.
constexpr MethodSpec kMethods[] = {
    Sub("ClearRect", kRect, QN_ROUTINE(RuntimeGraphicsClearRect)),
    Sub("DrawLine", kLine, QN_ROUTINE(RuntimeGraphicsDrawLine)),
    Sub("DrawOval", kRect, QN_ROUTINE(RuntimeGraphicsDrawOval)),
    Sub("DrawRect", kRect, QN_ROUTINE(RuntimeGraphicsDrawRect)),
    Sub("DrawRoundRect", kRoundRect, QN_ROUTINE(RuntimeGraphicsDrawRoundRect)),
    Sub("FillOval", kRect, QN_ROUTINE(RuntimeGraphicsFillOval)),
    Sub("FillRect", kRect, QN_ROUTINE(RuntimeGraphicsFillRect)),
    Sub("FillRoundRect", kRoundRect, QN_ROUTINE(RuntimeGraphicsFillRoundRect)),
    Sub("DrawPicture", kDrawPicture, QN_ROUTINE(RuntimeGraphicsDrawPicture)),
    Sub("DrawString", kDrawString, QN_ROUTINE(RuntimeGraphicsDrawStringCondensed)),
    Sub("DrawObject", kDrawObject, QN_ROUTINE(RuntimeGraphicsDrawObjectXY)),
    Function("StringWidth", gIntegerType, kText, QN_ROUTINE(RuntimeGraphicsStringWidth)),
    Function("StringHeight", gIntegerType, kTextWidth, QN_ROUTINE(RuntimeGraphicsStringHeight)),
    Function("StringDirection", gIntegerType, kText, QN_ROUTINE(RuntimeGraphicsStringDirection)),
    Function("TextHeight", gIntegerType, QN_ROUTINE(RuntimeGraphicsTextHeight)),
    Function("TextAscent", gIntegerType, QN_ROUTINE(RuntimeGraphicsTextAscent)),
    Sub("NextPage", QN_ROUTINE(RuntimeGraphicsNextPage)),
    Sub("DrawStopIcon", kPoint, QN_ROUTINE(graphicsDrawStopIcon)),
    Sub("DrawNoteIcon", kPoint, QN_ROUTINE(graphicsDrawNoteIcon)),
    Sub("DrawCautionIcon", kPoint, QN_ROUTINE(graphicsDrawCautionIcon)),
    Function("Pixel", gColorType, kPoint, QN_ROUTINE(graphicsPixelGetter))
        .Setter(QN_ROUTINE(graphicsPixelSetter)),
    Sub("DrawPolygon", kPoints, QN_ROUTINE(graphicsDrawPolygon)),
    Sub("FillPolygon", kPoints, QN_ROUTINE(graphicsFillPolygon)),
    Sub("_DrawFocusRing", kRect, QN_ROUTINE(RuntimeGraphicsDrawFocusRing)),
};

// The methods DrawString and DrawObject are bound to the Condensed and XY routines above, so these
// two belong to no entry of kMethods and have to be listed separately.
constexpr Routine kEntryPoints[] = {
    QN_ROUTINE(RuntimeGraphicsDrawString),
    QN_ROUTINE(RuntimeGraphicsDrawObject),
};

}  // namespace

// The instance size comes from GraphicsObject, so fields added to that struct are counted without
// a change here. Whatever is added to the chain must be usable in a constant expression.
constexpr ClassSpec kGraphicsClass =
    ClassSpec("Graphics", GraphicsClassDefinition, sizeof(GraphicsObject))
        .Finalizer(QN_ROUTINE(RuntimeGraphicsDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .EntryPoints(kEntryPoints);

// The spec names this function, and this function is built on the spec. The circle works because
// the spec, a compile-time constant, can hold only the function's address and does not call it.
ObjectDefinition* GraphicsClassDefinition() { return DefinitionOf<kGraphicsClass>(); }

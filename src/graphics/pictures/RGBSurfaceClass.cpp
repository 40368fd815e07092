// The class description of RGBSurface, bound to the entry points of
// RGBSurface.cpp.
#include "graphics/pictures/RGBSurface.h"
#include "objects/classes/ClassSpec.h"

namespace {

// Shared by both Transform overloads. The type does not carry the upper bound, so
// rgbSurfaceTransformRGB checks for 255 at each call.
const ArrayType kIntegerArray = {kTypeArray, AsType(&gIntegerType), 1};

constexpr ParameterSpec kPoint[] = {{"x", gIntegerType}, {"y", gIntegerType}};
constexpr ParameterSpec kFill[] = {{"x", gIntegerType}, {"y", gIntegerType}, {"c", gColorType}};
constexpr ParameterSpec kMap[] = {{"map", kIntegerArray}};
constexpr ParameterSpec kMaps[] = {
    {"redMap", kIntegerArray}, {"greenMap", kIntegerArray}, {"blueMap", kIntegerArray}};

// The two Transform entries differ only in their parameters, one map or three. Pixel's setter
// routine takes the getter's x and y followed by the colour.
constexpr MethodSpec kMethods[] = {
    Function("Pixel", gColorType, kPoint, QN_ROUTINE(rgbSurfaceGetPixel))
        .Setter(QN_ROUTINE(rgbSurfaceSetPixel)),
    Sub("FloodFill", kFill, QN_ROUTINE(rgbSurfaceSeedFill)),
    Sub("Transform", kMap, QN_ROUTINE(rgbSurfaceTransform)),
    Sub("Transform", kMaps, QN_ROUTINE(rgbSurfaceTransformRGB)),
};

}  // namespace

// The finaliser returns the picture and pane locks that RGBSurfaceNew took, so a surface must not
// be freed without it.
constexpr ClassSpec kRGBSurfaceClass =
    ClassSpec("RGBSurface", RGBSurfaceClassDefinition, sizeof(RGBSurfaceObject))
        .Finalizer(QN_ROUTINE(RGBSurfaceDestructor))
        .Methods(kMethods);

ObjectDefinition* RGBSurfaceClassDefinition() { return DefinitionOf<kRGBSurfaceClass>(); }

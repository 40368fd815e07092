// The class description of Picture, bound to the entry points of
// Picture.cpp and PicturePacker.cpp.
#include "graphics/pictures/Picture.h"
#include "graphics/pictures/RGBSurface.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "objects/classes/ClassSpec.h"

namespace {

// The order must match the arguments that PictureConstructor takes after the object: width,
// height, depth.
constexpr ParameterSpec kConstructor[] = {
    {"width", gIntegerType}, {"height", gIntegerType}, {"depth", gIntegerType}};
constexpr ParameterSpec kIndex[] = {{"index", gIntegerType}};

// The first routine is the getter and the second, where given, the setter. Objects, Transparent
// and the two resolutions have both; the rest have a getter alone. Group2D is referred to by name,
// while the other class types are given by their definition functions.
constexpr PropertySpec kProperties[] = {
    Property("Width", gIntegerType, QN_ROUTINE(pictureWidthGetter)),
    Property("Height", gIntegerType, QN_ROUTINE(pictureHeightGetter)),
    Property("Graphics", GraphicsClassDefinition, QN_ROUTINE(pictureGraphicsGetter)),
    Property("Objects", TypeRef::Named("Group2D"), QN_ROUTINE(pictureGroup2DGetter),
             QN_ROUTINE(pictureGroup2DSetter)),
    Property("Transparent", gIntegerType, QN_ROUTINE(pictureTransparentGetter),
             QN_ROUTINE(pictureTransparentSetter)),
    Property("RGBSurface", RGBSurfaceClassDefinition, QN_ROUTINE(pictureRGBSurfaceGetter)),
    Property("ImageCount", gIntegerType, QN_ROUTINE(pictureImageCountGetter)),
    Property("Mask", PictureClassDefinition, QN_ROUTINE(pictureMaskGetter)),
    Property("Depth", gIntegerType, QN_ROUTINE(PictureDepthGetter)),
    Property("HorizontalResolution", gIntegerType, QN_ROUTINE(PictureHResGetter),
             QN_ROUTINE(PictureHResSetter)),
    Property("VerticalResolution", gIntegerType, QN_ROUTINE(PictureVResGetter),
             QN_ROUTINE(PictureVResSetter)),
};

// Constructor is a Sub, without a result, and works on an existing object; newPicture allocates
// one and then calls the same routine. IndexedImage returns a Picture.
constexpr MethodSpec kMethods[] = {
    Sub("Constructor", kConstructor, QN_ROUTINE(PictureConstructor)),
    Function("IndexedImage", PictureClassDefinition, kIndex, QN_ROUTINE(pictureIndexedImage)),
};

// Compiled code links to the packer by name, which the class also adds to
// the table when it is built.
constexpr Routine kEntryPoints[] = {
    QN_ROUTINE(newPicture),
    QN_ROUTINE(pluginPictureGraphicsGetter),
    QN_ROUTINE(PicturePacker),
};
// A list separate from the one above, holding only the routine that the class itself adds while it
// is built.
constexpr Routine kBuildEntryPoints[] = {QN_ROUTINE(PicturePacker)};

}  // namespace

// The instance size must be that of PictureObject, since every routine bound here casts the object
// to it. The finalizer gives back the drawable, group, mask and Graphics references.
constexpr ClassSpec kPictureClass =
    ClassSpec("Picture", PictureClassDefinition, sizeof(PictureObject))
        .Finalizer(QN_ROUTINE(RuntimePictureDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .EntryPoints(kEntryPoints)
        .BuildEntryPoints(kBuildEntryPoints);

// PictureNewWithDrawable and newPicture get the class from here for each object they make.
ObjectDefinition* PictureClassDefinition() { return DefinitionOf<kPictureClass>(); }

// The class description of Picture, bound to the entry points of
// Picture.cpp.
#include "graphics/Picture.h"
#include "objects/classes/ClassSpec.h"

namespace {

constexpr PropertySpec kProperties[] = {
    Property("Width", gIntegerType, QN_ROUTINE(pictureWidthGetter)),
    Property("Height", gIntegerType, QN_ROUTINE(pictureHeightGetter)),
};

}  // namespace

constexpr ClassSpec kPictureClass =
    ClassSpec("Picture", PictureClassDefinition, sizeof(PictureObject))
        .Finalizer(QN_ROUTINE(RuntimePictureDestructor))
        .Properties(kProperties);

ObjectDefinition* PictureClassDefinition() { return DefinitionOf<kPictureClass>(); }

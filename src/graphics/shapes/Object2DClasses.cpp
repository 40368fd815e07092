// The class descriptions of Object2D and its nine shape classes, bound to
// the entry points of Object2D.cpp, ShapeGeometry.cpp and Group2D.cpp.
#include "graphics/port/PictureObject.h"
#include "graphics/shapes/Object2D.h"
#include "objects/classes/ClassSpec.h"

namespace {

// A Double field whose setter moves, scales or turns the shape.
constexpr PropertySpec Placement(const char* name, size_t offset) {
  // Object2DDoubleSetter serves all four placement rows and learns which field is being assigned
  // only from the offset it is handed: 36 for X, 44 for Y, 52 for Rotation, 60 for Scale. A plain
  // field write here would leave a group's items and a curve's points behind when the shape moves.
  return FieldProperty(name, gDoubleType, offset).Setter(QN_ROUTINE(Object2DDoubleSetter));
}
// An opacity stored as a fraction and read and written in percent.
constexpr PropertySpec Percent(const char* name, size_t offset) {
  // Both accessors work on the field at the parameter's offset, so the parameter must be set here:
  // 68 for Fill, 76 for Border. Code that writes the record directly uses the fraction, so a
  // stored 1 is what the property shows as 100.
  return Property(name, gDoubleType, QN_ROUTINE(doublePercentGetter),
                  QN_ROUTINE(doublePercentSetter))
      .Parameter((int32_t)offset);
}

// The colours and BorderWidth are plain fields: assigning them on a group changes the group's own
// record and does not pass through the placement setter. The kind code has no row, so it is not
// offered as a property.
constexpr PropertySpec kObject2DProperties[] = {
    Placement("X", offsetof(Object2DObject, x)),
    Placement("Y", offsetof(Object2DObject, y)),
    Placement("Rotation", offsetof(Object2DObject, rotation)),
    Placement("Scale", offsetof(Object2DObject, scale)),
    Percent("Fill", offsetof(Object2DObject, fill)),
    Percent("Border", offsetof(Object2DObject, border)),
    FieldProperty("FillColor", gColorType, offsetof(Object2DObject, fillColor)),
    FieldProperty("BorderColor", gColorType, offsetof(Object2DObject, borderColor)),
    FieldProperty("BorderWidth", gDoubleType, offsetof(Object2DObject, borderWidth)),
};

// These offsets, 92 and 100, also hold for the round rectangle, oval, arc and pixmap records,
// because each of them begins with a whole RectShapeObject.
constexpr PropertySpec kRectProperties[] = {
    FieldProperty("Width", gDoubleType, offsetof(RectShapeObject, width)),
    FieldProperty("Height", gDoubleType, offsetof(RectShapeObject, height)),
};
// Two doubles, in the order RectShapeContains takes them after the instance.
constexpr ParameterSpec kPoint[] = {{"x", gDoubleType}, {"y", gDoubleType}};
// Contains is declared here and not on Object2D, so strings, curves, groups and figures do not get
// it. The entry point returns an int32_t for the declared Boolean.
constexpr MethodSpec kRectMethods[] = {
    Function("Contains", gBooleanType, kPoint, QN_ROUTINE(RectShapeContains)),
};

// The rows need not follow the record's order, since each carries its own offset: Segments is
// listed first but lies at 124, behind the corner sizes at 108 and 116.
constexpr PropertySpec kRoundRectProperties[] = {
    FieldProperty("Segments", gIntegerType, offsetof(RoundRectShapeObject, segments)),
    FieldProperty("CornerWidth", gDoubleType, offsetof(RoundRectShapeObject, cornerWidth)),
    FieldProperty("CornerHeight", gDoubleType, offsetof(RoundRectShapeObject, cornerHeight)),
};

// This Segments lies at 108, not at 124 as in a round rectangle, so the two classes cannot share a
// row. ArcShape gets this one through its parent.
constexpr PropertySpec kOvalProperties[] = {
    FieldProperty("Segments", gIntegerType, offsetof(OvalShapeObject, segments)),
};

// StartAngle has a setter because the field must stay within [0, 2 pi): a plain store of -pi / 2
// would break that, where 3 pi / 2 is the same direction within the range. ArcAngle has no such
// rule and is stored directly.
constexpr PropertySpec kArcProperties[] = {
    FieldProperty("StartAngle", gDoubleType, offsetof(ArcShapeObject, startAngle))
        .Setter(QN_ROUTINE(ArcStartAngleSetter)),
    FieldProperty("ArcAngle", gDoubleType, offsetof(ArcShapeObject, arcAngle)),
};

constexpr PropertySpec kPixmapProperties[] = {
    FieldProperty("Image", PictureClassDefinition, offsetof(PixmapShapeObject, image)),
    FieldProperty("SourceLeft", gIntegerType, offsetof(PixmapShapeObject, sourceLeft)),
    FieldProperty("SourceTop", gIntegerType, offsetof(PixmapShapeObject, sourceTop)),
    FieldProperty("SourceWidth", gIntegerType, offsetof(PixmapShapeObject, sourceWidth)),
    FieldProperty("SourceHeight", gIntegerType, offsetof(PixmapShapeObject, sourceHeight)),
};
constexpr ParameterSpec kImage[] = {{"image", PictureClassDefinition}};
// The two constructors differ only in their parameters. The one without any is the same routine
// that the class row names as its initializer, so a change to it affects both uses.
constexpr MethodSpec kPixmapMethods[] = {
    Sub("Constructor", QN_ROUTINE(PixmapShapeConstructor)),
    Sub("Constructor", kImage, QN_ROUTINE(PixmapShapeImageCtor)),
};

// Bold, Italic and Underline are single bytes side by side at 108, 109 and 110; a wider store
// through one of them would overwrite its neighbours.
constexpr PropertySpec kStringProperties[] = {
    FieldProperty("Text", gStringType, offsetof(StringShapeObject, text)),
    FieldProperty("TextFont", gStringType, offsetof(StringShapeObject, textFont)),
    FieldProperty("TextSize", gDoubleType, offsetof(StringShapeObject, textSize)),
    FieldProperty("Bold", gBooleanType, offsetof(StringShapeObject, bold)),
    FieldProperty("Italic", gBooleanType, offsetof(StringShapeObject, italic)),
    FieldProperty("Underline", gBooleanType, offsetof(StringShapeObject, underline)),
};

// X2 and Y2 are plain fields, so assigning them moves the end point alone, while the inherited X
// and Y carry the curve's other points along.
constexpr PropertySpec kCurveProperties[] = {
    FieldProperty("X2", gDoubleType, offsetof(CurveShapeObject, x2)),
    FieldProperty("Y2", gDoubleType, offsetof(CurveShapeObject, y2)),
    FieldProperty("Order", gIntegerType, offsetof(CurveShapeObject, order))
        .Setter(QN_ROUTINE(CurveOrderSetter)),
    FieldProperty("Segments", gIntegerType, offsetof(CurveShapeObject, segments)),
};
constexpr ParameterSpec kIndex[] = {{"index", gIntegerType}};
// Control points are reached by index, not as properties. The setter takes the same index followed
// by the new value, and the record has room for two points.
constexpr MethodSpec kCurveMethods[] = {
    Function("ControlX", gDoubleType, kIndex, QN_ROUTINE(CurveGetControlX))
        .Setter(QN_ROUTINE(CurveSetControlX)),
    Function("ControlY", gDoubleType, kIndex, QN_ROUTINE(CurveGetControlY))
        .Setter(QN_ROUTINE(CurveSetControlY)),
};

// Count is given a getter and no setter; it changes through the list methods. Groups and figures
// share this table because they share one record.
constexpr PropertySpec kGroupProperties[] = {
    Property("Count", gIntegerType, QN_ROUTINE(Group2DCount)),
};

// The five list methods, for items of the type (Object2D in a group,
// CurveShape in a figure), served by the same entry points.
template <const ParameterSpec (&Item)[1], const ParameterSpec (&IndexedItem)[2],
          DefinitionGetter ItemType>
constexpr std::array<MethodSpec, 5> ListMethods() {
  // The entry points take any RuntimeObject, so the item type declared in these rows is what
  // separates a group's list from a figure's. The two Remove rows are told apart by their
  // parameter, an item or an index.
  return {
      Sub("Append", Item, QN_ROUTINE(Group2DAppend)),
      Sub("Insert", IndexedItem, QN_ROUTINE(Group2DInsert)),
      Function("Item", ItemType, kIndex, QN_ROUTINE(Group2DGetItem))
          .Setter(QN_ROUTINE(Group2DSetItem)),
      Sub("Remove", Item, QN_ROUTINE(Group2DRemoveByObject)),
      Sub("Remove", kIndex, QN_ROUTINE(Group2DRemoveByIndex)),
  };
}

// The class is named by its definition getter, passed without calling it, which keeps the table a
// compile-time constant.
constexpr ParameterSpec kObject[] = {{"object2D", Object2DClassDefinition}};
constexpr ParameterSpec kIndexedObject[] = {{"index", gIntegerType},
                                            {"object2D", Object2DClassDefinition}};
constexpr auto kGroupMethods = ListMethods<kObject, kIndexedObject, Object2DClassDefinition>();

constexpr ParameterSpec kCurve[] = {{"curveShape", CurveShapeClassDefinition}};
constexpr ParameterSpec kIndexedCurve[] = {{"index", gIntegerType},
                                           {"curveShape", CurveShapeClassDefinition}};
// Singles, to match the float parameters of the figure routines, although curves store doubles: a
// coordinate of 0.1 arrives as about 0.100000001.
constexpr ParameterSpec kLine[] = {
    {"x1", gSingleType}, {"y1", gSingleType}, {"x2", gSingleType}, {"y2", gSingleType}};
// Both end points come first and the control point last, in the order of FigureShapeAddQuad; the
// rows must keep to it.
constexpr ParameterSpec kQuad[] = {{"x1", gSingleType}, {"y1", gSingleType},
                                   {"x2", gSingleType}, {"y2", gSingleType},
                                   {"cx1", gSingleType}, {"cy1", gSingleType}};
constexpr ParameterSpec kCubic[] = {{"x1", gSingleType},  {"y1", gSingleType},
                                    {"x2", gSingleType},  {"y2", gSingleType},
                                    {"cx1", gSingleType}, {"cy1", gSingleType},
                                    {"cx2", gSingleType}, {"cy2", gSingleType}};
// Five list methods for CurveShape items plus three that take coordinates, eight rows in all. The
// array's length has to be raised when a row is added.
constexpr auto kFigureMethods =
    JoinRows(ListMethods<kCurve, kIndexedCurve, CurveShapeClassDefinition>(),
             std::array<MethodSpec, 3>{
                 Sub("AddLine", kLine, QN_ROUTINE(FigureShapeAddLine)),
                 Sub("AddQuad", kQuad, QN_ROUTINE(FigureShapeAddQuad)),
                 Sub("AddCubic", kCubic, QN_ROUTINE(FigureShapeAddCubic)),
             });

// The root of the shapes, hence no Super. Its record holds no references, and no finalizer is
// named.
constexpr ClassSpec kObject2DClass =
    ClassSpec("Object2D", Object2DClassDefinition, sizeof(Object2DObject))
        .Initializer(QN_ROUTINE(Object2DConstructor))
        .Properties(kObject2DProperties);
constexpr ClassSpec kRectShapeClass =
    ClassSpec("RectShape", RectShapeClassDefinition, sizeof(RectShapeObject))
        .Super(Object2DClassDefinition)
        .Initializer(QN_ROUTINE(RectShapeConstructor))
        .Properties(kRectProperties)
        .Methods(kRectMethods);
constexpr ClassSpec kRoundRectShapeClass =
    ClassSpec("RoundRectShape", RoundRectShapeClassDefinition, sizeof(RoundRectShapeObject))
        .Super(RectShapeClassDefinition)
        .Initializer(QN_ROUTINE(RoundRectShapeConstructor))
        .Properties(kRoundRectProperties);
constexpr ClassSpec kOvalShapeClass =
    ClassSpec("OvalShape", OvalShapeClassDefinition, sizeof(OvalShapeObject))
        .Super(RectShapeClassDefinition)
        .Initializer(QN_ROUTINE(OvalShapeConstructor))
        .Properties(kOvalProperties);
// The parent is OvalShape, matching the record, which begins with an OvalShapeObject; Width,
// Height, Contains and Segments all come from above.
constexpr ClassSpec kArcShapeClass =
    ClassSpec("ArcShape", ArcShapeClassDefinition, sizeof(ArcShapeObject))
        .Super(OvalShapeClassDefinition)
        .Initializer(QN_ROUTINE(ArcShapeConstructor))
        .Properties(kArcProperties);
// Unlike the other rectangle classes this one has a finalizer, because its record holds a
// reference to the picture.
constexpr ClassSpec kPixmapShapeClass =
    ClassSpec("PixmapShape", PixmapShapeClassDefinition, sizeof(PixmapShapeObject))
        .Super(RectShapeClassDefinition)
        .Initializer(QN_ROUTINE(PixmapShapeConstructor))
        .Finalizer(QN_ROUTINE(PixmapShapeDestructor))
        .Properties(kPixmapProperties)
        .Methods(kPixmapMethods);
constexpr ClassSpec kStringShapeClass =
    ClassSpec("StringShape", StringShapeClassDefinition, sizeof(StringShapeObject))
        .Super(Object2DClassDefinition)
        .Initializer(QN_ROUTINE(StringShapeConstructor))
        .Finalizer(QN_ROUTINE(StringShapeDestructor))
        .Properties(kStringProperties);
constexpr ClassSpec kCurveShapeClass =
    ClassSpec("CurveShape", CurveShapeClassDefinition, sizeof(CurveShapeObject))
        .Super(Object2DClassDefinition)
        .Initializer(QN_ROUTINE(CurveShapeConstructor))
        .Properties(kCurveProperties)
        .Methods(kCurveMethods);
constexpr ClassSpec kGroup2DClass =
    ClassSpec("Group2D", Group2DClassDefinition, sizeof(Group2DObject))
        .Super(Object2DClassDefinition)
        .Initializer(QN_ROUTINE(Group2DConstructor))
        .Finalizer(QN_ROUTINE(Group2DDestructor))
        .Properties(kGroupProperties)
        .Methods(kGroupMethods);
// A figure uses the group's record but descends from Object2D, not from Group2D, so it does not
// inherit the Append that accepts any Object2D. Code that treats both alike goes by IsGroupKind.
constexpr ClassSpec kFigureShapeClass =
    ClassSpec("FigureShape", FigureShapeClassDefinition, sizeof(Group2DObject))
        .Super(Object2DClassDefinition)
        .Initializer(QN_ROUTINE(FigureShapeConstructor))
        .Finalizer(QN_ROUTINE(FigureShapeDestructor))
        .Properties(kGroupProperties)
        .Methods(kFigureMethods);

// Each class stands after its parent, for example OvalShape before ArcShape; a new class should
// keep to that.
constexpr const ClassSpec* kObject2DClassRows[] = {
    &kObject2DClass,    &kRectShapeClass,   &kRoundRectShapeClass, &kOvalShapeClass,
    &kArcShapeClass,    &kPixmapShapeClass, &kStringShapeClass,    &kCurveShapeClass,
    &kGroup2DClass,     &kFigureShapeClass,
};

}  // namespace

// Each description names its getter and each getter its description. The getters' declarations in
// the header make this circle possible.
ObjectDefinition* Object2DClassDefinition() { return DefinitionOf<kObject2DClass>(); }
ObjectDefinition* RectShapeClassDefinition() { return DefinitionOf<kRectShapeClass>(); }
ObjectDefinition* RoundRectShapeClassDefinition() { return DefinitionOf<kRoundRectShapeClass>(); }
ObjectDefinition* OvalShapeClassDefinition() { return DefinitionOf<kOvalShapeClass>(); }
ObjectDefinition* ArcShapeClassDefinition() { return DefinitionOf<kArcShapeClass>(); }
ObjectDefinition* PixmapShapeClassDefinition() { return DefinitionOf<kPixmapShapeClass>(); }
ObjectDefinition* StringShapeClassDefinition() { return DefinitionOf<kStringShapeClass>(); }
ObjectDefinition* CurveShapeClassDefinition() { return DefinitionOf<kCurveShapeClass>(); }
ObjectDefinition* Group2DClassDefinition() { return DefinitionOf<kGroup2DClass>(); }
ObjectDefinition* FigureShapeClassDefinition() { return DefinitionOf<kFigureShapeClass>(); }

// The extern declaration in the header gives this constant external linkage; a constexpr at
// namespace scope would otherwise be visible in this file alone.
constexpr ClassSpecList kObject2DClasses = kObject2DClassRows;

/* The boxes that hold a number, text, truth value or colour in a Variant,
 * as compiled code and plug-ins read them (i386, C-compatible). A Variant
 * is an object reference: a box, a Date object, any other object, or nil.
 * Every box is the object header followed by its value:
 *   +24 value   signed 32-bit     "Variant(Integer)"
 *               unsigned 32-bit   "Variant(UInteger)"
 *               string record     "Variant(String)"  (one reference, dropped
 *                                                     by its finalizer)
 *               64-bit float      "Variant(Double)"
 *               one byte, 0 or 1  "Variant(Boolean)"
 *               0x00RRGGBB        "Variant(Color)"
 * Boxes are never changed once made.
 *
 * The kind codes that VarType answers are the QN_VARTYPE_ values. */
#ifndef QN_OBJECTS_VARIANTS_VARIANTRECORDS_H
#define QN_OBJECTS_VARIANTS_VARIANTRECORDS_H

#include <stdint.h>

#include "objects/core/ObjectRecords.h"

#define QN_VARTYPE_NIL 0
#define QN_VARTYPE_INTEGER 2 /* Integer and UInteger */
#define QN_VARTYPE_DOUBLE 5
#define QN_VARTYPE_DATE 7
#define QN_VARTYPE_STRING 8
#define QN_VARTYPE_OBJECT 9
#define QN_VARTYPE_BOOLEAN 11
#define QN_VARTYPE_COLOR 16

typedef struct VariantIntegerBox {
  RuntimeObject header;
  int32_t value;
} VariantIntegerBox;

typedef struct VariantUIntegerBox {
  RuntimeObject header;
  uint32_t value;
} VariantUIntegerBox;

typedef struct VariantStringBox {
  RuntimeObject header;
  stringStorage* value;
} VariantStringBox;

typedef struct VariantDoubleBox {
  RuntimeObject header;
  double value;
} VariantDoubleBox;

typedef struct VariantBooleanBox {
  RuntimeObject header;
  uint8_t value;
} VariantBooleanBox;

typedef struct VariantColorBox {
  RuntimeObject header;
  uint32_t value;
} VariantColorBox;

#define QN_VARIANT_VALUE_OFFSET 24

QN_ASSERT_OFFSET(VariantIntegerBox, value, QN_VARIANT_VALUE_OFFSET);
QN_ASSERT_SIZE(VariantIntegerBox, 28);
QN_ASSERT_OFFSET(VariantUIntegerBox, value, QN_VARIANT_VALUE_OFFSET);
QN_ASSERT_SIZE(VariantUIntegerBox, 28);
QN_ASSERT_OFFSET(VariantStringBox, value, QN_VARIANT_VALUE_OFFSET);
QN_ASSERT_SIZE(VariantStringBox, 28);
QN_ASSERT_OFFSET(VariantDoubleBox, value, QN_VARIANT_VALUE_OFFSET);
QN_ASSERT_SIZE(VariantDoubleBox, 32);
QN_ASSERT_OFFSET(VariantBooleanBox, value, QN_VARIANT_VALUE_OFFSET);
QN_ASSERT_SIZE(VariantBooleanBox, 28);
QN_ASSERT_OFFSET(VariantColorBox, value, QN_VARIANT_VALUE_OFFSET);
QN_ASSERT_SIZE(VariantColorBox, 28);

#endif

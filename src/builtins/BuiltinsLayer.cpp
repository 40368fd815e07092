#include "builtins/BuiltinsLayer.h"

#include "builtins/dates/Date.h"
#include "builtins/math/Random.h"
#include "builtins/text/NumberText.h"
#include "builtins/text/StringFunctions.h"
#include "objects/core/TextServices.h"
#include "objects/arrays/ArrayRandomSource.h"
#include "objects/variants/VariantDateServices.h"

void RegisterBuiltinsLayer() {
  static const TextServices services = {FormatNumber, FormatSpecApply, StringVal,
                                        RuntimeStringCompare, RuntimeIsNumeric};
  SetTextServices(&services);
  // A Shuffle advances the sequence of the dialect's Rnd.
  SetArrayRandomSource(rnd);
  // Variants hold, convert, compare and hash Dates through these.
  static const VariantDateServices dates = {DateClassDefinition,   dateTotalSecondsGetter,
                                            dateTotalSecondsSetter, DateCompare,
                                            DateGetSQLDateTime,    DateNewFromSQLDateTime};
  SetVariantDateServices(&dates);
}

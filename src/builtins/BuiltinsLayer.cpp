#include "builtins/BuiltinsLayer.h"

#include "builtins/NumberText.h"
#include "builtins/RandomNumbers.h"
#include "builtins/StringFunctions.h"
#include "objects/TextServices.h"
#include "objects/arrays/ArrayRandomSource.h"

void RegisterBuiltinsLayer() {
  static const TextServices services = {FormatNumber, FormatSpecApply, StringVal,
                                        RuntimeStringCompare, RuntimeIsNumeric};
  SetTextServices(&services);
  // A Shuffle advances the sequence of the dialect's Rnd.
  SetArrayRandomSource(rnd);
}

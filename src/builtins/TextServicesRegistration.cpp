/*
 * Gathers five text routines in one table and installs it through SetTextServices.
 */
#include "builtins/TextServicesRegistration.h"

#include "builtins/NumberText.h"
#include "builtins/StringFunctions.h"
#include "objects/TextServices.h"

void RegisterTextServices() {
  // Static because only its address is passed on, so it must outlive this call.
  static const TextServices services = {FormatNumber, FormatSpecApply, StringVal,
                                        RuntimeStringCompare, RuntimeIsNumeric};
  SetTextServices(&services);
}

// The class description of _Blowfish, bound to the entry points of
// Blowfish.cpp.
#include "builtins/MemberRows.h"
#include "builtins/data/Blowfish.h"
#include "builtins/data/MemoryBlock.h"

namespace {

ParameterRecord gKeyParameter[1] = {{"init", &gStringType, 0, 0, 0, {}}};
ParameterRecord gPairParameters[2] = {{"xl", &gIntegerType, 1, 0, 0, {}},
                                      {"xr", &gIntegerType, 1, 0, 0, {}}};
ParameterRecord gBlockParameter[1] = {{"block", nullptr, 0, 0, 0, {}}};

}  // namespace

ObjectDefinition* BlowfishClassDefinition() {
  static ObjectDefinition defn;
  if (BuiltinClassStarted(&defn, "_Blowfish", (int32_t)sizeof(BlowfishObject))) return &defn;
  gBlockParameter[0].type = MemoryBlockClassDefinition();
  const MemberRow methods[] = {
      QN_MEMBER("Constructor", nullptr, gKeyParameter, 1, BlowfishInitialize),
      QN_MEMBER("Encipher", nullptr, gPairParameters, 2, BlowfishEncipher),
      QN_MEMBER("Encipher", nullptr, gBlockParameter, 1, BlowfishEncipherByBlock),
      QN_MEMBER("Decipher", nullptr, gPairParameters, 2, BlowfishDecipher),
      QN_MEMBER("Decipher", nullptr, gBlockParameter, 1, BlowfishDecipherByBlock),
  };
  ObjectDefinitionAddMethods(&defn, methods, 5);
  return &defn;
}

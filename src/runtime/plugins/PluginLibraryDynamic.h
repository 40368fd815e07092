// What the dynamic loader reads of a plug-in library through its dynamic
// section, checked before the loader sees it. The loader trusts every
// address and count there: the string and symbol tables, the hash tables it
// walks, the relocations it applies, the version records it follows, the
// functions it calls at load and unload. Each must lie in the bytes of a
// loaded segment that allows the access (read; write for what relocations
// change; execute for what is called), and the tags that belong together
// must be there together.
#pragma once

#include <elf.h>
#include <stdint.h>

#include <map>
#include <string>
#include <vector>

// The library's bytes and program headers (already checked to lie inside
// the file). Null when the loader can use what the dynamic section says,
// else the problem (text completing "<library> ..."). needed receives the
// names of the libraries it needs, values each tag's value as the loader
// keeps it (the last entry of the tag).
const char* CheckPluginDynamicSection(const std::vector<uint8_t>& file,
                                      const std::vector<Elf32_Phdr>& table,
                                      std::vector<std::string>* needed,
                                      std::map<int32_t, uint32_t>* values);

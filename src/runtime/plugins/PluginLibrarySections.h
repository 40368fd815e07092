// A library describes itself twice: by segments and its dynamic section,
// which the loader follows, and by section headers, which the linker wrote
// from the same layout and which the loader never reads. Damage to one
// shows as disagreement with the other: a dynamic entry moved inside the
// code (a start function called in the middle of another), a segment
// mapped from the wrong place in the file. The check compares them.
#pragma once

#include <elf.h>
#include <stdint.h>

#include <map>
#include <vector>

// Null when the section headers lie in the file and agree with the
// segments and with the dynamic section's values (dynamic, each tag's
// value as the loader keeps it); else the problem (text completing
// "<library> ...").
const char* CheckPluginSections(const std::vector<uint8_t>& file, const Elf32_Ehdr& header,
                                const std::vector<Elf32_Phdr>& table,
                                const std::map<int32_t, uint32_t>& dynamic);

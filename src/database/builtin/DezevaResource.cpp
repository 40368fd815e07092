#include "database/builtin/DezevaResource.h"

#include <string>
#include <vector>

RuntimeObject* OpenDezevaResource(const uint8_t* data, int32_t length) {
  if (!data || length < 1 || data[0] != 'Z') return nullptr;
  std::vector<std::string> fields(1);
  for (int32_t i = 1; i < length; i++) {
    if (data[i] == 0x01 && fields.size() < 3) fields.emplace_back();
    else fields.back() += (char)data[i];
  }
  // The fields are read only to be passed over: no database is opened.
  return nullptr;
}

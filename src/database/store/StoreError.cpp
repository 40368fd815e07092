/*
 * Records a store error, joining errno's text after a colon.
 */
#include "database/store/StoreError.h"

#include <string.h>

void qndbStoreError::SetWithErrno(int32_t c, const std::string& m, int e) {
  code = c;
  message = e ? m + ": " + strerror(e) : m;
}

/* What a plug-in sees of the runtime: the records it registers
 * (runtime/plugins/QUILRecords.h) and the text records it receives
 * (support/strings/StringRecord.h), as libQNControlKit builds against them. Nothing
 * here links against the runtime: the functions come from the resolver. */
#ifndef QN_TESTS_PLUGINS_SDK_H
#define QN_TESTS_PLUGINS_SDK_H

#include <stdint.h>

#include "runtime/plugins/QUILRecords.h"
#include "support/strings/StringRecord.h"

#endif

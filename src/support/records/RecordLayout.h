/* Checks on records whose layout compiled code, plug-ins or files share
 * with the runtime. C-compatible: the sample applications, the test
 * plug-in and libQNControlKit include the record headers from C. */
#ifndef QN_SUPPORT_RECORDLAYOUT_H
#define QN_SUPPORT_RECORDLAYOUT_H

#include <stddef.h>

#ifdef __cplusplus
#define QN_STATIC_ASSERT(condition, message) static_assert(condition, message)
#else
#define QN_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

/* The field lies at that byte offset of the record. */
#define QN_ASSERT_OFFSET(record, field, offset) \
  QN_STATIC_ASSERT(offsetof(record, field) == (offset), #record "." #field " at " #offset)
/* The record takes that many bytes. */
#define QN_ASSERT_SIZE(record, size) QN_STATIC_ASSERT(sizeof(record) == (size), #record " size")

#endif

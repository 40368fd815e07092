/* What a compiled application sees of the runtime: the entry points it
 * calls by name (each becomes a link record that binds it at load time),
 * library functions through "LIBRARY$function" names, and constant string
 * records. Sample applications are written against this header as the
 * dialect's compiler would call the runtime. */
#ifndef QN_TESTS_APPS_QNAPP_H
#define QN_TESTS_APPS_QNAPP_H

#include <stdint.h>

#include "support/strings/EncodingValues.h"
#include "support/strings/StringRecord.h"

/* Entry points of the runtime. */
void RuntimeInit(void);
int32_t RuntimeExit(void);
void RuntimeInitExternalClasses(void);

/* A function of a shared library, bound when the image is linked:
 *   QN_LIBRARY_FUNCTION("libc.so.6", int, puts, (const char*));
 * declares lib_puts. */
#define QN_LIBRARY_FUNCTION(library, result, name, params) \
  extern result lib_##name params __asm__(library "$" #name)
#define QN_LIBC(result, name, params) QN_LIBRARY_FUNCTION("libc.so.6", result, name, params)

/* A constant string record as the runtime keeps texts (support/strings/StringRecord.h),
 * then the text buffer (length byte, text, zero). Records live in the
 * ".qnstr" section, which imagelink puts in the data block and whose
 * references become string-constant link records: at load time the buffer
 * pointer is set to the buffer behind the record. */
typedef stringStorage QNString;

#define QN_CONSTANT_REFCOUNT QN_STRING_CONSTANT_REFCOUNT

#define QN_STRING(text)                                                                     \
  ({                                                                                        \
    static __attribute__((section(".qnstr"), aligned(4))) struct {                          \
      QNString record;                                                                      \
      unsigned char lengthByte;                                                             \
      char chars[sizeof(text)];                                                             \
    } qn_string = {{QN_CONSTANT_REFCOUNT, 0, sizeof(text) + 1, sizeof(text) - 1,            \
                    QN_ENCODING_ASCII},                                                     \
                   sizeof(text) - 1 > 255 ? 255 : sizeof(text) - 1,                         \
                   text};                                                                   \
    /* Compiled code hands the record's address around; keep the C         \
       compiler from reading the fields at build time instead. */           \
    const QNString* qn_record = &qn_string.record;                                          \
    __asm__("" : "+r"(qn_record));                                                          \
    qn_record;                                                                              \
  })

/* A constant string record with an encoding of its own (QN_STRING is
 * always ASCII); n is the byte length of the text, which may hold zeros. */
#define QN_STRING_IN(text, n, enc)                                                          \
  ({                                                                                        \
    static __attribute__((section(".qnstr"), aligned(4))) struct {                          \
      QNString record;                                                                      \
      unsigned char lengthByte;                                                             \
      char chars[sizeof(text)];                                                             \
    } qn_string = {{QN_CONSTANT_REFCOUNT, 0, (n) + 2, (n), (enc)}, (n) > 255 ? 255 : (n),    \
                   text};                                                                   \
    const QNString* qn_record = &qn_string.record;                                          \
    __asm__("" : "+r"(qn_record));                                                          \
    qn_record;                                                                              \
  })

/* The C text of a string record. */
#define QN_TEXT(s) ((const char*)(s)->mBuffer + 1)

void RuntimeUnlockString(const QNString* s);

#endif

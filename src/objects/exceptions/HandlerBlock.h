/* The handler blocks that the dialect's compiler leaves in compiled code
 * after protected calls, which the exception machinery scans for.
 * C-compatible and dependency-free (sample applications lay blocks out in
 * assembly with these numbers).
 *
 * Handler block (little-endian):
 *   +0  E9 (or EB) and a 4-byte displacement, so straight-line code jumps
 *       over the block's data and the handler's first instruction
 *   +5  mark: 0x411 handler, 0x412 nested region begins, 0x413 it ends
 *   +9  2 bytes, unused
 *   +11 signed 16-bit frame offset of the local receiving the exception
 *       (0: none)
 *   +13 the handler's first instruction
 * Marks 0x412 and 0x413 are only the jump and the mark. */
#ifndef QN_OBJECTS_HANDLERBLOCK_H
#define QN_OBJECTS_HANDLERBLOCK_H

#define QN_HANDLER_MARK 0x411
#define QN_NESTED_REGION_BEGIN 0x412
#define QN_NESTED_REGION_END 0x413
#define QN_HANDLER_MARK_OFFSET 5
#define QN_HANDLER_LOCAL_OFFSET 11
#define QN_HANDLER_CODE_OFFSET 13

/* For assembly in C strings: QN_ASM_TEXT(QN_HANDLER_MARK) is "0x411". */
#define QN_ASM_TEXT_(x) #x
#define QN_ASM_TEXT(x) QN_ASM_TEXT_(x)

/* GNU assembler text of a handler block up to the handler's first
 * instruction: skip is the jump's displacement (the 8 bytes of mark, unused
 * bytes and local offset, plus the length of the handler's first
 * instruction, which straight-line code also jumps over); local is the frame
 * offset of the local receiving the exception. */
#define QN_ASM_HANDLER_HEAD(skip, local)                                        \
  " .byte 0xE9\n .long " #skip "\n .long " QN_ASM_TEXT(QN_HANDLER_MARK)         \
  "\n .word 0\n .word " #local "\n"
/* A nested region's mark (QN_NESTED_REGION_BEGIN or QN_NESTED_REGION_END). */
#define QN_ASM_REGION_MARK(mark) " .byte 0xE9\n .long 4\n .long " QN_ASM_TEXT(mark) "\n"

#endif

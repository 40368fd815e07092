/* A protected region as the dialect's compiler lays it out, for sample
 * applications that catch exceptions. */
#ifndef QN_TESTS_APPS_QNTRY_H
#define QN_TESTS_APPS_QNTRY_H

#include "objects/exceptions/HandlerBlock.h"

/* Handler block: jmp over the block, mark 0x411, 2 unused bytes, the frame
 * offset of the exception local (-4), then the handler's first instruction,
 * movl -8(%ebp), %esp, which restores the stack pointer saved at -8. */
#define HANDLER_BLOCK QN_ASM_HANDLER_HEAD(14, -4) "  .byte 0x8B, 0xA5\n  .long -8\n"

/* Calls fn(arg) in a protected region; returns the exception its handler
 * received (one reference), or nil when fn returned normally. */
void* TryCall(void (*fn)(void*), void* arg);
__asm__(
    ".text\n"
    "TryCall:\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  subl $24, %esp\n"
    "  movl $0, -4(%ebp)\n"
    "  movl %esp, -8(%ebp)\n"
    "  pushl 12(%ebp)\n"
    "  call *8(%ebp)\n"
    HANDLER_BLOCK
    "  movl -4(%ebp), %eax\n"
    "  leave\n"
    "  ret\n");

#endif

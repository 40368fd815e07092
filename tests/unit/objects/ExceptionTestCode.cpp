/*
 * Provides small 32-bit x86 routines that call a given function from inside a protected frame and
 * tell by their result how control came back. Zero means the function returned normally; 1 or 2
 * names the handler that ran. The test frames share one layout, with the handler's local at ebp-16
 * and the stack pointer to restore at ebp-20.
 */
#include "ExceptionTestCode.h"

#include "objects/exceptions/HandlerBlock.h"

// Handler block: jmp +14, mark, 2 unused bytes, local offset, then the
// handler's first instruction mov esp, [ebp-20] (8B A5 disp32).
#define QN_HANDLER_BLOCK(localOffset) \
  QN_ASM_HANDLER_HEAD(14, localOffset) ".byte 0x8B, 0xA5\n .long -20\n"
// This extra macro level expands the region names to their values before QN_ASM_REGION_MARK
// receives them.
#define QN_REGION_MARK(mark) QN_ASM_REGION_MARK(mark)

// Three saved registers fill ebp-4 to ebp-12, so the 8 bytes reserved next are the two slots at
// -16 and -20. The stack pointer is saved after all space is reserved and before the arguments are
// pushed. Each exit resets it to ebp-12, which drops any leftover arguments before the registers
// are popped. In the nested routine a zero fifth argument makes the call outside the inner region,
// otherwise inside it; the inner handler returns 1 and the outer 2.
asm(R"(
        .text
        .globl QNTestCodeBegin
QNTestCodeBegin:
        .globl QNTestProtectedCall
        .type QNTestProtectedCall, @function
QNTestProtectedCall:
        pushl %ebp
        movl %esp, %ebp
        pushl %ebx
        pushl %esi
        pushl %edi
        subl $8, %esp
        subl 24(%ebp), %esp
        movl $0, -16(%ebp)
        movl %esp, -20(%ebp)
        pushl 16(%ebp)
        pushl 12(%ebp)
        call *8(%ebp)
        xorl %eax, %eax
        jmp 8f
)" QN_HANDLER_BLOCK(-16) R"(
        movl $1, %eax
8:      movl -16(%ebp), %ecx
        movl 20(%ebp), %edx
        movl %ecx, (%edx)
        leal -12(%ebp), %esp
        popl %edi
        popl %esi
        popl %ebx
        popl %ebp
        ret

        .globl QNTestProtectedCallNoLocal
        .type QNTestProtectedCallNoLocal, @function
QNTestProtectedCallNoLocal:
        pushl %ebp
        movl %esp, %ebp
        pushl %ebx
        pushl %esi
        pushl %edi
        subl $8, %esp
        movl $0, -16(%ebp)
        movl %esp, -20(%ebp)
        pushl 16(%ebp)
        pushl 12(%ebp)
        call *8(%ebp)
        xorl %eax, %eax
        jmp 9f
)" QN_HANDLER_BLOCK(0) R"(
        movl $1, %eax
9:      leal -12(%ebp), %esp
        popl %edi
        popl %esi
        popl %ebx
        popl %ebp
        ret

        .globl QNTestNestedCall
        .type QNTestNestedCall, @function
QNTestNestedCall:
        pushl %ebp
        movl %esp, %ebp
        pushl %ebx
        pushl %esi
        pushl %edi
        subl $8, %esp
        movl $0, -16(%ebp)
        movl %esp, -20(%ebp)
        cmpl $0, 24(%ebp)
        jne 1f
        pushl 16(%ebp)
        pushl 12(%ebp)
        call *8(%ebp)
        xorl %eax, %eax
        jmp 9f
1:
)" QN_REGION_MARK(QN_NESTED_REGION_BEGIN) R"(
        pushl 16(%ebp)
        pushl 12(%ebp)
        call *8(%ebp)
        xorl %eax, %eax
        jmp 9f
)" QN_HANDLER_BLOCK(-16) R"(
        movl $1, %eax
        jmp 9f
)" QN_REGION_MARK(QN_NESTED_REGION_END) R"(
        xorl %eax, %eax
        jmp 9f
)" QN_HANDLER_BLOCK(-16) R"(
        movl $2, %eax
9:      movl -16(%ebp), %ecx
        movl 20(%ebp), %edx
        movl %ecx, (%edx)
        leal -12(%ebp), %esp
        popl %edi
        popl %esi
        popl %ebx
        popl %ebp
        ret

        .globl QNTestFramedRelay
        .type QNTestFramedRelay, @function
QNTestFramedRelay:
        pushl %ebp
        movl %esp, %ebp
        subl $8, %esp
        pushl 12(%ebp)
        call *8(%ebp)
        leave
        ret
        .globl QNTestCodeEnd
QNTestCodeEnd:
)");

/* The raise entry points of compiled code. Each builds exactly one frame
   record, {caller's frame pointer, return address into the caller}, and
   hands it to the walk; when the walk finds the handler in the caller, it
   replaces that return address, and the leave/ret below lands in the
   handler with the caller's frame pointer restored. A null exception
   returns at once. The third argument of the walk says whether the raise
   hook is called. */
        .text

.macro RAISE_ENTRY name, callsHook
        .globl  \name
        .type   \name, @function
\name:
        movl    4(%esp), %eax
        testl   %eax, %eax
        jz      1f
        pushl   %ebp
        movl    %esp, %ebp
        andl    $-16, %esp
        subl    $16, %esp
        movl    %ebp, 0(%esp)
        movl    %eax, 4(%esp)
        movl    $\callsHook, 8(%esp)
        call    ExceptionRaiseFromRecord
        leave
1:      ret
        .size   \name, .-\name
.endm

        RAISE_ENTRY RuntimeRaiseException, 1
        RAISE_ENTRY RuntimeReraiseException, 0

        .section .note.GNU-stack,"",@progbits

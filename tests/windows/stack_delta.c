/* SPDX-License-Identifier: MIT */
/* stackDeltaOfCall (stack_delta.h), written in assembly so that no compiler sets the stack. */
#include "stack_delta.h"

#if defined(__i386__)
#  include <string.h>

// Builds the argument words and makes the measured call. The assembly pushes word 6 first, so word
// 0 ends up at the lowest address, as the callee expects. ESP is kept in EDI, which a callee must
// preserve, and is finally restored from EBP, whichever side removed the arguments.
void typicalCallWords(int32_t* curve, uint32_t words[7]) {
    const double gamma = 2.2;
    words[0] = (uint32_t)(uintptr_t)curve;
    // The double fills words 1 and 2, low half first on x86.
    memcpy(&words[1], &gamma, sizeof gamma);
    words[3] = 16;
    words[4] = 255;
    words[5] = 1;
    words[6] = 0;
}

// clang-format off
__asm__(".text\n"
        ".globl _stackDeltaOfCall\n"
        "_stackDeltaOfCall:\n"
        "    pushl %ebp\n"
        "    movl %esp, %ebp\n"
        "    pushl %ebx\n"
        "    pushl %esi\n"
        "    pushl %edi\n"
        "    movl 12(%ebp), %esi\n"
        "    movl $6, %ecx\n"
        "1:  pushl (%esi,%ecx,4)\n"
        "    decl %ecx\n"
        "    jns 1b\n"
        "    movl %esp, %edi\n"
        "    call *8(%ebp)\n"
        "    movl 16(%ebp), %ecx\n"
        "    movl %eax, (%ecx)\n"
        "    movl %esp, %eax\n"
        "    subl %edi, %eax\n"
        "    leal -12(%ebp), %esp\n"
        "    popl %edi\n"
        "    popl %esi\n"
        "    popl %ebx\n"
        "    popl %ebp\n"
        "    ret\n");
// clang-format on
#endif

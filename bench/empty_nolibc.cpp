// A floor of the benchmark: a program without a C library that only ends itself, so that its
// start is the kernel's part of a child start alone.

extern "C" [[noreturn]] void _start() {
#if defined(__x86_64__)
    __asm__ volatile("mov $60, %eax\n\txor %edi, %edi\n\tsyscall");
#elif defined(__aarch64__)
    __asm__ volatile("mov x8, #93\n\tmov x0, #0\n\tsvc #0");
#else
#error "no exit call written for this processor"
#endif
    __builtin_unreachable();
}

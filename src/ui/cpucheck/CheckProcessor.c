/* The start-up processor check. The program is built for x86-64-v3, so the first AVX2, FMA or BMI
 * instruction would crash it on an older processor without a word. This function runs from the
 * executable's pre-initialisation array, before any other code of the program and before the C
 * library has finished starting (environ is not set yet), so it is compiled for the x86-64 baseline,
 * calls nothing of the C library and talks to the kernel with raw system calls only. On failure it
 * starts the small dialog program beside the executable and ends the process with exit code 1. */
#include "ui/cpucheck/CheckProcessor.h"

#include <stddef.h>

#define SYS_READLINK 89
#define SYS_FORK 57
#define SYS_EXECVE 59
#define SYS_WAIT4 61
#define SYS_EXIT_GROUP 231

static long RawSyscall1(long number, long a) {
    long result;
    __asm__ volatile("syscall" : "=a"(result) : "a"(number), "D"(a) : "rcx", "r11", "memory");
    return result;
}

static long RawSyscall3(long number, long a, long b, long c) {
    long result;
    __asm__ volatile("syscall" : "=a"(result) : "a"(number), "D"(a), "S"(b), "d"(c) : "rcx", "r11", "memory");
    return result;
}

static long RawSyscall4(long number, long a, long b, long c, long d) {
    long result;
    register long r10 __asm__("r10") = d;
    __asm__ volatile("syscall"
                     : "=a"(result)
                     : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10)
                     : "rcx", "r11", "memory");
    return result;
}

static __attribute__((noreturn)) void ExitProcess(int code) {
    for (;;)
        RawSyscall1(SYS_EXIT_GROUP, code);
}

static void Cpuid(unsigned leaf, unsigned subleaf, unsigned registers[4]) {
    __asm__ volatile("cpuid"
                     : "=a"(registers[0]), "=b"(registers[1]), "=c"(registers[2]), "=d"(registers[3])
                     : "a"(leaf), "c"(subleaf));
}

static unsigned long long ReadXcr0(void) {
    unsigned low, high;
    /* xgetbv, spelled as bytes so that no assembler flag is needed for it. */
    __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(low), "=d"(high) : "c"(0));
    return ((unsigned long long)high << 32) | low;
}

int QuorlinForcedFailure(char** envp) {
    static const char name[] = "CREATURES_CPUCHECK_FORCE_FAIL=";
    if (envp == NULL)
        return 0;
    for (char** entry = envp; *entry != NULL; ++entry) {
        const char* text = *entry;
        size_t i = 0;
        while (name[i] != '\0' && text[i] == name[i])
            ++i;
        if (name[i] != '\0')
            continue;
        /* Exactly one character, and that character "1": the value "11", "1 " or "" does not count. */
        return text[i] == '1' && text[i + 1] == '\0';
    }
    return 0;
}

int QuorlinProcessorSupported(void) {
#ifdef QUORLIN_BUILT_FOR_BASELINE
    /* The build for older processors: any x86-64 processor runs it. */
    return 1;
#else
    unsigned r[4];
    Cpuid(0, 0, r);
    if (r[0] < 7)
        return 0;
    Cpuid(1, 0, r);
    if ((r[2] & 0x3CD83201u) != 0x3CD83201u)
        return 0;
    Cpuid(7, 0, r);
    if ((r[1] & 0x128u) != 0x128u)
        return 0;
    Cpuid(0x80000000u, 0, r);
    if (r[0] < 0x80000001u)
        return 0;
    Cpuid(0x80000001u, 0, r);
    if ((r[2] & 0x21u) != 0x21u)
        return 0;
    /* Only now: without OSXSAVE (checked with leaf 1) xgetbv itself would fault. */
    if ((ReadXcr0() & 0x6u) != 0x6u)
        return 0;
    return 1;
#endif
}

/* The dialog program lies beside the executable. */
static int DialogPath(char* buffer, long size) {
    static const char self[] = "/proc/self/exe";
    static const char dialog[] = QUORLIN_CPUCHECK_DIALOG_NAME;
    long length = RawSyscall3(SYS_READLINK, (long)self, (long)buffer, size - 1);
    if (length <= 0 || length >= size - 1)
        return 0;
    long slash = -1;
    for (long i = 0; i < length; ++i)
        if (buffer[i] == '/')
            slash = i;
    long at = slash + 1;
    for (long i = 0; dialog[i] != '\0'; ++i) {
        if (at >= size - 1)
            return 0;
        buffer[at++] = dialog[i];
    }
    buffer[at] = '\0';
    return 1;
}

static __attribute__((noreturn)) void FailStartup(char** envp) {
    static char path[4096];
    if (DialogPath(path, (long)sizeof path)) {
        long child = RawSyscall1(SYS_FORK, 0);
        if (child == 0) {
            char* argv[2] = {path, NULL};
            RawSyscall3(SYS_EXECVE, (long)path, (long)argv, (long)envp);
            ExitProcess(127);
        }
        if (child > 0) {
            int status = 0;
            while (RawSyscall4(SYS_WAIT4, child, (long)&status, 0, 0) == -4 /* EINTR */) {
            }
        }
    }
    ExitProcess(1);
}

void CheckProcessor(int argc, char** argv, char** envp) {
    (void)argc;
    (void)argv;
    if (QuorlinForcedFailure(envp) || !QuorlinProcessorSupported())
        FailStartup(envp);
}

/* The start-up processor check. The program is built for x86-64-v3, so the first AVX2, FMA or BMI
 * instruction would crash it on an older processor without a word. This function runs from the
 * executable's pre-initialisation array, before any other code of the program and before the C
 * library has finished starting (environ is not set yet), so it is compiled for the x86-64 baseline,
 * calls nothing of the C library and talks to the kernel with raw system calls only. On failure it
 * starts the small dialog program beside the executable and ends the process with exit code 1. */
#include "ui/cpucheck/CheckProcessor.h"

#include <stddef.h>

#define SYS_WRITE 1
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

/* When the message box cannot be shown, the same text goes to the standard error output, so that the
 * program never ends with code 1 and nothing said. */
static void WriteError(const char* text) {
    long length = 0;
    while (text[length] != '\0')
        ++length;
    long done = 0;
    while (done < length) {
        long n = RawSyscall3(SYS_WRITE, 2, (long)(text + done), length - done);
        if (n == -4 /* EINTR */)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

static void WriteNumber(long value) {
    char digits[24];
    int at = (int)sizeof digits - 1;
    digits[at] = '\0';
    unsigned long rest = value < 0 ? 0ul - (unsigned long)value : (unsigned long)value;
    do {
        digits[--at] = (char)('0' + rest % 10);
        rest /= 10;
    } while (rest != 0 && at > 1);
    if (value < 0)
        digits[--at] = '-';
    WriteError(digits + at);
}

/* The C library's texts for what readlink, fork and execve can report; it is not started yet. */
static void WriteSystemError(long code) {
    switch (code) {
    case 1:
        WriteError("Operation not permitted");
        return;
    case 2:
        WriteError("No such file or directory");
        return;
    case 5:
        WriteError("Input/output error");
        return;
    case 7:
        WriteError("Argument list too long");
        return;
    case 8:
        WriteError("Exec format error");
        return;
    case 11:
        WriteError("Resource temporarily unavailable");
        return;
    case 12:
        WriteError("Cannot allocate memory");
        return;
    case 13:
        WriteError("Permission denied");
        return;
    case 20:
        WriteError("Not a directory");
        return;
    case 26:
        WriteError("Text file busy");
        return;
    case 36:
        WriteError("File name too long");
        return;
    case 40:
        WriteError("Too many levels of symbolic links");
        return;
    default:
        WriteError("system error ");
        WriteNumber(code);
        return;
    }
}

/* The message box's text, then why it is on the standard error output instead: what went wrong
 * (`before`, the dialog program's path, `after`, each left out when null) and the system's reason. */
static void ReportWithoutBox(const char* before, const char* path, const char* after, long error) {
    WriteError("This version of Quorlin needs a processor with AVX2 (most PCs from 2013 onward).\n"
               "Please download the compatibility version from " QUORLIN_COMPAT_DOWNLOAD_URL ".\n"
               "(The message could not be shown in a window:");
    const char* parts[3] = {before, path, after};
    for (int i = 0; i < 3; ++i) {
        if (parts[i] != NULL) {
            WriteError(" ");
            WriteError(parts[i]);
        }
    }
    if (error != 0) {
        WriteError(": ");
        WriteSystemError(error);
    }
    WriteError(".)\n");
}

/* The dialog program lies beside the executable. */
static int DialogPath(char* buffer, long size) {
    static const char self[] = "/proc/self/exe";
    static const char dialog[] = QUORLIN_CPUCHECK_DIALOG_NAME;
    long length = RawSyscall3(SYS_READLINK, (long)self, (long)buffer, size - 1);
    if (length < 0) {
        ReportWithoutBox("the program's own path could not be read", NULL, NULL, -length);
        return 0;
    }
    if (length == 0 || length >= size - 1) {
        ReportWithoutBox("the program's own path is too long", NULL, NULL, 0);
        return 0;
    }
    long slash = -1;
    for (long i = 0; i < length; ++i)
        if (buffer[i] == '/')
            slash = i;
    long at = slash + 1;
    for (long i = 0; dialog[i] != '\0'; ++i) {
        if (at >= size - 1) {
            ReportWithoutBox("the program's own path is too long", NULL, NULL, 0);
            return 0;
        }
        buffer[at++] = dialog[i];
    }
    buffer[at] = '\0';
    return 1;
}

/* Exit codes of the dialog program: 1 after the user answered; 2 when it could not show its box. */
#define DIALOG_ANSWERED 1
#define DIALOG_NO_WINDOW 2
#define DIALOG_NOT_STARTED 127

static __attribute__((noreturn)) void FailStartup(char** envp) {
    static char path[4096];
    if (DialogPath(path, (long)sizeof path)) {
        long child = RawSyscall1(SYS_FORK, 0);
        if (child == 0) {
            char* argv[2] = {path, NULL};
            long error = RawSyscall3(SYS_EXECVE, (long)path, (long)argv, (long)envp);
            ReportWithoutBox("cannot start", path, NULL, -error);
            ExitProcess(DIALOG_NOT_STARTED);
        }
        if (child < 0) {
            ReportWithoutBox("cannot start", path, NULL, -child);
        } else {
            int status = 0;
            long waited;
            while ((waited = RawSyscall4(SYS_WAIT4, child, (long)&status, 0, 0)) == -4 /* EINTR */) {
            }
            const int signal = status & 0x7f;
            const int code = (status >> 8) & 0xff;
            if (waited != child) {
                ReportWithoutBox("cannot wait for", path, NULL, -waited);
            } else if (signal != 0) {
                ReportWithoutBox(NULL, path, "was ended by a signal", 0);
            } else if (code == DIALOG_NO_WINDOW) {
                ReportWithoutBox(NULL, path, "could not open a window on the display", 0);
            } else if (code != DIALOG_ANSWERED && code != DIALOG_NOT_STARTED) {
                ReportWithoutBox(NULL, path, "ended without an answer", 0);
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

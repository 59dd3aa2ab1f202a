/* The start-up processor check: runs from the executable's pre-initialisation array, before any other
 * code of the program. Compiled for the x86-64 baseline. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

/* Ends the process with exit code 1, after offering the download page of the build for older
 * processors, when the processor or the operating system lacks a feature of x86-64-v3, or when
 * CREATURES_CPUCHECK_FORCE_FAIL is exactly "1". Returns when the program can run. */
void CheckProcessor(int argc, char** argv, char** envp);

/* The parts of the check, for tests: whether the environment forces the failure path, and whether the
 * processor and the operating system support every feature the program is built for. */
int QuorlinForcedFailure(char** envp);
int QuorlinProcessorSupported(void);

#ifdef __cplusplus
}
#endif

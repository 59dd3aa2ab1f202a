// The program's entry: the processor check from the pre-initialisation array, then the toolkit's own
// start-up, which creates the application object.
#include "ui/app/QuorlinApp.h"
#include "ui/cpucheck/CheckProcessor.h"

// The loader runs this array before the C library's and the program's own initialisers, handing each
// entry argc, argv and envp. Only a pointer lives in this file: the check's code is compiled apart,
// for the x86-64 baseline.
namespace {
using PreinitFunction = void (*)(int, char**, char**);
[[gnu::section(".preinit_array"), gnu::used]] const PreinitFunction kProcessorCheck = CheckProcessor;
} // namespace

wxIMPLEMENT_APP(QuorlinApp);

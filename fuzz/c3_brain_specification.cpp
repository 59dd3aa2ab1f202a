// The brain specification (`brn: dmpb`) from arbitrary bytes, and the size normalisation on what it
// accepts, both ways.
#include "engine/c3/BrainDumpParsers.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Parses the bytes once, then normalises a separate copy for each value of the flag, trapping if a
// result breaks the rules checked here.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FieldCursor cursor(reinterpret_cast<const char*>(data), size);
    BrainSpecification specification;
    std::string error;
    if (!ParseBrainSpecification(cursor, specification, error)) {
        // A refusal must give a reason, put the cursor back at the start and leave no lobe sizes
        // behind.
        if (error.empty() || cursor.Remaining() != size || !specification.lobeDumpSizes.empty())
            __builtin_trap();
        return 0;
    }
    if (!cursor.Empty() || specification.lobeDumpSizes.size() > 255 ||
        specification.tractDumpSizes.size() > 255)
        __builtin_trap();
    for (bool convert : {false, true}) {
        // A fresh copy keeps the first pass from affecting the second.
        BrainSpecification copy = specification;
        NormaliseDumpSizes(copy, convert);
        if (copy.lobeDumpSizes.size() != specification.lobeDumpSizes.size())
            __builtin_trap();
    }
    return 0;
}

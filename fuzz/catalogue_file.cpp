// Catalogue files are edited by players: any bytes must give a result without a crash, a hang or
// an allocation sized by a number in the file.

#include "labels/CatalogueFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const CatalogueReadResult result = ReadCatalogueStream(in);
    // What was kept of an "ARRAY" never holds more values than the file gave strings.
    std::size_t values = 0;
    for (const CatalogueEntry& entry : result.entries)
        values += entry.values.size();
    if (values > size)
        std::abort();
    return 0;
}

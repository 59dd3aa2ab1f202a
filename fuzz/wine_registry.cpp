// A Wine prefix's registry files are written by Wine but may be cut short, edited by hand or be
// anything at all: any bytes give either a registry or no keys with a line named, never a crash or a
// hang, and what a registry holds can be looked up.

#include "platform/WineRegistry.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Platform::WineRegistryFile file = Platform::WineRegistryFile::Parse(text);
    Check(file.Ok() == file.Error().empty());
    Check(file.Ok() || file.KeyCount() == 0);
    Check(file.Ok() || file.Error().rfind("line ", 0) == 0);
    // A few lookups, as discovery makes them.
    for (const char* key : {"Software\\Gameware Development\\Docking Station", "Software\\Test", ""}) {
        for (const char* name : {"Catalogue Directory", "A", ""}) {
            if (const std::optional<Platform::RegistryValue> value = file.GetValue(key, name))
                Check(file.Ok());
        }
    }
    return 0;
}

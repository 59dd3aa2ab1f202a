// The kernel's socket tables (/proc/net/tcp, /proc/net/tcp6) as the port owner lookup reads them: any
// bytes give a list of inodes, each one of a line of the text, without a crash.

#include "platform/Process.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // The first two bytes are the port asked for.
    const int port = data[0] << 8 | data[1];
    const std::string_view table(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::vector<std::uint64_t> inodes = Platform::LoopbackListenerInodes(table, port);
    std::size_t lines = 1;
    for (const char c : table)
        lines += c == '\n' ? 1 : 0;
    if (inodes.size() > lines)
        __builtin_trap();
    for (const std::uint64_t inode : inodes)
        if (inode == 0)
            __builtin_trap();
    return 0;
}

// Little-endian reads from the engine's binary dumps, independent of the host's byte order.
#pragma once

#include <cstdint>
#include <cstring>

namespace DumpBytes {

inline std::uint32_t ReadUInt32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

inline std::int32_t ReadInt32(const char* p) {
    return static_cast<std::int32_t>(ReadUInt32(p));
}

inline float FloatFromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Neither an infinity nor a NaN: the exponent bits are not all ones.
inline bool FiniteBits(std::uint32_t bits) {
    return (bits & 0x7F800000u) != 0x7F800000u;
}

} // namespace DumpBytes

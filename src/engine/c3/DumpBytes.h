// Little-endian reads from the engine's binary dumps, independent of the host's byte order.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace DumpBytes {

inline std::uint32_t ReadUInt32(const char* p) {
    if constexpr (std::endian::native == std::endian::little) {
        // One load where the host's order is the dump's.
        std::uint32_t value;
        std::memcpy(&value, p, sizeof value);
        return value;
    } else {
        const auto* b = reinterpret_cast<const unsigned char*>(p);
        return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
               static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
}

// `count` consecutive numbers from `p`.
inline void ReadUInt32s(const char* p, std::uint32_t* out, std::size_t count) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, p, count * sizeof *out);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = ReadUInt32(p + 4 * i);
    }
}

// `count` consecutive single-precision numbers from `p`.
inline void ReadFloats(const char* p, float* out, std::size_t count) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, p, count * sizeof *out);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t bits = ReadUInt32(p + 4 * i);
            std::memcpy(out + i, &bits, sizeof bits);
        }
    }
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

// The address of one biochemical locus, in the order of the arguments of the CAOS `loci` command.
#pragma once

#include <cstdint>

struct LocusQuery {
    std::int32_t type = 0;   // 0 receptor, 1 emitter; 2 or more is not an address
    std::int32_t organ = 0;  // 0 to 255
    std::int32_t tissue = 0; // 0 to 255
    std::int32_t id = 0;     // 0 to 255

    friend bool operator==(const LocusQuery&, const LocusQuery&) = default;
};

// Field readers with the range checks the monitor records share. Ranges called unsigned are tested
// on the value taken as unsigned, so -1 fails them.
#pragma once

#include <cstdint>

#include "engine/model/FieldCursor.h"

namespace C3Monitor::Fields {

inline bool IntAtLeast(FieldCursor& cursor, std::int32_t& out, std::int32_t minimum) {
    return cursor.NextInt(out) && out >= minimum;
}

inline bool IntUpTo(FieldCursor& cursor, std::int32_t& out, std::int32_t maximum) {
    return cursor.NextInt(out) && out >= 0 && out <= maximum;
}

inline bool IntBetween(FieldCursor& cursor, std::int32_t& out, std::int32_t minimum, std::int32_t maximum) {
    return cursor.NextInt(out) && out >= minimum && out <= maximum;
}

inline bool Flag(FieldCursor& cursor, bool& out) {
    std::int32_t value = 0;
    if (!cursor.NextInt(value) || (value != 0 && value != 1))
        return false;
    out = value == 1;
    return true;
}

// A "|"-closed field that is not the last text: something must follow it.
inline bool UIntWithMore(FieldCursor& cursor, std::uint32_t& out) {
    return cursor.NextUInt(out) && !cursor.Empty();
}

} // namespace C3Monitor::Fields

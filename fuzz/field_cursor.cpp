// Every reader of the reply field cursor over arbitrary bytes, one kind at a time and then mixed,
// until the cursor stops moving.
#include "engine/model/FieldCursor.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Runs one reader until it fails without moving or the bytes run out.
template <typename Read> void Drain(FieldCursor cursor, Read read) {
    while (!cursor.Empty()) {
        const std::uint64_t before = cursor.Remaining();
        const bool ok = read(cursor);
        if (cursor.Remaining() > before)
            __builtin_trap();
        if (!ok && cursor.Remaining() == before)
            break;
    }
}

// A number NextFloat or NextDouble accepted is the one std::from_chars reads from its field, bit
// for bit; NextFloats reads what NextFloat reads, field after field.
template <typename Real> bool ReadAsStandard(FieldCursor& c, Real& out) {
    const FieldCursor before = c;
    bool ok = false;
    if constexpr (sizeof(Real) == sizeof(float))
        ok = c.NextFloat(out);
    else
        ok = c.NextDouble(out);
    if (ok) {
        const std::size_t field = static_cast<std::size_t>(before.Remaining() - c.Remaining()) - 1;
        Real standard = 0;
        const auto [ptr, ec] = std::from_chars(before.Data(), before.Data() + field, standard);
        if (ec != std::errc() || ptr != before.Data() + field ||
            std::memcmp(&standard, &out, sizeof out) != 0)
            __builtin_trap();
    }
    return ok;
}

bool ReadManyAsOneByOne(FieldCursor& c) {
    FieldCursor single = c;
    float many[5] = {};
    const bool ok = c.NextFloats(many);
    for (float value : many) {
        float one = 0;
        const bool read = single.NextFloat(one);
        if (!read) {
            if (ok)
                __builtin_trap();
            break;
        }
        if (ok && std::memcmp(&one, &value, sizeof one) != 0)
            __builtin_trap();
    }
    if (single.Remaining() != c.Remaining())
        __builtin_trap();
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FieldCursor start(reinterpret_cast<const char*>(data), size);
    std::int32_t i = 0;
    std::uint32_t u = 0;
    float f = 0;
    double d = 0;
    std::string s;
    Drain(start, [&](FieldCursor& c) { return c.NextInt(i); });
    Drain(start, [&](FieldCursor& c) { return c.NextUInt(u); });
    Drain(start, [&](FieldCursor& c) { return ReadAsStandard(c, f); });
    Drain(start, [&](FieldCursor& c) { return ReadAsStandard(c, d); });
    Drain(start, [&](FieldCursor& c) { return ReadManyAsOneByOne(c); });
    Drain(start, [&](FieldCursor& c) { return c.NextString(s); });
    Drain(start, [&](FieldCursor& c) { return c.NextCountedString(s); });
    Drain(start, [&](FieldCursor& c) { return c.ConsumePrefix("QLSTATE1|"); });
    std::size_t turn = 0;
    Drain(start, [&](FieldCursor& c) {
        switch (turn++ % 7) {
        case 0:
            return c.NextCountedString(s);
        case 1:
            return c.NextInt(i);
        case 2:
            return c.NextFloat(f);
        case 3:
            return c.NextUInt(u);
        case 4:
            return c.NextDouble(d);
        case 5:
            return c.NextString(s);
        default:
            return c.Advance(1);
        }
    });
    return 0;
}

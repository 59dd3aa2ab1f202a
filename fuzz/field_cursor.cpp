// Every reader of the reply field cursor over arbitrary bytes, one kind at a time and then mixed,
// until the cursor stops moving.
#include "engine/model/FieldCursor.h"

#include <cstddef>
#include <cstdint>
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
    Drain(start, [&](FieldCursor& c) { return c.NextFloat(f); });
    Drain(start, [&](FieldCursor& c) { return c.NextDouble(d); });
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

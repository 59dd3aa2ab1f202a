// The core section of the Creatures 3 state reply, parsed from arbitrary bytes.
#include "engine/c3/C3CreatureSnapshot.h"
#include "labels/Catalogue.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Parses the bytes against a small fixed catalogue and traps unless return value, error text,
// valid flag and cursor position all tell the same story.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first call and shared by later ones.
    static const Catalogue catalogue = [] {
        Catalogue::SectionMap sections;
        sections["Agent Help 2 8 3"] = {"cheese"};
        sections["Agent Categories"] = {"self", "hand"};
        sections["Creature Actions"] = {"quiescent", "push"};
        return Catalogue(std::move(sections), "Docking Station");
    }();
    FieldCursor cursor(reinterpret_cast<const char*>(data), size);
    CreatureSnapshot creature;
    std::string error;
    const bool ok = ParseC3CreatureSnapshot(cursor, catalogue, creature, error);
    // Success has to consume every byte; failure has to put the cursor back at the start.
    if (ok != error.empty() || ok != creature.valid || (ok && !cursor.Empty()) ||
        (!ok && cursor.Remaining() != size))
        __builtin_trap();
    return 0;
}

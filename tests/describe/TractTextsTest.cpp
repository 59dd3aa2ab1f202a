/*
 * Checks two texts about one end of a tract: its neuron range with the number of neurons, and the
 * note beside a count taken from a dump. Both tests run a table of cases through the function
 * under test, with the ends built by End.
 */
#include "describe/TractTexts.h"

#include <gtest/gtest.h>

using namespace Describe;

namespace {

// The count matters to the dump notes alone; the range cases leave it at 0.
TractLobeRef End(std::int32_t first, std::int32_t last, std::int32_t count = 0) {
    TractLobeRef end;
    end.firstNeuron = first;
    end.lastNeuron = last;
    end.countLowByte = count;
    return end;
}

TEST(TractTexts, NeuronRanges) {
    struct Case {
        TractLobeRef end;
        std::int32_t lobeNeurons;
        const char* text;
    };
    // Both bounds are included. The expected numbers fit min(last, lobe - 1) - first + 1: for 0 to
    // 63 in a lobe of 40 that is 39 - 0 + 1 = 40. The widest range gives 4294967295, which needs
    // more than 32 signed bits.
    const Case cases[] = {
        {End(0, 9), 40, "0 to 9 (10 neurons)"},
        {End(3, 3), 40, "3 to 3 (1 neuron)"},
        {End(5, 4), 40, "5 to 4 (0 neurons)"},
        {End(0, 63), 40, "0 to 63 (40 neurons, clipped to the lobe's 40 neurons)"},
        {End(0, 40), 40, "0 to 40 (40 neurons, clipped to the lobe's 40 neurons)"},
        {End(0, 39), 40, "0 to 39 (40 neurons)"},
        {End(0, 2147483646), kUnknownLobeNeurons, "0 to 2147483646 (2147483647 neurons)"},
        {End(-2147483647 - 1, 2147483647), kUnknownLobeNeurons,
         "-2147483648 to 2147483647 (4294967295 neurons, clipped to the lobe's 2147483647 neurons)"},
        {End(0, 5), 0, "0 to 5 (0 neurons, clipped to the lobe's 0 neurons)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NeuronRangeText(c.end, c.lobeNeurons).utf8_string(), c.text);
}

TEST(TractTexts, DumpCountNotes) {
    struct Case {
        std::int32_t chosen;
        std::int32_t other;
        bool random;
        std::int32_t otherRange;
        const char* text;
    };
    // With a random count of 1, the note appears once the other end's range reaches 256; up to 255
    // one byte can hold any count.
    const Case cases[] = {
        {1, 1, true, 300, "1 (the dump keeps one byte of the count)"},
        {1, 1, true, 256, "1 (the dump keeps one byte of the count)"},
        {1, 1, true, 255, "1"},
        {1, 1, false, 300, "1"},
        {0, 2, false, 10, "0 (low byte only. The full count is a multiple of 256.)"},
        {0, 2, true, 10, "0 (unconstrained)"},
        {0, 0, true, 10, "0 (unconstrained, or a multiple of 256 kept in one byte)"},
        {255, 0, false, 10, "255"},
    };
    for (const Case& c : cases) {
        // Each case runs for both ends of the tract, with the roles of source and destination
        // swapped, so a mix-up of the two shows.
        for (const bool destination : {false, true}) {
            BrainDump::Tract tract;
            tract.connectionFlags[0] = c.random ? 1 : 0;
            (destination ? tract.destination : tract.source) = End(0, 0, c.chosen);
            (destination ? tract.source : tract.destination) = End(0, 0, c.other);
            // The limit is the other end's range count; this end's own count must not matter.
            const std::int32_t source = destination ? c.otherRange : 1000;
            const std::int32_t target = destination ? 1000 : c.otherRange;
            EXPECT_EQ(DumpCountNote(tract, destination, source, target).utf8_string(), c.text)
                << c.text << (destination ? " (destination)" : " (source)");
        }
    }
}

} // namespace

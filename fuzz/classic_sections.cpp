// The monitor sections and the small replies of Creatures 1 and 2: the first byte picks the parser,
// the rest is its text.

#include "engine/classic/C2SmallReplies.h"
#include "engine/classic/CaptureHistory.h"
#include "engine/classic/DetailSections.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Feeds the text to one parser per input, picked by the first byte modulo 14, and files an
// accepted goal table, sleep state or chemical trace in a capture that starts empty. A refused
// text is an ordinary outcome and just ends the case. Only the dendrite record case traps, because
// there several readings of the same text have to agree.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::uint8_t choice = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string_view text = bytes;
    std::string error;
    // The bits that set arguments also count in the modulo, so case and arguments are tied: 0
    // picks case 0 for Creatures 2, while 140 picks case 0 with the high bit set, for Creatures 1.
    const GameKind game = (choice & 0x80) != 0 ? GameKind::Creatures1 : GameKind::Creatures2;
    C2Details::Capture capture;
    switch (choice % 14) {
    case 0: {
        C2Details::GoalTable table{};
        if (C2Details::ParseGoalTable(text, table, error, game == GameKind::Creatures1 ? 16 : 17))
            C2Details::RecordGoalTable(capture, table);
        break;
    }
    case 1: {
        C2Details::NeuronFields fields;
        C2Details::ParseNeuronFields(text, fields, error, game);
        break;
    }
    case 2: {
        std::vector<C2Details::DendriteRecord> records;
        const bool exact = C2Details::ParseDendriteRecords(text, records, error);
        if (exact) {
            for (const auto& record : records)
                C2Details::EstimateDendriteProximity(record, record.anchorColumn, record.anchorRow);
        }
        // The one-pass reading of a lobe's replies takes a part only as the exact reader does.
        std::vector<C2Details::DendriteRecord> fast;
        std::vector<std::size_t> ends;
        // The check runs one way: this reader may refuse a text that the exact reader takes, but
        // what it takes must match record for record.
        if (C2Details::ReadDendriteParts(text, 1, fast, ends) && (!exact || fast != records))
            __builtin_trap();
        // Read in two stretches split where a part could start, it reads as in one pass.
        const std::size_t cut = C2Details::NextDendritePartStart(text, text.size() / 2);
        std::vector<C2Details::DendriteRecord> first;
        std::vector<C2Details::DendriteRecord> second;
        std::vector<std::size_t> firstEnds;
        std::vector<std::size_t> secondEnds;
        if (cut != std::string_view::npos &&
            C2Details::ReadDendritePartsBetween(text, 0, cut, first, firstEnds) &&
            C2Details::ReadDendritePartsBetween(text, cut, text.size(), second, secondEnds)) {
            // The single pass is asked for as many parts as the stretches yielded: 2 ends in the
            // first and 3 in the second ask for 5. Its output vectors may still carry the earlier
            // call's contents, which it has to replace for the comparison to hold.
            const std::size_t parts = firstEnds.size() + secondEnds.size();
            first.insert(first.end(), second.begin(), second.end());
            if (!C2Details::ReadDendriteParts(text, parts, fast, ends) || fast != first)
                __builtin_trap();
        }
        break;
    }
    case 3: {
        C2Details::LobeMetadata metadata;
        C2Details::ParseLobeMetadata(text, metadata, error, game);
        break;
    }
    case 4: {
        C2Details::InstinctQueue queue;
        C2Details::ParseC2InstinctQueue(text, queue, error);
        break;
    }
    case 5: {
        C2Details::SleepState state;
        if (C2Details::ParseSleepState(text, state, error))
            C2Details::RecordSleepState(capture, state, C2Monitor::Snapshot{});
        break;
    }
    case 6: {
        std::vector<C2Details::InjectionRecord> records;
        bool complete = false;
        // Clearing the high bit and doubling keeps the number even and at most 254: 20 gives 40,
        // 132 gives 8.
        const std::int32_t chemical = static_cast<std::int32_t>(choice & 0x7F) * 2;
        if (C2Details::ParseChemicalTrace(text, chemical, 0xFFFFFFF0U, records, error, &complete)) {
            C2Details::RecordChemicalInjections(capture, chemical, {records, 100, complete});
            // Filing the same records again, with 200 for 100, makes this call meet what the first
            // left in the capture.
            C2Details::RecordChemicalInjections(capture, chemical, {records, 200, complete});
        }
        break;
    }
    case 7: {
        C2Details::UnidClass unid;
        C2Details::ClassifyUnid(text, unid, error);
        break;
    }
    case 8: {
        std::vector<C2Monitor::DendriteReplyPart> parts;
        // The low four bits are the number passed with the text: 8 passes 8, 22 passes 6 and 64
        // passes 0.
        if (C2Monitor::ParseDendriteReply(text, choice & 0x0F, parts, error)) {
            for (const auto part : parts) {
                std::vector<C2Details::DendriteRecord> records;
                C2Details::ParseDendriteRecords(part, records, error);
            }
        }
        break;
    }
    case 9: {
        std::vector<C2Monitor::LobeGeometry> layout;
        C2Monitor::ParseLobeLayout(text, (choice & 0x40) != 0, layout, error, C2Monitor::MaxLayoutLobes);
        break;
    }
    case 10: {
        C2Monitor::C2CreatureContext context;
        C2Monitor::ParseC2CreatureContext(text, context, error, game);
        break;
    }
    case 11: {
        C2Monitor::KnownObjects objects{};
        C2Monitor::ParseC2KnownObjects(text, objects, error);
        break;
    }
    case 12: {
        std::vector<C2Monitor::C2Organ> organs;
        C2Monitor::ParseC2Organs(text, organs, error);
        break;
    }
    default: {
        std::vector<std::string_view> lines;
        C2Details::SplitSectionLines(text, lines);
        // The vector still holds the result of the first split here.
        C2Details::SplitSectionFields(text, lines);
        break;
    }
    }
    return 0;
}

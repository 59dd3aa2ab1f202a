// The dendrites of a captured Creatures 2 brain in one guarded, gated macro: Creatures 2 has no tracts,
// so every connection is one dendrite, from its source neuron to the neuron that owns it.

#include "engine/classic/C2SmallReplies.h"
#include "engine/classic/DetailSections.h"
#include "engine/reader/c2/C2Reader.h"

#include "labels/NumberFormat.h"

using InspectorUi::DecimalText;

using C2Read::SectionKey;

namespace {

// The engine's limit on one macro's reply.
constexpr std::int64_t kMacroReplyLimit = 1000000;

void SetConnectionsError(BrainConnections& working, BrainConnections& output, const std::string& message) {
    working = BrainConnections();
    working.note = message;
    output = std::move(working);
}

} // namespace

void C2Reader::ReadConnections(BrainConnections& output, const CreatureIdentity& identity, std::int32_t tick,
                               const C2Monitor::Snapshot& record, const Runner& execute) {
    BrainConnections working;
    std::string macro =
        C2Read::IdentityCheckScript(identity, tick) + "dde: puts [QLC2LINKS1]\ndde: putv stik\n";
    std::int64_t estimate = 64;
    std::int64_t dendriteCount = 0;
    for (std::size_t i = 0; i < record.lobes.size(); ++i) {
        const std::int32_t lobe = static_cast<std::int32_t>(i);
        const auto properties = capture_.lobeDetails.find(lobe);
        if (properties == capture_.lobeDetails.end()) {
            SetConnectionsError(working, output,
                                "Connections load once this creature's lobe properties have been captured");
            return;
        }
        const std::int64_t neurons = static_cast<std::int64_t>(record.lobes[i].states.size());
        const std::string key = SectionKey("LINKS", lobe);
        estimate +=
            static_cast<std::int64_t>(key.size()) + 10 * neurons + 37 * properties->second.dendriteCount + 6;
        dendriteCount += properties->second.dendriteCount;
        if (neurons > 0) {
            macro += "setv va01 0\nreps " + DecimalText(neurons) + "\ndde: mden " + DecimalText(lobe) +
                     " va01 0\ndde: mden " + DecimalText(lobe) + " va01 1\naddv va01 1\nrepe\n";
        }
        macro += C2Read::MarkerLine(key);
    }
    macro += "dde: putv stik\ndde: puts [ENDLINKS]\n" + C2Read::ChangedTail();
    if (estimate > kMacroReplyLimit) {
        SetConnectionsError(working, output,
                            "This brain's dendrites could exceed the engine's 1000000-byte macro reply");
        return;
    }
    std::string reply;
    std::string error;
    if (!execute(macro, reply, error)) {
        SetConnectionsError(working, output, error);
        return;
    }
    if (reply == C2Read::kChangedReply) {
        SetConnectionsError(working, output, "C2 creature changed while reading connections");
        return;
    }
    std::string_view cursor(reply);
    constexpr std::string_view header = "QLC2LINKS1|";
    std::int32_t startTick = 0;
    if (cursor.substr(0, header.size()) != header) {
        SetConnectionsError(working, output, "Invalid C2 connection reply");
        return;
    }
    cursor.remove_prefix(header.size());
    if (!C2Read::ParseIntField(cursor, startTick) || startTick < tick) {
        SetConnectionsError(working, output, "Invalid C2 connection reply");
        return;
    }
    // The dendrites of one neuron's type; false when one of them starts outside the captured brain.
    const auto addDendrites = [&](const C2Details::DendriteRecord* first,
                                  const C2Details::DendriteRecord* last, std::int32_t lobe,
                                  std::size_t neuron, int type) {
        for (const C2Details::DendriteRecord* dendrite = first; dendrite != last; ++dendrite) {
            if (dendrite->sourceLobe >= 0 &&
                (static_cast<std::size_t>(dendrite->sourceLobe) >= record.lobes.size() ||
                 static_cast<std::size_t>(dendrite->sourceNeuron) >=
                     record.lobes[static_cast<std::size_t>(dendrite->sourceLobe)].states.size())) {
                SetConnectionsError(working, output, "C2 dendrite source is outside the captured brain");
                return false;
            }
        }
        for (const C2Details::DendriteRecord* dendrite = first; dendrite != last; ++dendrite) {
            if (dendrite->sourceLobe < 0 || dendrite->sourceNeuron < 0 || dendrite->strength == 0) {
                continue;
            }
            working.connections.push_back(
                C2Details::ConnectionOfDendrite(*dendrite, lobe, static_cast<std::int32_t>(neuron), type));
        }
        return true;
    };
    working.connections.reserve(static_cast<std::size_t>(dendriteCount));
    // The last reading's room, which a brain of about the same dendrites fills again.
    std::vector<C2Details::DendriteRecord>& records = dendriteRecords_;
    std::vector<std::size_t>& partEnds = dendritePartEnds_;
    for (std::size_t i = 0; i < record.lobes.size(); ++i) {
        const std::int32_t lobe = static_cast<std::int32_t>(i);
        const std::size_t neurons = record.lobes[i].states.size();
        std::string_view section;
        if (!C2Read::SkipToMarker(cursor, SectionKey("LINKS", lobe), section)) {
            SetConnectionsError(working, output, "Incomplete C2 connection reply");
            return;
        }
        if (C2Details::ReadDendriteParts(section, 2 * neurons, records, partEnds)) {
            std::size_t begin = 0;
            for (std::size_t part = 0; part < partEnds.size(); ++part) {
                if (!addDendrites(records.data() + begin, records.data() + partEnds[part], lobe, part / 2,
                                  static_cast<int>(part % 2))) {
                    return;
                }
                begin = partEnds[part];
            }
            continue;
        }
        // A reply the one-pass reading does not take is split and parsed part by part, which names
        // the fault.
        std::vector<C2Monitor::DendriteReplyPart> parts;
        if (!C2Monitor::ParseDendriteReply(section, 2 * neurons, parts, error)) {
            SetConnectionsError(working, output, error);
            return;
        }
        for (std::size_t neuron = 0; neuron < neurons; ++neuron) {
            for (int type = 0; type < 2; ++type) {
                if (!C2Details::ParseDendriteRecords(parts[2 * neuron + static_cast<std::size_t>(type)],
                                                     records, error)) {
                    SetConnectionsError(working, output, error);
                    return;
                }
                if (!addDendrites(records.data(), records.data() + records.size(), lobe, neuron, type)) {
                    return;
                }
            }
        }
    }
    std::int32_t endTick = 0;
    if (!C2Read::ParseIntField(cursor, endTick) || endTick != startTick || cursor != "ENDLINKS") {
        SetConnectionsError(
            working, output,
            "Incomplete C2 connection reply or simulation advanced during its instant script");
        return;
    }
    working.worldTick = startTick;
    output = std::move(working);
}

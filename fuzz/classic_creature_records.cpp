// The Creatures 1 and 2 creature replies, and what is built from a reply that parses: the brain, the
// creature part and the fire target of each neuron. The first byte picks the game and name form and
// where the lobe layout ends; the rest is the reply, then the layout.

#include "engine/classic/C2SmallReplies.h"
#include "engine/classic/C2SnapshotReply.h"
#include "engine/classic/CaptureHistory.h"
#include "engine/classic/ClassicBrain.h"
#include "engine/classic/ClassicCreature.h"
#include "labels/Catalogue.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    static const Catalogue catalogue;
    const std::uint8_t choice = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    // A bar-separated layout may follow the reply after a NUL byte, which no reply field may hold.
    const std::size_t split = bytes.find('\0');
    const std::string_view reply = std::string_view(bytes).substr(0, split);
    const std::string_view layoutText =
        split == std::string::npos ? std::string_view() : std::string_view(bytes).substr(split + 1);

    C2Monitor::Snapshot snapshot;
    std::string error;
    bool parsed = false;
    switch (choice % 3) {
    case 0:
        parsed = C2Monitor::ParseC2Snapshot(reply, snapshot, error, true);
        break;
    case 1:
        parsed = C2Monitor::ParseC2Snapshot(reply, snapshot, error, false);
        break;
    default:
        parsed = C2Monitor::ParseC1Snapshot(reply, snapshot, error);
        break;
    }
    if (!parsed)
        return 0;
    std::vector<C2Monitor::LobeGeometry> layout;
    if (C2Monitor::CheckLobeLayout(layoutText, (choice & 0x80) != 0, snapshot.lobes, layout, error))
        snapshot.lobeLayout = layout;
    snapshot.agentId = 1 + (choice >> 4);
    snapshot.moniker = "fuzz";
    snapshot.engineBuild = (choice & 0x40) != 0 ? 50 : 40;

    CreatureSnapshot creature;
    ApplyC2Creature(creature, snapshot, catalogue, error);
    BrainModel model;
    if (BuildC2Brain(model, snapshot, catalogue, error)) {
        for (std::size_t lobe = 0; lobe < model.lobes.size(); ++lobe) {
            for (std::size_t neuron = 0; neuron < model.lobes[lobe].neurons.size(); neuron += 7)
                ResolveFireNeuron(model, static_cast<std::int32_t>(lobe), static_cast<std::int32_t>(neuron),
                                  error);
        }
    }
    C2Details::Capture capture;
    C2Details::RecordDriveSample(capture, snapshot);
    return 0;
}

#include "engine/model/LobeWinners.h"
#include "labels/NumberFormat.h"

namespace {

// Writes the name of the lobe's winner into `out`. A named winner is the catalogue's own table entry,
// made once with the catalogue; anything else (no entry, an empty one, a lobe it does not know) is as
// NeuronName or the numbered fallback gives it.
void AssignWinnerName(wxString& out, const Catalogue& catalogue, std::int32_t catalogueLobe,
                      std::int32_t winner) {
    if (catalogueLobe < 0) {
        InspectorUi::AssignNumberedText(out, "Neuron", winner);
        return;
    }
    if (const auto& table = catalogue.NeuronNameTable(catalogueLobe);
        table && winner >= 0 && static_cast<std::size_t>(winner) < table->size()) {
        const wxString& name = (*table)[static_cast<std::size_t>(winner)];
        if (!name.empty()) {
            out = name;
            return;
        }
    }
    out = NeuronName(catalogue, catalogueLobe, winner);
}

} // namespace

void NameNeurons(CreatureSnapshot& creature, const BrainModel& brain, const Catalogue& catalogue) {
    creature.brainAttention = -1;
    creature.brainDecision = -1;
    creature.brainAttentionName.clear();
    creature.brainDecisionName.clear();
    // Written over in place: a creature part filled before keeps the room of its texts.
    std::vector<LobeWinner>& winners = creature.lobeWinners;
    winners.resize(brain.lobes.size());

    bool attentionTaken = false;
    bool decisionTaken = false;
    for (std::size_t i = 0; i < brain.lobes.size(); ++i) {
        const BrainLobe& lobe = brain.lobes[i];
        LobeWinner& entry = winners[i];
        entry.tag = lobe.token;
        entry.lobeName = lobe.name;
        entry.winner = lobe.winner;
        AssignWinnerName(entry.winnerName, catalogue, LobeIndexForToken(catalogue, lobe.token), lobe.winner);
        if (lobe.token == "attn" && !attentionTaken) {
            attentionTaken = true;
            creature.brainAttention = lobe.winner;
            creature.brainAttentionName = entry.winnerName;
        }
        if (lobe.token == "decn" && !decisionTaken) {
            decisionTaken = true;
            creature.brainDecision = lobe.winner;
            creature.brainDecisionName = entry.winnerName;
        }
    }
}

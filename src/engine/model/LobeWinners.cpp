#include "engine/model/LobeWinners.h"
#include "labels/NumberFormat.h"

void NameNeurons(CreatureSnapshot& creature, const BrainModel& brain, const Catalogue& catalogue) {
    creature.lobeWinners.clear();
    creature.brainAttention = -1;
    creature.brainDecision = -1;
    creature.brainAttentionName.clear();
    creature.brainDecisionName.clear();
    creature.lobeWinners.reserve(brain.lobes.size());

    bool attentionTaken = false;
    bool decisionTaken = false;
    for (const BrainLobe& lobe : brain.lobes) {
        const std::int32_t catalogueLobe = LobeIndexForToken(catalogue, lobe.token);
        const wxString winnerName = catalogueLobe < 0 ? "Neuron " + InspectorUi::FormatInteger(lobe.winner)
                                                      : NeuronName(catalogue, catalogueLobe, lobe.winner);
        if (lobe.token == "attn" && !attentionTaken) {
            attentionTaken = true;
            creature.brainAttention = lobe.winner;
            creature.brainAttentionName = winnerName;
        }
        if (lobe.token == "decn" && !decisionTaken) {
            decisionTaken = true;
            creature.brainDecision = lobe.winner;
            creature.brainDecisionName = winnerName;
        }
        creature.lobeWinners.push_back(LobeWinner{lobe.token, lobe.name, lobe.winner, winnerName});
    }
}

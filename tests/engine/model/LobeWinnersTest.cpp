#include "engine/model/LobeWinners.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

BrainLobe Lobe(const std::string& token, const wxString& name, std::int32_t winner) {
    BrainLobe lobe;
    lobe.token = token;
    lobe.name = name;
    lobe.winner = winner;
    return lobe;
}

// A catalogue that knows the lobes "attn" and "driv" and the names of their neurons.
Catalogue NamingCatalogue() {
    Catalogue::SectionMap sections;
    sections["Brain Lobes"] = {"attention", "drive"};
    sections["Brain Lobe Quads"] = {"attn", "driv"};
    sections["Brain Lobe Neuron Names"] = {"Attention Neurons", "Drive Neurons"};
    sections["Attention Neurons"] = {"self", "hand", "door", "plant"};
    sections["Drive Neurons"] = {"pain", "hunger"};
    return Catalogue(std::move(sections), "");
}

TEST(LobeWinners, OneEntryPerLobeInLobeOrderNamedByTheCatalogue) {
    BrainModel brain;
    brain.lobes = {Lobe("driv", "Drive", 1), Lobe("attn", "Attention", 3), Lobe("stim", "stim", 2)};
    CreatureSnapshot creature;
    NameNeurons(creature, brain, NamingCatalogue());

    ASSERT_EQ(creature.lobeWinners.size(), 3u);
    EXPECT_EQ(creature.lobeWinners[0], (LobeWinner{"driv", "Drive", 1, "Hunger"}));
    EXPECT_EQ(creature.lobeWinners[1], (LobeWinner{"attn", "Attention", 3, "Plant"}));
    // A tag the catalogue does not know gets the numbered name.
    EXPECT_EQ(creature.lobeWinners[2], (LobeWinner{"stim", "stim", 2, "Neuron 2"}));
    EXPECT_EQ(creature.brainAttention, 3);
    EXPECT_EQ(creature.brainAttentionName, "Plant");
    EXPECT_EQ(creature.brainDecision, -1);
    EXPECT_TRUE(creature.brainDecisionName.empty());
}

TEST(LobeWinners, TheFirstAttentionAndDecisionLobesWin) {
    BrainModel brain;
    brain.lobes = {Lobe("decn", "Decision", 4), Lobe("attn", "Attention", 1), Lobe("attn", "Attention", 2),
                   Lobe("decn", "Decision", 5)};
    CreatureSnapshot creature;
    NameNeurons(creature, brain, Catalogue());
    EXPECT_EQ(creature.brainAttention, 1);
    EXPECT_EQ(creature.brainAttentionName, "Neuron 1");
    EXPECT_EQ(creature.brainDecision, 4);
    EXPECT_EQ(creature.brainDecisionName, "Neuron 4");
    EXPECT_EQ(creature.lobeWinners.size(), 4u);
}

TEST(LobeWinners, AFirstAttentionLobeWithoutAWinnerStillDecides) {
    BrainModel brain;
    brain.lobes = {Lobe("attn", "Attention", -1), Lobe("attn", "Attention", 2)};
    CreatureSnapshot creature;
    NameNeurons(creature, brain, Catalogue());
    EXPECT_EQ(creature.brainAttention, -1);
}

TEST(LobeWinners, TagsMustMatchExactly) {
    BrainModel brain;
    brain.lobes = {Lobe("ATTN", "A", 1), Lobe("attn ", "B", 2), Lobe("att", "C", 3), Lobe("c2:1", "D", 4)};
    CreatureSnapshot creature;
    NameNeurons(creature, brain, Catalogue());
    EXPECT_EQ(creature.brainAttention, -1);
    EXPECT_EQ(creature.brainDecision, -1);
    EXPECT_EQ(creature.lobeWinners.size(), 4u);
}

TEST(LobeWinners, ABrainWithoutLobesClearsEarlierWinners) {
    CreatureSnapshot creature;
    creature.lobeWinners.push_back(LobeWinner{"attn", "Attention", 1, "Hand"});
    creature.brainAttention = 1;
    creature.brainAttentionName = "Hand";
    creature.brainDecision = 2;
    creature.brainDecisionName = "Push";
    NameNeurons(creature, BrainModel(), NamingCatalogue());
    EXPECT_TRUE(creature.lobeWinners.empty());
    EXPECT_EQ(creature.brainAttention, -1);
    EXPECT_EQ(creature.brainDecision, -1);
    EXPECT_TRUE(creature.brainAttentionName.empty());
    EXPECT_TRUE(creature.brainDecisionName.empty());
}

} // namespace

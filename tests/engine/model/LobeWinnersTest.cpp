/*
 * Checks how NameNeurons turns the lobes of a brain model into the winner list and the attention
 * and decision fields of a creature snapshot. Small catalogues built in memory supply the lobe
 * tags and neuron texts. Results are compared with literal names, or with what LobeIndexForToken
 * and NeuronName give for the same tag and winner. Some tests name a second reading over an
 * earlier one, or pass a dropped reading's winners through a BrainStoragePool, and compare the
 * result with a fresh snapshot, so that anything left over shows up as a difference.
 */
#include "engine/model/LobeWinners.h"

#include "engine/c3/BrainStorage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Sets just the three fields these tests depend on; the rest of the lobe keeps its defaults.
BrainLobe Lobe(const std::string& token, const wxString& name, std::int32_t winner) {
    BrainLobe lobe;
    lobe.token = token;
    lobe.name = name;
    lobe.winner = winner;
    return lobe;
}

// A catalogue that knows the lobes "attn" and "driv" and the names of their neurons.
Catalogue NamingCatalogue() {
    // The three "Brain Lobe" lists are parallel: position 0 holds "attn" in the quads and
    // "Attention Neurons" in the neuron names, and that text is in turn the key of the section
    // with the neuron entries. A lobe added to one list needs its partner at the same position in
    // the others.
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
    // The first two lobes stand in the reverse of the catalogue's order, so a result arranged by
    // catalogue position would fail. Winner 1 of "driv" picks the second drive entry, "hunger",
    // which comes out as "Hunger".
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
    // No lobe here has the tag "decn", so the decision keeps its "none" values although three
    // winners were listed.
    EXPECT_EQ(creature.brainDecision, -1);
    EXPECT_TRUE(creature.brainDecisionName.empty());
}

// Lobes whose neuron entries are ASCII, Windows-1252 and UTF-8 texts, an empty entry, an action lobe
// whose neurons are mapped to their entries, a lobe whose section is missing, and a non-ASCII tag.
Catalogue GameTextsCatalogue() {
    Catalogue::SectionMap sections;
    sections["Brain Lobes"] = {"attention", "decision", "stim", "ueber"};
    // The last tag is split into two literals because a hex escape takes in every hex digit after
    // it, and the b and e of "ber" are hex digits. The same holds for "fer" below.
    sections["Brain Lobe Quads"] = {"attn", "decn", "stim",
                                    "\xC3\xBC"
                                    "ber"};
    sections["Brain Lobe Neuron Names"] = {"Attention Neurons", "Decision Neurons", "Missing",
                                           "Ueber Neurons"};
    sections["Attention Neurons"] = {"hand", "", "\xE9t\xE9", "\xC3\xA9t\xC3\xA9",
                                     "\xFF"
                                     "fer"};
    sections["Decision Neurons"] = {"look", "push", "\xE0 gauche"};
    // For "decn" the winner indexes this list, and the number found there indexes the decision
    // texts. Winner 0 gives 2, the third text. Winner 1 gives -1 and winner 3 gives 9; neither has
    // a text, so both get a numbered name that shows the winner, not the mapped number.
    sections["Action Script To Neuron Mappings"] = {"2", "-1", "0", "9"};
    sections["Ueber Neurons"] = {"\xC3\xBC"
                                 "ber"};
    return Catalogue(std::move(sections), "");
}

// Expected names are decoded explicitly as UTF-8, since building a wxString from a plain narrow
// literal depends on the current locale.
wxString U8(const char* bytes) {
    return wxString::FromUTF8(bytes);
}

TEST(LobeWinners, WinnersAreNamedAsTheCatalogueNamesEachNeuron) {
    const Catalogue catalogue = GameTextsCatalogue();
    // Each row gives a tag, a winner and the expected name. The lowest 32-bit winner is written as
    // -2147483647 - 1 because the literal 2147483648 does not fit a 32-bit int, even with a minus
    // sign before it.
    const struct {
        std::string token;
        std::int32_t winner;
        wxString name;
    } cases[] = {
        {"attn", 0, "Hand"},
        {"attn", 1, ""},                      // an empty entry stays empty
        {"attn", 2, U8("\xC3\x89t\xC3\xA9")}, // Windows-1252
        {"attn", 3, U8("\xC3\x89t\xC3\xA9")}, // UTF-8
        {"attn", 4,
         U8("\xC5\xB8"
            "fer")},                        // a y with diaeresis, upper-cased
        {"attn", 5, "Neuron 5"},            // past the section
        {"attn", -1, "Neuron -1"},          // no winner
        {"decn", 0, U8("\xC3\x80 gauche")}, // mapped to the third entry
        {"decn", 1, "Neuron 1"},            // mapped to none
        {"decn", 3, "Neuron 3"},            // mapped past the section
        {"decn", 4, "Neuron 4"},            // past the mapping
        {"stim", 0, "Neuron 0"},            // the section is missing
        {"\xC3\xBC"
         "ber",
         0,
         U8("\xC3\x9C"
            "ber")},
        {"driv", 2147483647, "Neuron 2147483647"}, // a lobe the catalogue does not know
        {"driv", -2147483647 - 1, "Neuron -2147483648"},
    };
    for (const auto& c : cases) {
        BrainModel brain;
        brain.lobes = {Lobe(c.token, "Lobe", c.winner)};
        CreatureSnapshot creature;
        NameNeurons(creature, brain, catalogue);
        ASSERT_EQ(creature.lobeWinners.size(), 1u);
        EXPECT_EQ(creature.lobeWinners[0].winnerName, c.name) << c.token << " " << c.winner;
        // Checks the same row a second way, against a direct lookup. A negative lobe index means
        // that the catalogue lacks the tag; NeuronName is then not called, and the expected text
        // is "Neuron " with the winner appended.
        const std::int32_t lobe = LobeIndexForToken(catalogue, c.token);
        EXPECT_EQ(creature.lobeWinners[0].winnerName,
                  lobe < 0 ? wxString("Neuron ") << c.winner : NeuronName(catalogue, lobe, c.winner))
            << c.token << " " << c.winner;
    }
}

TEST(LobeWinners, AReadingNamedOverAnEarlierOneEqualsOneNamedAfresh) {
    const Catalogue catalogue = GameTextsCatalogue();
    BrainModel first;
    // The first reading has three lobes and the second two, in another order, so naming the second
    // must drop one entry and replace the other two.
    first.lobes = {Lobe("attn", "Attention", 0), Lobe("decn", "Decision", 2), Lobe("stim", "Stimulus", 1)};
    BrainModel second;
    second.lobes = {Lobe("decn", "Decision", 0), Lobe("attn", "Attention", 3)};
    CreatureSnapshot reused;
    NameNeurons(reused, first, catalogue);
    NameNeurons(reused, second, catalogue);
    CreatureSnapshot fresh;
    NameNeurons(fresh, second, catalogue);
    EXPECT_EQ(reused.lobeWinners, fresh.lobeWinners);
    // Attention now comes from the second lobe, whose winner 3 is the UTF-8 entry. Decision winner
    // 0 goes through the mapping to the third decision text.
    EXPECT_EQ(reused.brainAttentionName, U8("\xC3\x89t\xC3\xA9"));
    EXPECT_EQ(reused.brainDecisionName, U8("\xC3\x80 gauche"));
    EXPECT_EQ(reused.brainDecision, 0);
}

// Tags as a catalogue may hold them, and tokens as a brain may carry them: a winner is found under
// the first lobe whose tag is the token, "situ" also under "sitn", and nowhere else.
Catalogue OddTagsCatalogue() {
    Catalogue::SectionMap sections;
    sections["Brain Lobe Quads"] = {"twin", "sitn",    "twin",     "",     "long tag", "\xC3\xA9tat",
                                    "a\tb", "seven77", "eight888", "c2:1", "\xE9t\xE9"};
    // This reference and the tag list in the loop both live inside the map while new sections are
    // added to it. That needs a map whose elements stay in place on insertion, as those of
    // std::map and std::unordered_map do.
    std::vector<std::string>& neuronSections = sections["Brain Lobe Neuron Names"];
    for (const std::string& tag : sections["Brain Lobe Quads"]) {
        neuronSections.push_back(tag + " neurons");
        // With the winners used below, 0 and 2 meet a text, 1 meets the empty entry, 3 is past the
        // end and -1 is below the start.
        sections[tag + " neurons"] = {"first of " + tag, "", "third of " + tag};
    }
    return Catalogue(std::move(sections), "");
}

// In any order: a lobe found far into the catalogue before one near its start, the other way, and the
// same tag again.
TEST(LobeWinners, EveryLobeIsFoundAsTheCatalogueFindsItsTag) {
    const Catalogue catalogue = OddTagsCatalogue();
    // Next to the catalogue's own tags stand near misses in case, length and trailing characters.
    // The length 4 is needed for "twi\0": built from the pointer alone, the string would end at
    // the zero byte and equal "twi".
    const std::vector<std::string> tokens = {
        "twin",        "situ", "sitn",    "",         "long tag",
        "\xC3\xA9tat", "a\tb", "seven77", "eight888", "c2:1",
        "\xE9t\xE9",   "TWIN", "twi",     "twin ",    std::string("twi\0", 4),
        "none",        "\xFF"};
    const std::vector<std::vector<std::string>> orders = {
        tokens,
        {tokens.rbegin(), tokens.rend()},
        {"c2:1", "sitn", "c2:1", "seven77", "twin", "situ", "twin"},
    };
    for (const std::vector<std::string>& order : orders) {
        for (std::int32_t winner : {0, 1, 2, 3, -1}) {
            // Three orders by five winners make 15 readings. Each names its whole list of lobes in
            // one call, so a lookup influenced by the lobe before it would give a name that
            // differs from the separate lookup below.
            BrainModel brain;
            for (const std::string& token : order)
                brain.lobes.push_back(Lobe(token, "Lobe", winner));
            CreatureSnapshot creature;
            NameNeurons(creature, brain, catalogue, nullptr);
            ASSERT_EQ(creature.lobeWinners.size(), order.size());
            for (std::size_t i = 0; i < order.size(); ++i) {
                const std::int32_t lobe = LobeIndexForToken(catalogue, order[i]);
                EXPECT_EQ(creature.lobeWinners[i].winnerName,
                          lobe < 0 ? wxString("Neuron ") << winner : NeuronName(catalogue, lobe, winner))
                    << "token " << order[i] << ", winner " << winner;
            }
        }
    }
}

// The winners of a dropped reading, named by one catalogue or another, serve a reading of other lobes,
// names and winners, which is named as a reading in a fresh creature part is.
TEST(LobeWinners, WinnersNamedOverADroppedReadingsAreTheWinnersOfAFreshOne) {
    const auto catalogue = std::make_shared<const Catalogue>(GameTextsCatalogue());
    const auto other = std::make_shared<const Catalogue>(NamingCatalogue());
    BrainModel first;
    first.lobes = {Lobe("attn", "Attention", 0), Lobe("decn", "Decision", 2), Lobe("stim", "Stimulus", 1),
                   Lobe("attn", "Attention", 3)};
    // Against the four lobes of the first reading these have 4, 2, 5 and 2, so the recycled list
    // must also shrink and grow. The third one gives the name "Attention" to "decn" and "Decision"
    // to "attn", so an old entry matched by its lobe name alone would be wrong.
    const std::vector<BrainModel> next = [] {
        std::vector<BrainModel> brains(4);
        brains[0].lobes = {Lobe("attn", "Attention", 0), Lobe("decn", "Decision", 2),
                           Lobe("stim", "Stimulus", 1), Lobe("attn", "Attention", 3)}; // the same
        brains[1].lobes = {Lobe("attn", "Attention", 2), Lobe("decn", "Decision", 0)}; // other winners
        brains[2].lobes = {Lobe("decn", "Attention", 0), Lobe("attn", "Decision", 2),
                           Lobe("driv", "Drive", 1), Lobe("attn", "Other", 3),
                           Lobe("stim", "Stimulus", 1)};                             // other lobes
        brains[3].lobes = {Lobe("attn", "Renamed", 0), Lobe("decn", "Decision", 2)}; // other names
        return brains;
    }();
    for (const auto& naming : {catalogue, other}) {
        for (std::size_t b = 0; b < next.size(); ++b) {
            // A new pool per round keeps the rounds independent: it holds no winners but those of
            // the reading dropped just below.
            BrainStoragePool pool;
            CreatureSnapshot dropped;
            NameNeurons(dropped, first, *naming, &pool);
            // The winners are handed over with the catalogue that named them. Names from the other
            // catalogue must not survive: there "attn" with winner 0 is "self", while the
            // catalogue used for the next reading has "hand".
            pool.GiveWinners(std::move(dropped.lobeWinners), naming);
            CreatureSnapshot reused;
            NameNeurons(reused, next[b], *catalogue, &pool);
            CreatureSnapshot fresh;
            NameNeurons(fresh, next[b], *catalogue, nullptr);
            EXPECT_EQ(reused.lobeWinners, fresh.lobeWinners) << "brain " << b;
            EXPECT_EQ(reused.brainAttention, fresh.brainAttention);
            EXPECT_EQ(reused.brainAttentionName, fresh.brainAttentionName);
            EXPECT_EQ(reused.brainDecision, fresh.brainDecision);
            EXPECT_EQ(reused.brainDecisionName, fresh.brainDecisionName);
        }
    }
}

TEST(LobeWinners, TheFirstAttentionAndDecisionLobesWin) {
    BrainModel brain;
    brain.lobes = {Lobe("decn", "Decision", 4), Lobe("attn", "Attention", 1), Lobe("attn", "Attention", 2),
                   Lobe("decn", "Decision", 5)};
    CreatureSnapshot creature;
    // The catalogue is empty, yet both fields are filled: "attn" and "decn" are recognised by
    // their tags without its help, and only the names fall back to numbers. The later winners 2
    // and 5 appear in the list alone.
    NameNeurons(creature, brain, Catalogue());
    EXPECT_EQ(creature.brainAttention, 1);
    EXPECT_EQ(creature.brainAttentionName, "Neuron 1");
    EXPECT_EQ(creature.brainDecision, 4);
    EXPECT_EQ(creature.brainDecisionName, "Neuron 4");
    EXPECT_EQ(creature.lobeWinners.size(), 4u);
}

TEST(LobeWinners, AFirstAttentionLobeWithoutAWinnerStillDecides) {
    BrainModel brain;
    // The first "attn" lobe counts even at -1; going on to the next lobe that has a winner would
    // give 2.
    brain.lobes = {Lobe("attn", "Attention", -1), Lobe("attn", "Attention", 2)};
    CreatureSnapshot creature;
    NameNeurons(creature, brain, Catalogue());
    EXPECT_EQ(creature.brainAttention, -1);
}

TEST(LobeWinners, TagsMustMatchExactly) {
    BrainModel brain;
    // A change of case, a trailing space or a missing letter is enough to leave attention unset,
    // but such lobes still get their entries in the winner list.
    brain.lobes = {Lobe("ATTN", "A", 1), Lobe("attn ", "B", 2), Lobe("att", "C", 3), Lobe("c2:1", "D", 4)};
    CreatureSnapshot creature;
    NameNeurons(creature, brain, Catalogue());
    EXPECT_EQ(creature.brainAttention, -1);
    EXPECT_EQ(creature.brainDecision, -1);
    EXPECT_EQ(creature.lobeWinners.size(), 4u);
}

TEST(LobeWinners, ABrainWithoutLobesClearsEarlierWinners) {
    CreatureSnapshot creature;
    // All five fields start with values from a supposed earlier reading, so the empty results can
    // come only from the call.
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

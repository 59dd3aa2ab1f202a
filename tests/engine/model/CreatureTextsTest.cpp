/*
 * Checks the display texts derived from a CreatureSnapshot, by filling in a few fields and
 * comparing the exact wording. Valid supplies a snapshot marked as holding creature data for game
 * 1, 2 or 3, since the wording depends on both. Without that mark the texts are dashes, except the
 * state summary, which gives the reason instead. Several tests reuse one snapshot and change it
 * step by step, so the order of their lines matters.
 */
#include "engine/model/CreatureTexts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The number is cast to GameKind unchecked, so callers must pass 1, 2 or 3. Fields not set here
// keep their defaults, which a test relies on when it expects "Awake" from an otherwise untouched
// creature.
CreatureSnapshot Valid(int game) {
    CreatureSnapshot creature;
    creature.valid = true;
    creature.game = static_cast<GameKind>(game);
    return creature;
}

using TextFunction = wxString (*)(const CreatureSnapshot&);

TEST(CreatureTexts, EveryTextButTheSummaryIsDashesWithoutCreatureData) {
    CreatureSnapshot creature; // filled as if captured, but not valid
    creature.genus = 1;
    creature.brainAttention = 2;
    creature.brainDecision = 3;
    creature.invoCapable = true;
    creature.hasTarget = true;
    creature.targetText = "Cheese";
    // These functions share one signature, so a single loop can cover them. The fields set above
    // would give real texts if a function forgot to look at `valid` first.
    const TextFunction functions[] = {GenusName,          LifeStageText,     BrainAttentionText,
                                      MotorAttentionText, BrainDecisionText, MotorActionText,
                                      ReflexText,         TargetText};
    for (const TextFunction function : functions)
        EXPECT_EQ(function(creature), "--");
}

TEST(CreatureTexts, GenusNamesDependOnTheGame) {
    struct Case {
        int game;
        int genus;
        const char* text;
    };
    // Genus 4 is the one whose name changes with the game: "Geat" for 3 and "Shee" for 1 and 2.
    // Numbers without a name, negative ones included, are shown in the text rather than hidden.
    for (const Case& c : {Case{3, 0, "Type unknown"}, Case{3, 1, "Norn"}, Case{3, 2, "Grendel"},
                          Case{3, 3, "Ettin"}, Case{3, 4, "Geat"}, Case{2, 4, "Shee"}, Case{1, 4, "Shee"},
                          Case{3, 9, "Unknown genus (9)"}, Case{2, -2, "Unknown genus (-2)"}}) {
        CreatureSnapshot creature = Valid(c.game);
        // Creatures 3 names the biological genus, the older games the classifier genus.
        if (c.game == 3) {
            // The genus field that should be ignored is set to 1, so reading the wrong one would
            // give "Norn" and fail the rows that expect another name.
            creature.genus = c.genus;
            creature.classifierGenus = 1;
        } else {
            creature.classifierGenus = c.genus;
            creature.genus = 1;
        }
        EXPECT_EQ(GenusName(creature), c.text) << c.game << " " << c.genus;
    }
}

TEST(CreatureTexts, LifeStageNamesTheStageAndTheAge) {
    struct Case {
        int stage;
        int ticks;
        const char* text;
    };
    // Stages 8 and -1 lie just outside the named range on either side and become "Unknown", with
    // the tick still shown.
    for (const Case& c : {Case{0, 0, "Baby (tick 0)"}, Case{4, 1200, "Adult (tick 1200)"},
                          Case{7, 99, "Died of old age (tick 99)"}, Case{8, 1200, "Unknown (tick 1200)"},
                          Case{-1, 5, "Unknown (tick 5)"}}) {
        CreatureSnapshot creature = Valid(3);
        creature.ageStage = c.stage;
        creature.ageTicks = c.ticks;
        EXPECT_EQ(LifeStageText(creature), c.text);
    }
}

TEST(CreatureTexts, StateSummaryTakesTheFirstStateThatApplies) {
    struct Case {
        const char* what;
        std::function<void(CreatureSnapshot&)> set;
        const char* text;
    };
    // Each pair sets two states at once to show which wins: dead over asleep, unconscious over
    // dreaming, dreaming over asleep, and asleep over zombie. Disabled faculties are not part of
    // that choice. They are appended after the state, mind before motor, so a dead creature with
    // its motor off reads "Dead, Motor disabled".
    const Case cases[] = {
        {"awake", [](CreatureSnapshot&) {}, "Awake"},
        {"dead and asleep", [](CreatureSnapshot& c) { c.dead = c.asleep = true; }, "Dead"},
        {"unconscious and dreaming", [](CreatureSnapshot& c) { c.unconscious = c.dreaming = true; },
         "Unconscious"},
        {"dreaming and asleep", [](CreatureSnapshot& c) { c.dreaming = c.asleep = true; }, "Dreaming"},
        {"asleep zombie", [](CreatureSnapshot& c) { c.asleep = c.zombie = true; }, "Asleep"},
        {"zombie", [](CreatureSnapshot& c) { c.zombie = true; }, "Zombie"},
        {"mind and motor off", [](CreatureSnapshot& c) { c.mindEnabled = c.motorEnabled = false; },
         "Awake, Mind disabled, Motor disabled"},
        {"dead, motor off", [](CreatureSnapshot& c) { c.dead = true, c.motorEnabled = false; },
         "Dead, Motor disabled"},
    };
    for (const Case& c : cases) {
        CreatureSnapshot creature = Valid(3);
        c.set(creature);
        EXPECT_EQ(CreatureStateSummary(creature), c.text) << c.what;
    }
}

TEST(CreatureTexts, OnlyCreatures3ReportsDisabledFaculties) {
    for (const int game : {1, 2}) {
        CreatureSnapshot creature = Valid(game);
        creature.mindEnabled = creature.motorEnabled = false;
        EXPECT_EQ(CreatureStateSummary(creature), "Awake") << game;
    }
}

TEST(CreatureTexts, StateSummaryWithoutCreatureDataGivesTheReason) {
    struct Case {
        std::string error;
        wxString text;
    };
    // An empty error falls back to "No creature selected". Text that is valid UTF-8 is decoded as
    // such; the last row is not valid UTF-8, so its bytes E9 and 80 are taken as Windows-1252,
    // giving an accented e and the euro sign.
    const Case cases[] = {
        {"", "No creature selected"},
        {"No creature selected", "No creature selected"},
        {"Select a C2E engine", "Select a C2E engine"},
        {"Monde \xc3\xa9tait", wxString::FromUTF8("Monde \xc3\xa9tait")},
        // An engine's own message in Windows-1252 is shown, not dropped.
        {"Welt \xe9 \x80", wxString::FromUTF8("Welt \xc3\xa9 \xe2\x82\xac")},
    };
    for (const Case& c : cases) {
        CreatureSnapshot creature;
        creature.error = c.error;
        creature.dead = true; // ignored without creature data
        EXPECT_EQ(CreatureStateSummary(creature), c.text) << c.error;
    }
}

TEST(CreatureTexts, AttentionAndDecisionTexts) {
    CreatureSnapshot creature = Valid(3);
    creature.brainAttention = 5;
    creature.brainAttentionName = "Food";
    creature.attention = 11;
    creature.attentionName = "Toy";
    creature.brainDecision = 2;
    creature.brainDecisionName = "Push";
    creature.decision = 0;
    creature.decisionName = "Look";
    EXPECT_EQ(BrainAttentionText(creature), "Food (5)");
    EXPECT_EQ(MotorAttentionText(creature), "Toy (11)");
    EXPECT_EQ(BrainDecisionText(creature), "Push (neuron 2)");
    EXPECT_EQ(MotorActionText(creature), "Look (0)");

    // The names set above stay in place, so the index alone must decide that nothing is chosen.
    // The brain texts then show dashes, the motor texts "None".
    creature.brainAttention = -1;
    creature.attention = -1;
    creature.brainDecision = -1;
    creature.decision = -1;
    EXPECT_EQ(BrainAttentionText(creature), "--");
    EXPECT_EQ(MotorAttentionText(creature), "None");
    EXPECT_EQ(BrainDecisionText(creature), "--");
    EXPECT_EQ(MotorActionText(creature), "None");
}

TEST(CreatureTexts, ReflexTexts) {
    struct Case {
        int game;
        bool capable;
        int involuntary;
        const char* text;
    };
    // Being unable to have reflexes comes first, whatever the number, then -1 as "None". After
    // that Creatures 3 uses names and puts "None (9)" for a number it has no name for, while the
    // older games show the bare number, as in "Reflex 12".
    for (const Case& c :
         {Case{3, true, 0, "Flinch (0)"}, Case{3, true, 1, "Lay Egg (1)"}, Case{3, true, 7, "Drown (7)"},
          Case{3, true, 9, "None (9)"}, Case{3, true, -1, "None"}, Case{3, false, 2, "Unavailable"},
          Case{1, true, 3, "Reflex 3"}, Case{2, true, 12, "Reflex 12"}, Case{1, false, 3, "Unavailable"},
          Case{2, true, -1, "None"}}) {
        CreatureSnapshot creature = Valid(c.game);
        creature.invoCapable = c.capable;
        creature.involuntary = c.involuntary;
        EXPECT_EQ(ReflexText(creature), c.text) << c.game << " " << c.involuntary;
    }
}

TEST(CreatureTexts, TargetTextShowsAnExplanationWithoutATarget) {
    CreatureSnapshot creature = Valid(1);
    // Without a target the text is "None" if targetText is empty and otherwise targetText itself,
    // which then holds an explanation rather than an object's name.
    EXPECT_EQ(TargetText(creature), "None");
    creature.targetText = "Not selected in the game";
    EXPECT_EQ(TargetText(creature), "Not selected in the game");
    creature.hasTarget = true;
    creature.targetText = "Carrot (2 3 4)";
    EXPECT_EQ(TargetText(creature), "Carrot (2 3 4)");
    // A target the game did not name stays blank rather than claiming there is none.
    creature.targetText.clear();
    EXPECT_EQ(TargetText(creature), "");
}

} // namespace

/*
 * Writes Creatures 2 and Creatures 1 records into a CreatureSnapshot and checks the values, names
 * and fallback texts that result, as well as the records that are refused. The tests start from a
 * record that passes the checks and change what they are about, so a result can be traced to that
 * change. One creature is often written several times, which matters because a successful write
 * must replace all that was there and a refused one must leave it alone. The last test holds the
 * in-place text decoder to the one that returns a new string.
 */
#include "engine/classic/ClassicCreature.h"

#include "labels/Catalogue.h"
#include "labels/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A record that passes the checks of ApplyC2Creature. It has no context, so target and carrier are
// unknown until a test adds one.
C2Monitor::Snapshot UsableC2() {
    C2Monitor::Snapshot record;
    record.game = GameKind::Creatures2;
    record.worldName = "World";
    record.moniker = "ABCD-1234";
    record.name = "Al\xE9"; // Windows-1252, not UTF-8
    record.agentId = 42;
    record.worldTick = 10;
    record.engineBuild = 46;
    record.sex = 2;
    record.lifeStage = 3;
    record.ageTicks = 1799;
    record.decision = 4;
    return record;
}

// Holds a single name, filed under family 2, genus 11, species 3. Objects of that kind are shown
// as "Cheese (2 11 3)", while actions and categories fall back to their numbers.
const Catalogue& Names() {
    static const Catalogue catalogue(Catalogue::SectionMap{{"Agent Help 2 11 3", {"cheese"}}}, std::string());
    return catalogue;
}

} // namespace

TEST(ApplyC2CreatureTest, FillsTheCreaturePart) {
    C2Monitor::Snapshot record = UsableC2();
    record.drives[0] = 10;
    // Drives 1 and 2 tie at 200 and the lower index is reported as the highest drive.
    record.drives[1] = 200;
    record.drives[2] = 200;
    record.chemicals[255] = 255;
    // Any value but 0 should read as dead, so a number other than 1 is used.
    record.dead = 3;
    CreatureSnapshot creature;
    // Starts filled to show that success empties the message.
    std::string message = "old";
    ASSERT_TRUE(ApplyC2Creature(creature, record, Names(), message)) << message;
    EXPECT_TRUE(message.empty());
    EXPECT_TRUE(creature.valid);
    EXPECT_EQ(creature.game, GameKind::Creatures2);
    // The byte E9 is no valid UTF-8 at the end of a text, so it is read as Windows-1252 and
    // becomes the two bytes C3 A9.
    EXPECT_EQ(creature.name, wxString::FromUTF8("Al\xC3\xA9"));
    EXPECT_EQ(creature.uniqueId, 42);
    EXPECT_EQ(creature.ageMinutes, 2);
    EXPECT_EQ(creature.highestDrive, 1);
    EXPECT_FLOAT_EQ(creature.drives[1], 200.0f / 255.0f);
    EXPECT_FLOAT_EQ(creature.chemicals[255], 1.0f);
    EXPECT_TRUE(creature.dead);
    EXPECT_EQ(creature.attention, -1);
    EXPECT_TRUE(creature.invoCapable);
    EXPECT_EQ(creature.decisionName, "Action 4");
    // "Unavailable" means that the record brought no context. It differs from "None", which is
    // used when a context says there is no target or carrier.
    EXPECT_EQ(creature.targetText, "Unavailable");
    EXPECT_EQ(creature.carrierText, "Unavailable");
}

TEST(ApplyC2CreatureTest, TextThatIsNotStrictUtf8IsReadAsWindows1252) {
    C2Monitor::Snapshot record = UsableC2();
    record.moniker = "\xED\xA0\x80"; // an encoded surrogate
    record.name = "Zo\xC3\xAB";      // proper UTF-8
    CreatureSnapshot creature;
    std::string message;
    ASSERT_TRUE(ApplyC2Creature(creature, record, Names(), message));
    // Once the text fails as UTF-8, its bytes are converted one by one: ED becomes C3 AD, A0
    // becomes C2 A0 and 80 becomes the euro sign, E2 82 AC.
    EXPECT_EQ(creature.moniker, wxString::FromUTF8("\xC3\xAD\xC2\xA0\xE2\x82\xAC"));
    EXPECT_EQ(creature.name, wxString::FromUTF8("Zo\xC3\xAB"));
}

TEST(ApplyC2CreatureTest, ChecksSexAgeAndIdentity) {
    CreatureSnapshot creature;
    creature.name = "kept";
    std::string message;
    C2Monitor::Snapshot record = UsableC2();
    record.sex = 0;
    EXPECT_FALSE(ApplyC2Creature(creature, record, Names(), message));
    EXPECT_EQ(message, "Invalid C2 creature identity or state");
    // Sex -1 is refused while the age comes in ticks, but the same record is accepted once it
    // carries its age in minutes. Those minutes are then used as they are, and the 1799 ticks are
    // ignored.
    record.sex = -1;
    EXPECT_FALSE(ApplyC2Creature(creature, record, Names(), message));
    record.hasAgeMinutes = true;
    record.ageMinutes = 5;
    ASSERT_TRUE(ApplyC2Creature(creature, record, Names(), message));
    EXPECT_EQ(creature.ageMinutes, 5);
    EXPECT_TRUE(creature.invoCapable);
    // Involuntary actions depend on the engine build: 46 has them, 41 does not.
    record.engineBuild = 41;
    ASSERT_TRUE(ApplyC2Creature(creature, record, Names(), message));
    EXPECT_FALSE(creature.invoCapable);
    record = UsableC2();
    record.moniker.clear();
    // The accepted writes above replaced the name, so it is set again to show that a refused
    // record leaves the creature as it was.
    creature.name = "kept";
    EXPECT_FALSE(ApplyC2Creature(creature, record, Names(), message));
    EXPECT_EQ(creature.name, "kept");
}

TEST(ApplyC2CreatureTest, ContextGivesTargetAndCarrier) {
    C2Monitor::Snapshot record = UsableC2();
    C2Monitor::C2CreatureContext context;
    context.attentionCategory = 4;
    context.targetFamily = 2;
    context.targetGenus = 11;
    context.targetSpecies = 3;
    context.targetId = 57;
    context.carrierFamily = 4;
    context.carrierGenus = 1;
    context.carrierSpecies = 0;
    // Larger than a signed 32-bit number can hold, so the text shows whether the id is printed as
    // unsigned.
    context.carrierId = 3000000000U;
    record.context = context;
    CreatureSnapshot creature;
    std::string message;
    ASSERT_TRUE(ApplyC2Creature(creature, record, Names(), message));
    EXPECT_TRUE(creature.hasTarget);
    EXPECT_EQ(creature.targetAgent, 57);
    EXPECT_EQ(creature.targetText, "Cheese (2 11 3)");
    EXPECT_EQ(creature.attentionName, "Category 4");
    // The catalogue has no name for 4 1 0, so the text gives the bare classifier and adds the id
    // to tell the object apart.
    EXPECT_EQ(creature.carrierText, "4 1 0, #3000000000");

    // Id 0 means no object. The family, genus and species are still set from before and must not
    // be shown.
    record.context->targetId = 0;
    record.context->carrierId = 0;
    ASSERT_TRUE(ApplyC2Creature(creature, record, Names(), message));
    EXPECT_FALSE(creature.hasTarget);
    EXPECT_EQ(creature.targetText, "None");
    EXPECT_EQ(creature.carrierText, "None");

    // With an id but no attention category, the classifier is not used to name the target,
    // although it still reads 2 11 3.
    record.context->targetId = 57;
    record.context->attentionCategory = -1;
    ASSERT_TRUE(ApplyC2Creature(creature, record, Names(), message));
    EXPECT_EQ(creature.targetText, "Target identified by ID only");
    EXPECT_EQ(creature.attentionName, "None");
}

namespace {

// Every member a creature part has, as text, to hold two parts side by side.
std::vector<std::string> Members(const CreatureSnapshot& c) {
    // A member missing from these lists could keep an old value without the test noticing, so a
    // new member of CreatureSnapshot belongs here too. An absent age is written as -99 to keep it
    // apart from 0, and lobeWinners is compared by its size only.
    std::vector<std::string> all = {std::to_string(c.valid),
                                    std::to_string(static_cast<int>(c.game)),
                                    c.name.utf8_string(),
                                    c.moniker.utf8_string(),
                                    c.worldName,
                                    c.targetText.utf8_string(),
                                    c.scriptText.utf8_string(),
                                    c.carriedText.utf8_string(),
                                    c.carrierText.utf8_string(),
                                    c.attentionName.utf8_string(),
                                    c.decisionName.utf8_string(),
                                    c.brainAttentionName.utf8_string(),
                                    c.brainDecisionName.utf8_string(),
                                    c.error,
                                    std::to_string(c.ageMinutes.value_or(-99)),
                                    std::to_string(c.lobeWinners.size())};
    // The type of a braced list is deduced from its elements, so they must all have the same type.
    // A member of another type needs its own entry above.
    for (const std::int32_t number :
         {c.uniqueId,      c.sex,         c.genus,          c.classifierGenus, c.targetAgent,  c.carriedAgent,
          c.worldTick,     c.ageStage,    c.ageTicks,       c.attention,       c.decision,     c.involuntary,
          c.highestDrive,  c.direction,   c.expression,     c.instincts,       c.scriptFamily, c.scriptGenus,
          c.scriptSpecies, c.scriptEvent, c.brainAttention, c.brainDecision})
        all.push_back(std::to_string(number));
    for (const bool flag :
         {c.paused, c.invoCapable, c.dead, c.asleep, c.dreaming, c.unconscious, c.zombie, c.mindEnabled,
          c.motorEnabled, c.canReach, c.hasTarget, c.carrying, c.communityEdition})
        all.push_back(std::to_string(flag));
    // std::to_string writes six decimals, so a smaller difference between two values would not
    // show.
    for (const float value : c.drives)
        all.push_back(std::to_string(value));
    for (const float value : c.chemicals)
        all.push_back(std::to_string(value));
    return all;
}

} // namespace

// A part written over another creature's keeps nothing of it: it is the part a fresh one gets.
TEST(ApplyC2CreatureTest, AReadingOverAnEarlierOneLeavesNothingOfIt) {
    C2Monitor::Snapshot full = UsableC2();
    full.drives[3] = 99;
    full.chemicals[7] = 120;
    C2Monitor::C2CreatureContext context;
    context.attentionCategory = 4;
    context.targetFamily = 2;
    context.targetGenus = 11;
    context.targetSpecies = 3;
    context.targetId = 57;
    context.carrierId = 12;
    context.direction = 2;
    full.context = context;
    // The record without a context is the harder case, since it has nothing to put in place of the
    // old target, carrier and direction.
    const C2Monitor::Snapshot bare = UsableC2();
    // The cast gives both pointers the same type; otherwise the type of the braced list could not
    // be deduced, as full is not const and bare is.
    for (const C2Monitor::Snapshot* record : {static_cast<const C2Monitor::Snapshot*>(&full), &bare}) {
        CreatureSnapshot earlier;
        std::string message;
        ASSERT_TRUE(ApplyC2Creature(earlier, full, Names(), message));
        // These members are set by hand, so that a value the next write fails to reset shows up
        // against the fresh creature.
        earlier.scriptText = "script";
        earlier.carriedText = "carried";
        earlier.brainAttentionName = "attn";
        earlier.brainDecisionName = "decn";
        earlier.error = "error";
        earlier.lobeWinners.resize(3);
        earlier.genus = 5;
        earlier.scriptFamily = 2;
        earlier.carrying = true;
        earlier.communityEdition = true;
        earlier.mindEnabled = false;
        CreatureSnapshot fresh;
        // Both creatures get the same record, so a difference between them can only come from what
        // the earlier one held.
        ASSERT_TRUE(ApplyC2Creature(earlier, *record, Names(), message));
        ASSERT_TRUE(ApplyC2Creature(fresh, *record, Names(), message));
        EXPECT_EQ(Members(earlier), Members(fresh)) << (record == &full ? "with context" : "without");
    }
}

namespace {

// A record that passes the checks of ApplyC1Creature, for a creature that is not selected. The
// object pointer serves as the unique id, and drive 15 at 255 checks the scaling to 1.0.
C1Data::Snapshot UsableC1() {
    C1Data::Snapshot record;
    record.worldName = "C1 World";
    record.moniker = "Moniker";
    record.objectPointer = 0x1234;
    record.genus = 1;
    record.lifeStage = 2;
    record.ageMinutes = 30;
    record.highestDrive = 5;
    record.drives[15] = 255;
    return record;
}

} // namespace

TEST(ApplyC1CreatureTest, UnselectedCreatureAsksToBeSelected) {
    CreatureSnapshot creature;
    std::string message;
    ASSERT_TRUE(ApplyC1Creature(creature, UsableC1(), Names(), message)) << message;
    EXPECT_EQ(creature.game, GameKind::Creatures1);
    EXPECT_EQ(creature.uniqueId, 0x1234);
    // Without an overview the sex is unknown and reads -1. The decision reads -1 as well, as it
    // comes from the optional context that is not passed here.
    EXPECT_EQ(creature.sex, -1);
    EXPECT_EQ(creature.ageMinutes, 30);
    EXPECT_EQ(creature.decision, -1);
    EXPECT_FLOAT_EQ(creature.drives[15], 1.0f);
    EXPECT_FALSE(creature.hasTarget);
    // The target is known only for the selected creature, so the text tells the user what to do
    // instead of claiming "None".
    EXPECT_EQ(creature.targetText, "Select this creature in Creatures 1 to see its target.");
    EXPECT_EQ(creature.carrierText, "None");
    EXPECT_FALSE(creature.invoCapable);
}

TEST(ApplyC1CreatureTest, SelectedCreatureShowsItsAttentionAndContext) {
    C1Data::Snapshot record = UsableC1();
    record.selected = true;
    // The overview supplies the name and sex that the base record lacks.
    record.overview = {true, "Sally", 2};
    CreatureSnapshot creature;
    std::string message;
    ASSERT_TRUE(ApplyC1Creature(creature, record, Names(), message));
    // Now that the creature is selected, a record without attention does mean that it has no
    // target.
    EXPECT_EQ(creature.targetText, "None");
    EXPECT_EQ(creature.name, "Sally");
    EXPECT_EQ(creature.sex, 2);
    // After the flag come family, genus and species, then the attention category, 6.
    record.attention = {true, 2, 11, 3, 6};
    record.carrier = {true, 2, 11, 3};
    ASSERT_TRUE(ApplyC1Creature(creature, record, Names(), message));
    EXPECT_TRUE(creature.hasTarget);
    EXPECT_EQ(creature.attention, 6);
    EXPECT_EQ(creature.targetText, "Cheese (2 11 3)");
    EXPECT_EQ(creature.carrierText, "Cheese (2 11 3)");

    C2Monitor::Snapshot context;
    context.name = "Context name";
    context.decision = 3;
    context.involuntary = 2;
    // An empty context still counts as a context. It reports no target and overrides the attention
    // in the record, so the cheese is gone, just as the context name replaces "Sally".
    context.context = C2Monitor::C2CreatureContext{};
    ASSERT_TRUE(ApplyC1Creature(creature, record, Names(), message, &context));
    EXPECT_EQ(creature.name, "Context name");
    EXPECT_EQ(creature.decision, 3);
    EXPECT_EQ(creature.decisionName, "Action 3");
    EXPECT_TRUE(creature.invoCapable);
    EXPECT_EQ(creature.involuntary, 2);
    EXPECT_FALSE(creature.hasTarget);
    EXPECT_EQ(creature.targetText, "None");
}

TEST(ApplyC1CreatureTest, ChecksTheRecord) {
    CreatureSnapshot creature;
    std::string message;
    C1Data::Snapshot record = UsableC1();
    record.objectPointer = 0;
    EXPECT_FALSE(ApplyC1Creature(creature, record, Names(), message));
    EXPECT_EQ(message, "Invalid C1 creature identity or state");
    // Starting again from a good record keeps one fault in play at a time: first the null pointer,
    // then life stage 8, then a negative age.
    record = UsableC1();
    record.lifeStage = 8;
    EXPECT_FALSE(ApplyC1Creature(creature, record, Names(), message));
    record = UsableC1();
    record.ageMinutes = -1;
    EXPECT_FALSE(ApplyC1Creature(creature, record, Names(), message));
    // The creature was never filled, so three refusals must leave it invalid.
    EXPECT_FALSE(creature.valid);
}

// Written into a text that held another, every kind of game text reads as DecodeGameText reads it.
TEST(DecodeGameTextIntoTest, ReadsAsDecodeGameText) {
    // The length given with "a\0b" keeps the zero byte, at which a plain literal would end. The
    // case of 70 letters and one E9 stays ASCII until its last byte, so a decoder that takes a
    // short way for ASCII must still notice the end.
    const std::string cases[] = {
        "",       "Alba",         "2FAEBFCC",           std::string("a\0b", 3), "Zo\xC3\xAB",
        "Al\xE9", "\xED\xA0\x80", std::string(64, 'n'), std::string(65, 'n'),   std::string(70, 'n') + "\xE9",
        "\x7F|\\"};
    for (const std::string& bytes : cases) {
        // The old text has 33 characters, longer than the short cases and shorter than those of 64
        // and more. Writing over it therefore covers shrinking, where a tail could be left behind,
        // as well as growing.
        for (const wxString& before : {wxString(), wxString("an earlier, longer name held here")}) {
            wxString text = before;
            DecodeGameTextInto(text, bytes);
            EXPECT_EQ(text, DecodeGameText(bytes)) << bytes;
        }
    }
}

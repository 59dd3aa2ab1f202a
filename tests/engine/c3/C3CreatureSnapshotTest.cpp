/*
 * Feeds ParseC3CreatureSnapshot core sections of a Creatures 3 state reply and checks the snapshot
 * or the error message that comes back. A CreatureState is the starting point: WriteStateCore
 * turns it into bytes in one go, or StateCoreFields gives the fields singly so that a test can
 * spoil one before JoinFields puts them together. The bytes mostly go through Parse, which also
 * checks how far the cursor moved. The later tests read into snapshots that already hold values or
 * take their texts from a pool, and compare the result with a reading into a new snapshot.
 */
#include "engine/c3/C3CreatureSnapshot.h"

#include "engine/c3/BrainStorage.h"

#include "common/CommaLocale.h"
#include "labels/Catalogue.h"
#include "labels/Utf8.h"
#include "standin/dumps/StateReplyWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using StandinDumps::CreatureState;
using StandinDumps::NumberField;

// Only two agents have names here, 2 8 3 and 2 21 11, so that tests can reach both the named and
// the unnamed form of an agent text. The two lists are looked up by position from zero: attention
// 2 gives "door" and decision 1 gives "push". The expected texts elsewhere are these words with a
// capital first letter, so a change here changes them too.
Catalogue MakeCatalogue() {
    Catalogue::SectionMap sections;
    sections["Agent Help 2 8 3"] = {"cheese"};
    sections["Agent Help 2 21 11"] = {"lemon"};
    sections["Agent Categories"] = {"self", "hand", "door"};
    sections["Creature Actions"] = {"quiescent", "push", "pull"};
    return Catalogue(std::move(sections), "Docking Station");
}

// Besides passing on the result, this holds each caller to the cursor rule: a section that is
// accepted is used up to its last byte, and one that is refused leaves the cursor where it began,
// with the whole section remaining. The catalogue lives only for the call, so the snapshot must
// not depend on it afterwards. The cursor reads from `section`, which has to outlive it.
bool Parse(const std::string& section, CreatureSnapshot& creature, std::string& error) {
    const Catalogue catalogue = MakeCatalogue();
    FieldCursor cursor(section);
    const bool ok = ParseC3CreatureSnapshot(cursor, catalogue, creature, error);
    EXPECT_EQ(cursor.Remaining(), ok ? 0u : section.size());
    return ok;
}

// Neighbouring fields mostly get different values, so that two fields read in the wrong order show
// up as a wrong member. The flags are set against each other as well: motor is 0 while mind keeps
// its default, which tells the two apart.
TEST(C3CreatureSnapshot, ReadsEveryField) {
    CreatureState s;
    s.worldName = "Shee Ark";
    s.moniker = "002-bold-abcde";
    s.name = "Bramble";
    s.agent = 4321;
    s.worldTick = 987;
    s.paused = 1;
    s.communityEdition = 1;
    s.involuntary = 7;
    s.attention = 2;
    s.decision = 1;
    s.highestDrive = 19;
    s.ageStage = 7;
    s.asleep = 1;
    s.motor = 0;
    s.direction = 3;
    s.expression = -5;
    s.instincts = 4;
    s.target = 1;
    s.targetFamily = 2;
    s.targetGenus = 8;
    s.targetSpecies = 3;
    s.targetAgent = 555;
    s.scriptFamily = 2;
    s.scriptGenus = 8;
    s.scriptSpecies = 3;
    s.scriptEvent = 12;
    s.carrying = 1;
    s.carriedFamily = 2;
    s.carriedGenus = 99;
    s.carriedSpecies = 1;
    s.carriedAgent = 777;
    // Index 19 is the last drive and 255 the last chemical, so a list read one value short or
    // shifted by one fails here. Both numbers are exact in binary, which is why they can be
    // compared with plain equality after the trip through text.
    s.drives[19] = 0.75f;
    s.chemicals[255] = -0.5f;
    s.sex = 2;
    s.biologicalGenus = 4;
    CreatureSnapshot creature;
    // The old text must be gone after a successful parse, so a caller may reuse one error string.
    std::string error = "old";
    ASSERT_TRUE(Parse(StandinDumps::WriteStateCore(s), creature, error)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(creature.valid);
    EXPECT_EQ(creature.game, GameKind::Creatures3);
    EXPECT_EQ(creature.worldName, "Shee Ark");
    EXPECT_EQ(creature.moniker, "002-bold-abcde");
    EXPECT_EQ(creature.name, "Bramble");
    EXPECT_EQ(creature.uniqueId, 4321);
    EXPECT_EQ(creature.worldTick, 987);
    EXPECT_TRUE(creature.paused);
    EXPECT_TRUE(creature.communityEdition);
    EXPECT_EQ(creature.involuntary, 7);
    EXPECT_EQ(creature.highestDrive, 19);
    EXPECT_TRUE(creature.asleep);
    EXPECT_FALSE(creature.motorEnabled);
    EXPECT_TRUE(creature.mindEnabled);
    EXPECT_EQ(creature.direction, 3);
    EXPECT_EQ(creature.expression, -5);
    EXPECT_TRUE(creature.hasTarget);
    EXPECT_EQ(creature.targetAgent, 555);
    EXPECT_EQ(creature.targetText, "Cheese (2 8 3)");
    EXPECT_TRUE(creature.carrying);
    EXPECT_EQ(creature.carriedAgent, 777);
    // 2 99 1 has no help entry in the catalogue, so the bare classifier is shown, without a name
    // or brackets.
    EXPECT_EQ(creature.carriedText, "2 99 1");
    EXPECT_EQ(creature.scriptText, "Cheese: Eat (2 8 3 12)");
    EXPECT_EQ(creature.drives[19], 0.75f);
    EXPECT_EQ(creature.chemicals[255], -0.5f);
    EXPECT_EQ(creature.sex, 2);
    EXPECT_EQ(creature.genus, 4);
    EXPECT_EQ(creature.attentionName, "Door");
    EXPECT_EQ(creature.decisionName, "Push");
    // Reading a core section gives no age in minutes and no brain winner: the first stays empty
    // and the second is -1.
    EXPECT_FALSE(creature.ageMinutes.has_value());
    EXPECT_EQ(creature.brainAttention, -1);
}

// A default state has none of the three, and each text then says "None" instead of being empty or
// showing a classifier.
TEST(C3CreatureSnapshot, NoTargetNoScriptNothingCarried) {
    CreatureSnapshot creature;
    std::string error;
    ASSERT_TRUE(Parse(StandinDumps::WriteStateCore(CreatureState{}), creature, error)) << error;
    EXPECT_EQ(creature.targetText, "None");
    EXPECT_EQ(creature.carriedText, "None");
    EXPECT_EQ(creature.scriptText, "None");
}

// The text depends on which names are known. For 2 21 10 the agent has no name, so event 1 gives
// "Activate 1" with the four numbers in brackets, and event 11, which has no name either, leaves
// only the numbers. For 2 21 11 the agent is known but event -1 is not, which gives the agent's
// name and the numbers. With both names known the form is "Cheese: Eat (2 8 3 12)", as
// ReadsEveryField expects.
TEST(C3CreatureSnapshot, ScriptWithoutAgentNameShowsTheEventName) {
    CreatureState s;
    s.scriptFamily = 2;
    s.scriptGenus = 21;
    s.scriptSpecies = 10;
    s.scriptEvent = 1;
    CreatureSnapshot creature;
    std::string error;
    ASSERT_TRUE(Parse(StandinDumps::WriteStateCore(s), creature, error)) << error;
    EXPECT_EQ(creature.scriptText, "Activate 1 (2 21 10 1)");
    s.scriptEvent = 11; // unnamed
    ASSERT_TRUE(Parse(StandinDumps::WriteStateCore(s), creature, error)) << error;
    EXPECT_EQ(creature.scriptText, "2 21 10 11");
    s.scriptSpecies = 11;
    s.scriptEvent = -1;
    ASSERT_TRUE(Parse(StandinDumps::WriteStateCore(s), creature, error)) << error;
    EXPECT_EQ(creature.scriptText, "Lemon (2 21 11 -1)");
}

// A lone E9 or a leading 80 cannot occur in UTF-8, so the bytes are taken as Windows-1252, where
// E9 is é and 80 is the euro sign. The expected values are the same characters spelled in UTF-8.
TEST(C3CreatureSnapshot, InvalidUtf8MonikerFallsBackToWindows1252) {
    CreatureState s;
    s.moniker = "caf\xE9";
    s.name = "\x80uro";
    CreatureSnapshot creature;
    std::string error;
    ASSERT_TRUE(Parse(StandinDumps::WriteStateCore(s), creature, error)) << error;
    EXPECT_EQ(creature.moniker, wxString::FromUTF8("caf\xC3\xA9"));
    EXPECT_EQ(creature.name, wxString::FromUTF8("\xE2\x82\xACuro"));
}

// Monikers and names read as the game's text decoding reads them, whatever their bytes and length.
TEST(C3CreatureSnapshot, MonikersAndNamesAreDecodedAsGameText) {
    // The lengths lie on both sides of 64 bytes, and 63 letters before a two-byte é put that
    // character across the 64th and 65th byte. The NUL case needs its explicit length of 10, since
    // a string built from the literal alone would end after "nul". Valid UTF-8, invalid UTF-8 and
    // control characters are each present, the invalid kind in a short and a long text.
    const std::string cases[] = {"a",
                                 std::string(64, 'm'),
                                 std::string(65, 'm'),
                                 std::string("nul\0inside", 10),
                                 "\x01\x7f tab\t",
                                 "caf\xC3\xA9",
                                 "caf\xE9",
                                 std::string(63, 'x') + "\xC3\xA9",
                                 std::string(70, 'y') + "\xE9"};
    for (const std::string& bytes : cases) {
        CreatureState s;
        s.moniker = bytes;
        s.name = bytes;
        CreatureSnapshot creature;
        std::string error;
        ASSERT_TRUE(Parse(StandinDumps::WriteStateCore(s), creature, error)) << error;
        EXPECT_EQ(creature.moniker, DecodeGameText(bytes)) << bytes;
        EXPECT_EQ(creature.name, DecodeGameText(bytes)) << bytes;
        EXPECT_EQ(DecodeEngineText(bytes), DecodeGameText(bytes)) << bytes;
    }
    // A creature without a name is accepted, whereas an empty moniker is a range error in the
    // CoreFields cases.
    CreatureState unnamed;
    unnamed.name.clear();
    CreatureSnapshot creature;
    std::string error;
    ASSERT_TRUE(Parse(StandinDumps::WriteStateCore(unnamed), creature, error)) << error;
    EXPECT_TRUE(creature.name.empty());
}

TEST(C3CreatureSnapshot, ReadsDecimalsUnderACommaLocale) {
    // This comes first so that both writing and parsing run with a decimal comma. A conversion
    // that follows the locale, such as strtod, would stop at the point in "0.5" and return 0.
    QUORLIN_UNDER_COMMA_LOCALE();
    CreatureState s;
    s.drives[0] = 0.5f;
    CreatureSnapshot creature;
    std::string error;
    ASSERT_TRUE(Parse(StandinDumps::WriteStateCore(s), creature, error)) << error;
    EXPECT_EQ(creature.drives[0], 0.5f);
}

// A core section with field `field` (numbered as in the reply, 1 = the marker) replaced by `text`.
struct FieldCase {
    const char* what;
    // Applied to the state before it is written, for cases where several fields must agree; null
    // when replacing one field is enough.
    std::function<void(CreatureState&)> change;
    std::size_t field; // 0: none replaced
    // Includes the field's own closing bar, as in "2|", because the fields are joined as they are.
    // Leaving it out would run the field into the next one.
    std::string text;
    const char* error; // nullptr: accepted
};

class CoreFields : public ::testing::TestWithParam<FieldCase> {};

// The state is changed first and the field replaced afterwards, so a replacement wins over
// `change`. A refused section must give exactly the expected message and leave the snapshot alone:
// the name set beforehand survives and `valid` stays false.
TEST_P(CoreFields, AcceptOrRejectWithOneMessage) {
    const FieldCase& c = GetParam();
    CreatureState state;
    if (c.change)
        c.change(state);
    std::vector<std::string> fields = StandinDumps::StateCoreFields(state);
    // Has to stop the test when it fails, because the field numbers of the cases index this vector
    // directly.
    ASSERT_EQ(fields.size(), StandinDumps::kStateCoreFieldCount);
    if (c.field > 0)
        fields[c.field - 1] = c.text;
    CreatureSnapshot creature;
    creature.name = "previous";
    std::string error;
    const bool ok = Parse(StandinDumps::JoinFields(fields), creature, error);
    if (c.error == nullptr) {
        EXPECT_TRUE(ok) << c.what << ": " << error;
    } else {
        EXPECT_FALSE(ok) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(creature.name, "previous") << c.what;
        EXPECT_FALSE(creature.valid) << c.what;
    }
}

// Covers the marker and the world name, whose length prefix is part of the check.
const char* const kHeader = "Invalid creature snapshot header";
// For numbers that parse but lie outside their limits, and for an empty moniker.
const char* const kRange = "Creature snapshot contains out-of-range identity or state fields";
// For fields that are well formed one by one but do not fit together, and for a sex of 0.
const char* const kConsistency = "Creature snapshot contains inconsistent sex or agent identity fields";
// For anything but the exact end marker after the last value, be it cut short, absent or followed
// by more bytes.
const char* const kTrailing = "Incomplete creature snapshot or unexpected trailing data";

// Field numbers follow from the layout: the drives start at 39 and take 20 fields, the chemicals
// start at 59 and take 256, so the last chemical is 314 and the sex 315. Many limits are tested on
// both sides, such as involuntary -1 and 7 accepted, -2 and 8 refused. 2147483648 is one more than
// a signed 32-bit integer holds and so fails as an integer, not as a range; 1e39 is beyond a
// float. In "5:abc" the count reaches into the next field, which is still a header error.
INSTANTIATE_TEST_SUITE_P(
    Cases, CoreFields,
    ::testing::Values(
        FieldCase{"bad marker", nullptr, 1, "QLSTATE2|", kHeader},
        FieldCase{"short world name", nullptr, 2, "5:abc", kHeader},
        FieldCase{"world name without length", nullptr, 2, ":abc", kHeader},
        FieldCase{"paused 2", nullptr, 7, "2|", "Invalid creature flag: paused"},
        FieldCase{"world tick 12a", nullptr, 6, "12a|", "Invalid creature integer: world tick"},
        FieldCase{"empty agent", nullptr, 5, "|", "Invalid creature integer: agent"},
        FieldCase{"CE -1", nullptr, 8, "-1|", "Invalid creature flag: CE"},
        FieldCase{"carried species too large", nullptr, 38, "2147483648|",
                  "Invalid creature integer: carried species"},
        FieldCase{"agent 0", nullptr, 5, "0|", kRange},
        FieldCase{"involuntary -1", nullptr, 10, "-1|", nullptr},
        FieldCase{"involuntary 7", nullptr, 10, "7|", nullptr},
        FieldCase{"involuntary -2", nullptr, 10, "-2|", kRange},
        FieldCase{"involuntary 8", nullptr, 10, "8|", kRange},
        FieldCase{"highest drive 19", nullptr, 13, "19|", nullptr},
        FieldCase{"highest drive 20", nullptr, 13, "20|", kRange},
        FieldCase{"age stage 8", nullptr, 14, "8|", kRange},
        FieldCase{"negative age ticks", nullptr, 15, "-1|", kRange},
        FieldCase{"direction 4", nullptr, 23, "4|", kRange},
        FieldCase{"negative instincts", nullptr, 26, "-3|", kRange},
        FieldCase{"empty moniker", [](CreatureState& s) { s.moniker.clear(); }, 0, "", kRange},
        FieldCase{"drive 1e39", nullptr, 39, "1e39|", "Invalid or missing drive concentration"},
        FieldCase{"drive with a comma", nullptr, 40, "0,5|", "Invalid or missing drive concentration"},
        FieldCase{"chemical -0.5", nullptr, 59, "-0.5|", nullptr},
        FieldCase{"chemical nan", nullptr, 314, "nan|", "Invalid or missing chemical concentration"},
        FieldCase{"sex 0", nullptr, 315, "0|", kConsistency},
        FieldCase{"sex x", nullptr, 315, "x|", "Invalid creature integer: sex"},
        FieldCase{"negative genus", nullptr, 318, "-1|",
                  "Creature snapshot contains a negative biological genus"},
        FieldCase{"target flag without target agent", [](CreatureState& s) { s.target = 1; }, 0, "",
                  kConsistency},
        FieldCase{"target agent without target flag", [](CreatureState& s) { s.targetAgent = 5; }, 0, "",
                  kConsistency},
        FieldCase{"carried agent without carrying", [](CreatureState& s) { s.carriedAgent = 5; }, 0, "",
                  kConsistency},
        FieldCase{"negative target agent",
                  [](CreatureState& s) {
                      // The flag is set so that the sign of the agent is what the case tests: a
                      // set flag needs a positive agent, not merely one other than zero.
                      s.target = 1;
                      s.targetAgent = -5;
                  },
                  0, "", kConsistency},
        FieldCase{"one byte after the end", nullptr, 319, "ENDCORE||", kTrailing},
        FieldCase{"end marker cut short", nullptr, 319, "ENDCORE", kTrailing},
        FieldCase{"no end marker", nullptr, 319, "", kTrailing},
        FieldCase{"one field too many", nullptr, 319, "0|ENDCORE|", kTrailing}));

// Both fields are bad, and the single message must be the one about the agent. Indexes here count
// from zero, so 4 is field 5 of the cases above.
TEST(C3CreatureSnapshot, RangeChecksComeBeforeTheDrivesAreRead) {
    std::vector<std::string> fields = StandinDumps::StateCoreFields(CreatureState{});
    fields[4] = "0|";  // agent
    fields[38] = "x|"; // drive 0
    CreatureSnapshot creature;
    std::string error;
    EXPECT_FALSE(Parse(StandinDumps::JoinFields(fields), creature, error));
    EXPECT_EQ(error, kRange);
}

TEST(C3CreatureSnapshot, SectionShorterThanItsMarkerIsAHeaderError) {
    CreatureSnapshot creature;
    std::string error;
    // The third section has its marker complete but no world name after it, which counts as a
    // header error too.
    for (const std::string& section : {std::string(), std::string("QLSTATE1"), std::string("QLSTATE1|")}) {
        EXPECT_FALSE(Parse(section, creature, error));
        EXPECT_EQ(error, kHeader);
    }
}

// The end marker makes this hold even for the longest prefix, which lacks just the final bar. The
// snapshot is shared by all rounds, so a single write of `valid` would show.
TEST(C3CreatureSnapshot, EveryPrefixOfAValidSectionFails) {
    const std::string section = StandinDumps::WriteStateCore(CreatureState{});
    CreatureSnapshot creature;
    std::string error;
    for (std::size_t length = 0; length < section.size(); ++length) {
        // A copy of exactly `length` bytes, so that a read past the prefix is caught by the sanitizers.
        const std::string prefix = section.substr(0, length);
        EXPECT_FALSE(Parse(prefix, creature, error)) << length;
        EXPECT_FALSE(creature.valid);
    }
}

// A reading's texts written over those of a dropped reading, whatever they said and however long they
// were, are the texts of a reading made afresh: names ASCII or not, with and without a target, a
// carried agent or a running script.
TEST(C3CreatureSnapshot, TextsWrittenOverADroppedReadingsAreThoseOfAFreshOne) {
    const auto catalogue = std::make_shared<const Catalogue>(MakeCatalogue());
    // State 0 has long texts and everything present, 1 a one-letter moniker and an empty name, 2 a
    // UTF-8 name with a Windows-1252 moniker and an attention beyond the three categories. State 3
    // is 0 without its target and script but still carrying, so it must be copied after 0 is
    // filled in.
    std::vector<CreatureState> states(4);
    states[0].moniker = "001-a-very-long-moniker-of-a-norn-born-long-ago-in-a-far-world";
    states[0].name = "A name longer than the others";
    states[0].attention = 1;
    states[0].decision = 2;
    states[0].target = 1;
    states[0].targetFamily = 2;
    states[0].targetGenus = 8;
    states[0].targetSpecies = 3;
    states[0].targetAgent = 555;
    states[0].scriptFamily = 2;
    states[0].scriptGenus = 8;
    states[0].scriptSpecies = 3;
    states[0].scriptEvent = 12;
    states[0].carrying = 1;
    states[0].carriedFamily = 2;
    states[0].carriedGenus = 21;
    states[0].carriedSpecies = 11;
    states[0].carriedAgent = 777;
    states[1].moniker = "m";
    states[1].name = "";
    states[2].name = "\xC3\xA9t\xC3\xA9";
    states[2].moniker = "\xE9t\xE9-1252";
    states[2].attention = 7;
    states[3] = states[0];
    states[3].scriptFamily = -1;
    states[3].target = 0;
    // Cleared together with the flag, since an agent without the flag would be refused as
    // inconsistent.
    states[3].targetAgent = 0;
    // With a pool the parser may take over the texts of a dropped reading; with a null pool it has
    // to make its own.
    const auto read = [&](const CreatureState& state, CreatureSnapshot& creature, BrainStoragePool* pool) {
        const std::string section = StandinDumps::WriteStateCore(state);
        FieldCursor cursor(section);
        std::string error;
        EXPECT_TRUE(ParseC3CreatureSnapshot(cursor, *catalogue, creature, error, pool)) << error;
    };
    const auto texts = [](const CreatureSnapshot& c) {
        return std::vector<wxString>{
            c.name,        c.moniker,       c.targetText,   c.scriptText,         c.carriedText,
            c.carrierText, c.attentionName, c.decisionName, c.brainAttentionName, c.brainDecisionName};
    };
    for (const CreatureState& dropped : states) {
        for (const CreatureState& next : states) {
            // A new pool for each of the 16 pairs, so that the only texts it can hand out are
            // those of `dropped`.
            const auto pool = std::make_shared<BrainStoragePool>();
            EngineSnapshot before;
            before.catalogue = catalogue;
            read(dropped, before.creature, pool.get());
            // The core section does not supply this text, so if the reuse fails to clear it, the
            // comparison finds it.
            before.creature.brainAttentionName = "a winner's name";
            before.brain.valid = true;
            before.brain.lobes.resize(1);
            // Letting go of the published snapshot at once is what drops the reading and gives its
            // texts to the pool, ready for the next read.
            PublishSnapshot(std::move(before), pool).reset();

            CreatureSnapshot reused;
            read(next, reused, pool.get());
            CreatureSnapshot fresh;
            read(next, fresh, nullptr);
            EXPECT_EQ(texts(reused), texts(fresh)) << next.moniker << " after " << dropped.moniker;
            // False means the pool has no texts left, which proves that `reused` took them;
            // otherwise the comparison would pass without any reuse. It comes after the comparison
            // because it is handed `fresh`.
            EXPECT_FALSE(pool->TakeCreatureTexts(fresh)) << "the reading took the dropped one's room";
        }
    }
}

// Every member of a creature part, for comparing two in full.
auto Members(const CreatureSnapshot& c) {
    // The tuple holds copies. A member added to CreatureSnapshot must be added here as well, or
    // the test below will not notice when it goes stale.
    return std::make_tuple(
        c.valid, c.game, c.name, c.moniker, c.worldName, c.uniqueId, c.sex, c.genus, c.classifierGenus,
        c.targetAgent, c.carriedAgent, c.worldTick, c.paused, c.invoCapable, c.ageStage, c.ageTicks, c.dead,
        c.asleep, c.dreaming, c.unconscious, c.zombie, c.mindEnabled, c.motorEnabled, c.attention, c.decision,
        c.involuntary, c.highestDrive, c.direction, c.expression, c.canReach, c.instincts, c.hasTarget,
        c.targetText, c.scriptFamily, c.scriptGenus, c.scriptSpecies, c.scriptEvent, c.scriptText, c.carrying,
        c.carriedText, c.carrierText, c.ageMinutes, c.brainAttention, c.brainDecision, c.communityEdition,
        c.drives, c.chemicals, c.lobeWinners, c.attentionName, c.decisionName, c.brainAttentionName,
        c.brainDecisionName, c.error);
}

// A creature part read over one that held other values in every member, of any game, is the part a
// reading into a new one makes; and a section that fails leaves every member as it was.
TEST(C3CreatureSnapshot, AReadingReplacesEveryMemberOfTheCreaturePart) {
    // Each value is chosen to differ from what a reading gives, so a member the parser forgets to
    // write keeps its old value and makes the tuples unequal.
    CreatureSnapshot used;
    used.valid = true;
    used.game = GameKind::Creatures2;
    used.name = used.moniker = used.targetText = used.scriptText = used.carriedText = used.carrierText =
        used.attentionName = used.decisionName = used.brainAttentionName = used.brainDecisionName =
            "a text of an earlier creature";
    used.worldName = "an earlier world with a long name";
    used.uniqueId = used.sex = used.genus = used.classifierGenus = used.targetAgent = used.carriedAgent =
        used.worldTick = used.ageStage = used.ageTicks = used.attention = used.decision = used.involuntary =
            used.highestDrive = used.direction = used.expression = used.instincts = used.scriptFamily =
                used.scriptGenus = used.scriptSpecies = used.scriptEvent = used.brainAttention =
                    used.brainDecision = 77;
    used.paused = used.invoCapable = used.dead = used.asleep = used.dreaming = used.unconscious =
        used.zombie = used.canReach = used.hasTarget = used.carrying = used.communityEdition = true;
    // False where the other flags are true, because a reading of a default state turns the mind
    // on, and true would hide a missing write.
    used.mindEnabled = used.motorEnabled = false;
    used.ageMinutes = 12;
    used.drives.fill(0.5f);
    used.chemicals.fill(0.25f);
    used.lobeWinners.push_back(LobeWinner{"attn", "Attention", 1, "Hand"});
    used.error = "an earlier error";

    for (const CreatureState& state : {CreatureState{}, [] {
                                           CreatureState s;
                                           s.target = 1;
                                           s.targetFamily = 2;
                                           s.targetGenus = 8;
                                           s.targetSpecies = 3;
                                           s.targetAgent = 555;
                                           s.scriptFamily = 2;
                                           s.scriptGenus = 8;
                                           s.scriptSpecies = 3;
                                           s.scriptEvent = 12;
                                           s.drives[3] = 0.75f;
                                           return s;
                                       }()}) {
        const std::string section = StandinDumps::WriteStateCore(state);
        CreatureSnapshot fresh;
        std::string error;
        ASSERT_TRUE(Parse(section, fresh, error)) << error;
        // Copied anew for each state, so the second round also starts from the old values and not
        // from the first reading.
        CreatureSnapshot over = used;
        ASSERT_TRUE(Parse(section, over, error)) << error;
        EXPECT_TRUE(Members(over) == Members(fresh));

        CreatureSnapshot kept = used;
        // The missing byte is the bar that closes the end marker, so the failure comes at the very
        // end, after the values have been read. The snapshot may therefore be written only once
        // the whole section has been accepted.
        EXPECT_FALSE(Parse(section.substr(0, section.size() - 1), kept, error));
        EXPECT_TRUE(Members(kept) == Members(used));
    }
}

} // namespace

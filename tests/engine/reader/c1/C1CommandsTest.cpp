// The Creatures 1 commands against a game inside the test process: the checks made before anything is
// sent, the world check, and the acknowledgements, with the faults of the acknowledgement mended.

#include "engine/reader/c1/C1Reader.h"

#include "engine/connection/ClassicSocketSupport.h"
#include "engine/reader/c1/C1FakeGame.h"
#include "engine/reader/c1/C1Macros.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>

namespace {

using C1Test::FakeOutcome;

// Runs commands through the reader against a fake game and compares both the returned error and
// the exact macros sent. Prepare first lets one read cycle record the build, then installs fixed
// replies for the world check and the command, and clears the script log. Run then issues one
// command, so the log holds nothing for a refusal before sending, one script when the world check
// fails, and two when the command itself went out.
constexpr const char* kKey = "C1 connection 1 (world identity unavailable)";
// The check asks for build, hour and minutes, and the moniker macro follows it, which gives
// replies of the form "5|10|30|mon7".
constexpr const char* kWorldCheck = "dde: putv vrsn,dde: putv hour,dde: putv mins,";

class C1Commands : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(range_.Valid());
        game.creatures = {C1Test::Creature(7, "mon7", "Ann")};
        game.norn = 7;
    }

    // A cycle that records the engine build; the world answers the world check and the command itself
    // with these replies.
    void Prepare(std::int32_t build, std::string ack, std::string check = "") {
        game.build = build;
        std::atomic<bool> stop{false};
        // This read must come before the intercept is set: it records the build and clock that
        // later commands are judged against.
        reader->Read(stop, std::nullopt, InspectionRequest{});
        // Captured by copy, because the lambda outlives this call and its arguments. An empty
        // check stands for the good reply, for example "5|10|30|mon7" at build 5.
        game.intercept = [=](const std::string& macro) -> std::optional<FakeOutcome> {
            if (macro.rfind(kWorldCheck, 0) == 0)
                return FakeOutcome{true, check.empty() ? std::to_string(build) + "|10|30|mon7" : check};
            if (macro.find("[QLC1CMD1]") != std::string::npos)
                return FakeOutcome{true, ack};
            return std::nullopt;
        };
        // The read cycle logged its own macros; without this the script counts and indexes in the
        // tests would be off.
        game.scripts.clear();
    }

    EngineCommand Chemical(double level, std::int32_t chemical = 4) const {
        EngineCommand command;
        command.kind = CommandKind::SetChemical;
        command.creature = CreatureIdentity{kKey, "mon7", 7};
        command.chemical = chemical;
        command.value = level;
        return command;
    }
    EngineCommand Fire(double strength) const {
        EngineCommand command;
        command.kind = CommandKind::FireNeuron;
        command.creature = CreatureIdentity{kKey, "mon7", 7};
        command.x = 3;
        command.y = 4;
        command.value = strength;
        return command;
    }
    // The error starts as "stale", so a successful command passes only if the reader clears the
    // text, and a failed one must leave some.
    std::string Run(const EngineCommand& command) {
        std::string error = "stale";
        const bool done = reader->RunCommand(command, error);
        EXPECT_EQ(done, error.empty()) << error;
        return error;
    }

    C1Test::FakeC1Game game;
    // Declared after the game so that it is built on a live object and destroyed before it.
    std::unique_ptr<C1Reader> reader = std::make_unique<C1Reader>(game);

private:
    ClassicTest::ScopedScanRange range_;
};

// Some cases break two rules at once to fix the order of the checks: at build 5 the build is
// refused before the strength of 300, and chemical 256 before its NaN level. Levels of 255.5 and
// -0.5 are refused although dropping the fraction would bring both into range.
TEST_F(C1Commands, ChecksBeforeAnythingIsSent) {
    Prepare(5, "QLC1CMD1|1|END");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        EngineCommand command;
        const char* error;
    } cases[] = {
        {Fire(300), "C1 needs build 6 or later to report the lobe layout for FIRE"},
        {Chemical(10, 0), "Chemical must be 1 to 255"},
        {Chemical(nan, 256), "Chemical must be 1 to 255"},
        {Chemical(255.5), "Chemical level must be 0 to 255"},
        {Chemical(-0.5), "Chemical level must be 0 to 255"},
        {Chemical(nan), "Chemical level must be 0 to 255"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.command), c.error);
    EngineCommand state = Chemical(1);
    state.kind = CommandKind::SetNeuronState;
    EXPECT_EQ(Run(state), "Creatures 1 has no command for this request");
    EXPECT_TRUE(game.scripts.empty());

    // With build 6 recorded the build check passes, so the strength check is now reached.
    Prepare(6, "QLC1BUILD|6|QLC1CMD1|1|END");
    EXPECT_EQ(Run(Fire(nan)), "Fire strength must be 0 to 255");
    EXPECT_EQ(Run(Fire(-1)), "Fire strength must be 0 to 255");
    EXPECT_TRUE(game.scripts.empty());
}

// The fraction is dropped, not rounded: 254.9 is sent as 254, and a read-back of 254 counts as
// success.
TEST_F(C1Commands, ChemicalIsSetAndReadBack) {
    Prepare(5, "QLC1CMD1|254|END");
    EXPECT_EQ(Run(Chemical(254.9)), "");
    ASSERT_EQ(game.scripts.size(), 2u);
    EXPECT_EQ(game.scripts[0], kWorldCheck + C1Macros::MonikerMacro(7));
    // The chem command adds to the present level, so the macro sends a difference. From a level of
    // 100, var1 becomes 254 - 100 = 154, and adding that gives 254.
    EXPECT_EQ(game.scripts[1],
              C1Macros::PerCreatureMacro(7, "setv var1 254,setv var2 chem 4,subv var1 var2,chem 4 var1,"
                                            "dde: puts [QLC1CMD1],dde: putv chem 4,"
                                            "dde: puts [END],"));
    // A well-formed acknowledgement is not enough; the level it carries must equal the one sent.
    Prepare(5, "QLC1CMD1|127|END");
    EXPECT_EQ(Run(Chemical(128)), "C1 reported chemical 4 at 127 instead of 128");
    Prepare(5, "QLC1CMD1|0|END");
    EXPECT_EQ(Run(Chemical(0)), "");
    Prepare(5, "QLC1CMD1|255|END");
    EXPECT_EQ(Run(Chemical(255)), "");
}

TEST_F(C1Commands, FireIsGated) {
    Prepare(6, "QLC1BUILD|6|QLC1CMD1|1|END");
    EXPECT_EQ(Run(Fire(200)), "");
    EXPECT_EQ(game.scripts[1], C1Macros::BuildGateScript(C1Macros::PerCreatureMacro(
                                   7, "fire 3 4 200,dde: puts [QLC1CMD1],dde: putv 1,dde: puts [END],")));
    // The recorded build 6 lets the command out, but the gate inside the macro answers with build
    // 5, and that answer decides.
    Prepare(6, "QLC1BUILD|5|QLC1UNSUPPORTED");
    EXPECT_EQ(Run(Fire(1)), "This C1 engine is build 5, which has no monitor commands");
    // A gated command must be answered with the build header first; a bare acknowledgement, enough
    // for a chemical, is refused here.
    Prepare(6, "QLC1CMD1|1|END");
    EXPECT_EQ(Run(Fire(1)), "Invalid C1 build header");
}

// The reply must match from end to end. "QLC1CMD1|4|END|" carries the right level and fails only
// for its last bar, while "QLC1CMD1||END" is long enough but has an empty value.
TEST_F(C1Commands, Acknowledgements) {
    const struct {
        const char* ack;
        const char* error;
    } cases[] = {
        {"QLC1GONE", "The creature changed before the command ran"},
        {"QLC1GONX", "C1 did not acknowledge the command"},
        {"QLC1CMD1|x|END", "C1 did not acknowledge the command"},
        // Shorter than the marker and "|END" together: nothing lies between them to be read.
        {"QLC1CMD1|END", "C1 did not acknowledge the command"},
        {"QLC1CMD1END", "C1 did not acknowledge the command"},
        {"QLC1CMD1||END", "C1 did not acknowledge the command"},
        {"QLC1CMD1|4|END|", "C1 did not acknowledge the command"},
    };
    for (const auto& c : cases) {
        Prepare(5, c.ack);
        EXPECT_EQ(Run(Chemical(4)), c.error) << c.ack;
    }
}

TEST_F(C1Commands, WorldCheck) {
    Prepare(5, "QLC1CMD1|4|END", "5|10|30|mon7");
    EXPECT_EQ(Run(Chemical(4)), "");
    // An empty build, a missing minute, a non-numeric hour and a lone build: a reply with any of
    // these stops the command after the check, so one script is logged.
    for (const char* check : {"|10|30|mon7", "5|10|", "5|x|30|mon7", "5"}) {
        Prepare(5, "QLC1CMD1|4|END", check);
        EXPECT_EQ(Run(Chemical(4)), "C1 did not report its world before the command") << check;
        EXPECT_EQ(game.scripts.size(), 1u) << check;
    }
    // The gone marker in the moniker's place is a valid report that the creature is missing, not a
    // malformed reply.
    Prepare(5, "QLC1CMD1|4|END", "5|10|30|QLC1GONE");
    EXPECT_EQ(Run(Chemical(4)), "The creature changed before the command ran");
    // Both monikers are empty here and so equal, yet the command is refused: an empty name never
    // identifies a creature.
    EngineCommand unnamed = Chemical(4);
    unnamed.creature.moniker.clear();
    Prepare(5, "QLC1CMD1|4|END", "5|10|30|");
    EXPECT_EQ(Run(unnamed), "The creature changed before the command ran");
    // A clock an hour back is another world: the command's world key is void.
    Prepare(5, "QLC1CMD1|4|END", "5|9|30|mon7");
    EXPECT_EQ(Run(Chemical(4)), "The world changed before the command ran");
}

TEST_F(C1Commands, ClockPastMidnightIsTheSameWorld) {
    // The clock must be set before Prepare, whose read records it. From 23:59 to 0:01 is two
    // minutes forward, although the hour number falls.
    game.hour = 23;
    game.mins = 59;
    Prepare(5, "QLC1CMD1|4|END", "5|0|1|mon7");
    EXPECT_EQ(Run(Chemical(4)), "");
}

TEST_F(C1Commands, SeveralWorldsRefuseTheCommand) {
    // Two Creatures 1 servers on the scanned ports make the world ambiguous.
    QuorlinTest::StandinProcess first;
    QuorlinTest::StandinProcess second;
    ClassicTest::ScopedScanRange range;
    ASSERT_TRUE(range.Valid());
    ASSERT_TRUE(ClassicTest::StartClassic(first, 1, range.Port(0))) << first.Error();
    ASSERT_TRUE(ClassicTest::StartClassic(second, 1, range.Port(1))) << second.Error();
    // No Prepare runs here, so the refusal does not depend on an earlier read, and not even the
    // world check reaches the fake game.
    EXPECT_EQ(Run(Chemical(4)), "More than one Creatures 1 game is running; choose one before changing it");
    EXPECT_TRUE(game.scripts.empty());
}

} // namespace

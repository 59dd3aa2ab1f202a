// The capture's pieces on their own: the layout reply, the capture macro's sections and limits, and the
// cutting of the capture reply, on a reply the stand-in game gave and on changes made to it.

#include "engine/reader/c1/C1Capture.h"

#include "engine/connection/ClassicSocketConnection.h"
#include "engine/connection/ClassicSocketSupport.h"
#include "engine/reader/c1/C1Macros.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace C1Capture;

// Builds a whole layout reply from a build 6 engine with the given number of lobes. A lobe takes
// thirteen fields: the third and fourth, 2 and 3, multiply to the six neurons the parser reports
// for it, and the thirteenth is its perceptible value. With no lobes the count is 0 and the end
// marker follows at once.
std::string Layout(std::size_t lobes) {
    std::string text = "QLC1BUILD|6|QLC1LAYOUT1|" + std::to_string(lobes) + "|";
    for (std::size_t i = 0; i < lobes; ++i)
        text += "0|0|2|3|0|0|0|0|0|0|0|0|1|";
    return text + "~QL~END";
}

TEST(C1CaptureLayout, Replies) {
    std::vector<std::int32_t> sizes;
    std::string error;
    // Thirty-two lobes are accepted and the first case below refuses 33, so the limit lies exactly
    // there. The two NUL bytes check that padding after the end marker does not spoil a reply.
    ASSERT_TRUE(ParseLayoutReply(Layout(32) + std::string(2, '\0'), sizes, error)) << error;
    EXPECT_EQ(sizes, std::vector<std::int32_t>(32, 6));
    // The gone and unsupported answers are recognised without an end marker, while a status word
    // cut short counts as incomplete. The last case gives twelve of a lobe's thirteen fields, so
    // the perceptible value is the one that fails.
    const struct {
        std::string reply;
        const char* error;
    } cases[] = {
        {Layout(33), "C1 creature has no readable brain lobes"},
        {Layout(0), "C1 creature has no readable brain lobes"},
        {Layout(1) + "|", "Incomplete C1 lobe layout"},
        {"QLC1BUILD|6|QLC1GONE", "C1 creature disappeared while reading its brain layout"},
        {"QLC1BUILD|6|QLC1LAYOU", "Incomplete C1 lobe layout"},
        {"QLC1BUILD|5|QLC1UNSUPPORTED", "This C1 engine is build 5, which has no monitor commands"},
        {"QLC1BUILD|6|QLC1LAYOUT1|1|0|0|2|3|0|0|0|0|0|0|0|0|~QL~END", "Invalid lobe perceptible value"},
    };
    // The cases share `sizes` and `error`, so a refusal has to replace the message the case before
    // it left.
    for (const auto& c : cases) {
        EXPECT_FALSE(ParseLayoutReply(c.reply, sizes, error)) << c.reply;
        EXPECT_EQ(error, c.error) << c.reply;
    }
}

TEST(C1CaptureMacro, TheLayoutMacro) {
    // The preamble opens the condition that `else` and `endi` close here, and the gate puts the
    // build check around the whole. The status word goes out before `mlay` and the end marker
    // after it, which lets the parser tell a complete layout from one cut short.
    EXPECT_EQ(LayoutMacro(7),
              C1Macros::BuildGateScript(C1Macros::C1TargetPreamble(7) +
                                        "dde: puts [QLC1LAYOUT1],dde: mlay,dde: puts [~QL~END],"
                                        "else,dde: puts [QLC1GONE],endi"));
}

TEST(C1CaptureMacro, PlainRequestHasTheFixedSections) {
    Plan plan;
    std::string error;
    // Lobe 1 has no neurons and gets no CELLS section. The number in a section name is therefore
    // the lobe's index, not its place among the sections.
    ASSERT_TRUE(PlanCapture(7, {4, 0, 2}, InspectionRequest{}, 5, {}, plan, error)) << error;
    EXPECT_EQ(plan.sections,
              (std::vector<std::string>{"CORE", "SNAP", "LAYOUT", "CONTEXT", "CELLS:0", "CELLS:2", "END"}));
    EXPECT_TRUE(plan.cellsCaptured);
    EXPECT_FALSE(plan.cellsOverCommandLimit);
    // 31 + the sections with their names and markers + "ENDCAPTURE|".
    const std::uint64_t snap = 1344 + 2 * 5 + (16 + 32) + 16 + (16 + 16);
    // A section adds its name and five characters, `~QL~` and `|`, so CORE is 252 + 4 + 5. Within
    // the snapshot a lobe counts 16 and a neuron 8: the sizes 4, 0 and 2 give 48, 16 and 32. The 5
    // passed to PlanCapture counts twice. The snapshot comes to 1450 and the whole reply to 2441.
    EXPECT_EQ(plan.replyAllowance,
              31 + (252 + 9) + (snap + 9) + (156 * 3 + 12 + 11) + (144 + 12) + 12 + 12 + 8 + 11);
    const std::string gated = plan.macro;
    // Found at position 0, so nothing precedes the gate. The build is written and tested before
    // `mmon 1`, which keeps monitor commands away from engines below build 6.
    EXPECT_EQ(gated.rfind("dde: puts [QLC1BUILD],dde: putv vrsn,doif vrsn ge 6,dde: mmon 1,", 0), 0u);
    // A marker comes after the data it names: what `msnp` writes lies between the CORE and SNAP
    // markers. The parser and the edits made to replies further down depend on this order.
    EXPECT_NE(gated.find("dde: puts [~QL~CORE],dde: msnp,dde: puts [~QL~SNAP],dde: mlay,"),
              std::string::npos);
    // One loop runs per lobe with neurons, with the count taken from its size. `mevt` runs after
    // ENDCAPTURE, so the events are whatever text follows the end of the capture.
    EXPECT_NE(
        gated.find("setv var1 0,reps 4,dde: cell 0 var1 0,addv var1 1,repe,dde: puts [~QL~CELLS:0],"
                   "setv var1 0,reps 2,dde: cell 2 var1 0,addv var1 1,repe,dde: puts [~QL~CELLS:2],"
                   "dde: puts [~QL~END],dde: puts [ENDCAPTURE],dde: mevt,else,dde: puts [QLC1GONE],endi,"
                   "else,dde: puts [QLC1UNSUPPORTED],endi"),
        std::string::npos)
        << gated;
}

// Sections have a fixed order whatever order the request uses. Neurons come out sorted and without
// repeats, three sections each. Chemicals keep the order asked for, without the second 4 and
// without 256 and -1, which lie outside the range.
TEST(C1CaptureMacro, RequestedSectionsInOrder) {
    InspectionRequest request;
    request.classic.goals = true;
    request.classic.lobeDetails = true;
    request.classic.neurons = {{1, 2}, {0, 3}, {1, 2}, {0, 1}};
    request.classic.chemicals = {256, 4, -1, 4, 0};
    request.classicNeuron = std::make_pair(1, 0);
    // Twenty handles are offered and the first sixteen get a section, so the -5 in last place does
    // not reach the plan.
    std::vector<std::int32_t> classes;
    for (std::int32_t i = 1; i <= 20; ++i)
        classes.push_back(i == 20 ? -5 : i);
    Plan plan;
    std::string error;
    ASSERT_TRUE(PlanCapture(7, {4, 3}, request, 0, classes, plan, error)) << error;
    std::vector<std::string> expected = {"CORE",      "SNAP",      "LAYOUT",    "CONTEXT",   "GOALS",
                                         "MLOB:0",    "MLOB:1",    "MNRN:0:1",  "MDEN0:0:1", "MDEN1:0:1",
                                         "MNRN:0:3",  "MDEN0:0:3", "MDEN1:0:3", "MNRN:1:2",  "MDEN0:1:2",
                                         "MDEN1:1:2", "MCTX:4",    "MCTX:0"};
    for (std::int32_t i = 1; i <= 16; ++i)
        expected.push_back("CLASS:" + std::to_string(i));
    for (const char* name : {"CELLS:0", "CELLS:1", "N1", "END"})
        expected.push_back(name);
    EXPECT_EQ(plan.sections, expected);
    // The three values are written only if the target really became the object, so an object that
    // is gone leaves its section empty. The marker stands outside the condition, which keeps the
    // section in the reply either way, and `targ var0` restores the target for the sections that
    // follow.
    EXPECT_NE(plan.macro.find(
                  "setv var1 3,targ var1,doif targ eq var1,dde: putv fmly,dde: putv gnus,dde: putv spcs,"
                  "endi,targ var0,dde: puts [~QL~CLASS:3],"),
              std::string::npos);
    // The command takes lobe, neuron and dendrite type, while the section name puts the type
    // first: `mden 0 1 1` fills MDEN1:0:1.
    EXPECT_NE(plan.macro.find("dde: mden 0 1 1,dde: puts [~QL~MDEN1:0:1],"), std::string::npos);
    EXPECT_NE(plan.macro.find("dde: cell 1 0 1,dde: puts [~QL~N1],"), std::string::npos);
}

TEST(C1CaptureMacro, ClassHandlesAreWrittenUnsignedInTheirName) {
    Plan plan;
    std::string error;
    ASSERT_TRUE(PlanCapture(7, {1}, InspectionRequest{}, 0, {-5}, plan, error)) << error;
    // The script keeps the signed number, and the name holds the same 32 bits read as unsigned:
    // 4294967296 - 5 = 4294967291. With nothing else requested, class sections start at index 4,
    // right after CONTEXT.
    EXPECT_NE(plan.macro.find("setv var1 -5,targ var1,"), std::string::npos);
    EXPECT_EQ(plan.sections[4], "CLASS:4294967291");
}

TEST(C1CaptureMacro, CellsThatCostTooManyCommandsAreLeftOut) {
    // 33,334 neurons make 100,002 commands of cell loops alone.
    const std::vector<std::int32_t> sizes = {4096, 4096, 4096, 4096, 4096, 4096, 4096, 4096, 566};
    Plan plan;
    std::string error;
    // Each neuron costs three commands, `cell`, `addv` and `repe`. Going over the limit drops the
    // cell loops but does not fail the plan.
    ASSERT_TRUE(PlanCapture(7, sizes, InspectionRequest{}, 0, {}, plan, error)) << error;
    EXPECT_FALSE(plan.cellsCaptured);
    EXPECT_TRUE(plan.cellsOverCommandLimit);
    EXPECT_EQ(plan.macro.find("dde: cell"), std::string::npos);
    // The section is still listed although no command fills it, so the reply is cut the same way
    // with or without cells.
    EXPECT_EQ(std::count(plan.sections.begin(), plan.sections.end(), "CELLS:8"), 1);
}

TEST(C1CaptureMacro, LimitsRefusedBeforeSending) {
    InspectionRequest request;
    for (std::int32_t n = 0; n < 20; ++n)
        request.classic.neurons.emplace_back(0, n);
    Plan plan;
    std::string error;
    // Twenty neurons bring sixty sections, and the sum of their largest possible sizes decides.
    // The plan fails before there is a macro to send.
    EXPECT_FALSE(PlanCapture(7, {40}, request, 0, {}, plan, error));
    EXPECT_EQ(error, "This creature's data could be larger than the game can send in one reply");
}

// A capture reply the stand-in gave for its selected creature, and the plan it answers.
class C1CaptureReply : public testing::Test {
protected:
    // Runs once for the suite, and the tests share the results, working on copies when they change
    // a reply. The order is fixed: the handle is needed for the layout macro, the lobe sizes for
    // the plan, and the plan for the capture.
    static void SetUpTestSuite() {
        standin_ = new QuorlinTest::StandinProcess;
        ASSERT_TRUE(ClassicTest::StartClassic(*standin_, 1, 0,
                                              {"--classic-tick-ms", "0", "--classic-creatures", "1"}))
            << standin_->Error();
        CreatureConnection::C1C2SocketConnection connection;
        CreatureConnection::ConnectionSettings settings;
        settings.port = standin_->Port();
        settings.fixedPort = true;
        settings.replyTimeoutMs = 5000;
        connection.SetSettings(settings);
        std::string reply;
        int status = 0;
        ASSERT_TRUE(connection.Execute("dde: putv norn", reply, status));
        // `stoi` stops at the first character that is not a digit, so a separator after the number
        // does no harm.
        handle_ = std::stoi(reply);
        ASSERT_TRUE(connection.Execute(LayoutMacro(handle_), reply, status));
        std::string error;
        ASSERT_TRUE(ParseLayoutReply(reply, sizes_, error)) << error;
        InspectionRequest request;
        request.classicNeuron = std::make_pair(6, 1);
        ASSERT_TRUE(PlanCapture(handle_, sizes_, request, 4, {}, plan_, error)) << error;
        ASSERT_TRUE(connection.Execute(plan_.macro, reply_, status));
        ASSERT_EQ(status, 0) << reply_;
    }
    static void TearDownTestSuite() {
        delete standin_;
        standin_ = nullptr;
    }

    // The parser compares the reply with the build already set in `record`, which is how a reply
    // of build 7 is noticed. The request has to name the same neuron as the one planned in
    // SetUpTestSuite. The default plan is looked up at each call, after the suite's setup has
    // filled it.
    bool Parse(const std::string& reply, C1Data::Snapshot& record, Reply& parsed, std::string& error,
               const Plan& plan = plan_) {
        record.objectPointer = static_cast<std::uint32_t>(handle_);
        record.engineBuild = 6;
        InspectionRequest request;
        request.classicNeuron = std::make_pair(6, 1);
        return ParseCaptureReply(reply, plan, sizes_, request, record, parsed, error);
    }
    // Expects a refusal and returns its message. `out` receives the parsed reply as well, because
    // its flags carry meaning even when parsing fails.
    std::string Failure(const std::string& reply, Reply* out = nullptr) {
        C1Data::Snapshot record;
        Reply parsed;
        std::string error;
        EXPECT_FALSE(Parse(reply, record, parsed, error)) << reply.substr(0, 80);
        if (out != nullptr)
            *out = parsed;
        return error;
    }
    // The reply with `from` replaced by `to` (first occurrence).
    static std::string Replaced(std::string reply, const std::string& from, const std::string& to) {
        const std::size_t at = reply.find(from);
        // A fatal assertion needs a function returning void, so a missing text is only recorded
        // here and the reply goes back unchanged.
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? reply : reply.replace(at, from.size(), to);
    }

    static QuorlinTest::StandinProcess* standin_;
    static std::int32_t handle_;
    static std::vector<std::int32_t> sizes_;
    static Plan plan_;
    static std::string reply_;
};

QuorlinTest::StandinProcess* C1CaptureReply::standin_ = nullptr;
std::int32_t C1CaptureReply::handle_ = 0;
std::vector<std::int32_t> C1CaptureReply::sizes_;
Plan C1CaptureReply::plan_;
std::string C1CaptureReply::reply_;

TEST_F(C1CaptureReply, TheStandinsReplyIsRead) {
    C1Data::Snapshot record;
    Reply parsed;
    std::string error;
    ASSERT_TRUE(Parse(reply_, record, parsed, error)) << error;
    EXPECT_EQ(record.lobes.size(), sizes_.size());
    EXPECT_TRUE(record.neuronDetail);
    EXPECT_TRUE(parsed.events.empty());
    EXPECT_EQ(parsed.sections.size(), plan_.sections.size());
}

TEST_F(C1CaptureReply, Faults) {
    // Events count as lost when a refused reply has text after an end marker, since the game has
    // already handed them over; the single "e" is enough. Without a readable end marker no such
    // text can be told apart, and the flag stays false.
    const struct {
        std::string reply;
        const char* error;
        bool eventsLost;
    } cases[] = {
        {"QLC1BUILD|6|QLC1GONE", "C1 creature disappeared while reading it", false},
        {Replaced(reply_, "~QL~END|ENDCAPTURE|", "~QL~END|ENDCAPTURX|"), "Incomplete C1 capture", false},
        {Replaced(Replaced(reply_, "~QL~END|ENDCAPTURE|", "~QL~END|ENDCAPTURX|"), "QLC1BUILD|6|",
                  "QLC1BUILD|7|"),
         "C1 engine build changed during capture", false},
        {Replaced(reply_, "QLC1BUILD|6|", "QLC1BUILD|7|") + "S|1|2|x\n",
         "C1 engine build changed during capture", true},
        {Replaced(reply_, "QLC1CAP1|", "QLC1CAP2|") + "e", "Incomplete C1 capture", true},
        {Replaced(reply_, "~QL~CONTEXT|", "~QL~CONTEXX|"), "Incomplete C1 capture", false},
        {Replaced(reply_, "~QL~CELLS:2|", "|~QL~CELLS:2|"), "C1 brain layout changed; it will be read again",
         false},
        {Replaced(reply_, "QLC1CAP1|", "QLC1CAP1|x"), "Invalid C1 creature fields", false},
    };
    for (const auto& c : cases) {
        Reply parsed;
        EXPECT_EQ(Failure(c.reply, &parsed), c.error) << c.reply.substr(0, 120);
        EXPECT_EQ(parsed.eventsLost, c.eventsLost) << c.error;
    }
    Reply changed;
    // The added separator gives the cells of lobe 2 one field too many, which is read as a changed
    // layout. The flag reports this apart from the message.
    Failure(Replaced(reply_, "~QL~CELLS:2|", "|~QL~CELLS:2|"), &changed);
    EXPECT_TRUE(changed.layoutChanged);
}

TEST_F(C1CaptureReply, CellsNotAskedForMustBeEmpty) {
    Plan withoutCells = plan_;
    // The reply still holds its cells; only the plan now says that none were asked for.
    withoutCells.cellsCaptured = false;
    C1Data::Snapshot record;
    Reply parsed;
    std::string error;
    EXPECT_FALSE(Parse(reply_, record, parsed, error, withoutCells));
    EXPECT_EQ(error, "Unexpected C1 brain reply");
}

TEST_F(C1CaptureReply, MalformedSelectedNeuronIsLeftOut) {
    const std::size_t marker = reply_.find("~QL~N1|");
    ASSERT_NE(marker, std::string::npos);
    std::string reply = reply_;
    // Data precedes its marker, so the extra field lands at the end of the N1 section. That costs
    // the selected neuron's details and leaves the rest of the capture readable.
    reply.insert(marker, "9|");
    C1Data::Snapshot record;
    Reply parsed;
    std::string error;
    ASSERT_TRUE(Parse(reply, record, parsed, error)) << error;
    EXPECT_FALSE(record.neuronDetail);
}

// Markers where a reply's texts hold them: in the events, in a name, or many of them in a reply that
// never closes.
TEST_F(C1CaptureReply, MarkersInsideTexts) {
    // The snapshot starts after the nine characters of the CORE marker and ends where its own
    // marker begins.
    const std::size_t snapStart = reply_.find("~QL~CORE|") + 9;
    const std::size_t snapEnd = reply_.find("~QL~SNAP|");
    ASSERT_LT(snapStart, snapEnd);
    const std::string snap = reply_.substr(snapStart, snapEnd - snapStart);
    // The name is the twelfth field of the snapshot.
    std::size_t nameStart = 0;
    for (int i = 0; i < 11; ++i)
        nameStart = snap.find('|', nameStart) + 1;
    const std::size_t nameEnd = snap.find('|', nameStart);
    const auto withSnap = [&](const std::string& text) {
        return reply_.substr(0, snapStart) + text + reply_.substr(snapEnd);
    };
    const auto named = [&](const std::string& name) {
        return withSnap(snap.substr(0, nameStart) + name + snap.substr(nameEnd));
    };
    const std::string end = "~QL~END|ENDCAPTURE|";
    const std::string snapMarker = "~QL~SNAP|";
    std::string manySnaps;
    std::string manyEnds;
    for (int i = 0; i < 40; ++i) {
        manySnaps += snapMarker;
        manyEnds += end;
    }
    // A marker may turn up in free text, so the first match need not be the real one. The name
    // "ab~QL~SNAP" forms a full marker with the separator after it, and the cut has to move on to
    // the next. After a complete capture, a second end marker belongs to the events: its 19
    // characters and the "x" make 20.
    const struct {
        std::string reply;
        const char* error; // empty: read
        std::string name;
        std::size_t eventsSize;
        bool eventsLost;
    } cases[] = {
        {reply_ + end + "x", "", "", end.size() + 1, false},
        {named("ab~QL~SNAP"), "", "ab~QL~SNAP", 0, false},
        {named("ab~QL~SNAP|cd~QL~SNAP"), "Invalid or missing drive byte", "", 0, false},
        {withSnap(snap + "7|" + snapMarker + "7|" + snapMarker),
         "Incomplete C2 snapshot or unexpected trailing data", "", 0, false},
        {withSnap(snap + "7|" + manySnaps), "Incomplete C2 snapshot or unexpected trailing data", "", 0,
         false},
        {withSnap(manySnaps + snap), "Invalid C1 snapshot state fields", "", 0, false},
        {Replaced(reply_, "~QL~CORE|", end + "~QL~CORE|"), "Incomplete C1 capture", "", 0, true},
        {Replaced(reply_, "~QL~CORE|", manyEnds + "~QL~CORE|"), "Incomplete C1 capture", "", 0, true},
        // The first cut fails; the later end marker makes a layout the capture does without.
        {Replaced(reply_, "~QL~LAYOUT|", end + "~QL~LAYOUT|"), "", "", 0, false},
        {"QLC1BUILD|6|QLC1CAP1|" + manyEnds, "Incomplete C1 capture", "", 0, true},
        {"QLC1BUILD|6|QLC1CAP1|~QL~CORE|" + manySnaps + end, "Invalid C1 snapshot state fields", "", 0,
         false},
        {"QLC1BUILD|6|QLC1CAP1|~QL~CORE|" + manySnaps + manyEnds, "Invalid C1 snapshot state fields", "", 0,
         true},
        {"QLC1BUILD|6|QLC1CAP1|~QL~CORE|" + manyEnds + manySnaps + manyEnds, "Incomplete C1 capture", "", 0,
         true},
        {withSnap(snap + "7|" + manySnaps) + manyEnds, "Incomplete C2 snapshot or unexpected trailing data",
         "", 0, true},
    };
    for (const auto& c : cases) {
        C1Data::Snapshot record;
        Reply parsed;
        std::string error;
        const bool ok = Parse(c.reply, record, parsed, error);
        EXPECT_EQ(ok, *c.error == '\0') << c.reply.substr(0, 160);
        EXPECT_EQ(error, c.error) << c.reply.substr(0, 160);
        EXPECT_EQ(parsed.eventsLost, c.eventsLost) << c.error;
        // `monitor` is looked into only for a reply that was read; a refused one may not have set
        // it.
        if (ok) {
            EXPECT_EQ(parsed.events.size(), c.eventsSize);
            if (!c.name.empty())
                EXPECT_EQ(parsed.monitor->name, c.name);
        }
    }
}

} // namespace

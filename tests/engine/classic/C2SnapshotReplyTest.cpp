/*
 * Builds snapshot replies from a header, a name and a body, then spoils one part at a time to see
 * which stage refuses them and with what message. ParseCreatureBody is tested on the body alone,
 * the C1 and C2 parsers on complete texts, and ParseSnapSection on texts where a marker must be
 * found to know where the snapshot ends. The escaped flag has to match how the name was written,
 * since a bar in a raw name looks like the end of a field. The last test compares ParseSnapSection
 * with a plain search, so a change to the section rules must be made in both.
 */
#include "engine/classic/C2SnapshotReply.h"

#include "engine/classic/ClassicReplyBuilder.h"

#include <gtest/gtest.h>

using namespace ClassicReply;

namespace {

// The values sit at telling places: the last chemical, a drive other than the first, and outputs
// that differ from the states, so that a shifted or swapped field shows. The second lobe has no
// neurons, which must still count as a lobe.
Body SmallBody() {
    Body body;
    body.drives[1] = 200;
    body.chemicals[255] = 255;
    body.lobes = {Lobe{{1, 2, 3}, {4, 5, 6}}, Lobe{{}, {}}};
    return body;
}

} // namespace

TEST(ParseC2SnapshotTest, ReadsHeaderNameAndBody) {
    // The name goes through Escape and the parser is told so, which keeps the bar in it from
    // ending the field.
    const std::string reply = C2Snapshot(C2Header{}, Escape("Al|ice"), SmallBody());
    C2Monitor::Snapshot snapshot;
    // Starts with text in it to show that a success clears the error.
    std::string error = "old";
    ASSERT_TRUE(C2Monitor::ParseC2Snapshot(reply, snapshot, error, true)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(snapshot.game, GameKind::Creatures2);
    EXPECT_EQ(snapshot.counter, 100U);
    EXPECT_EQ(snapshot.ageTicks, 1800);
    EXPECT_EQ(snapshot.involuntary, -1);
    EXPECT_EQ(snapshot.attentionTargetId, 77U);
    EXPECT_EQ(snapshot.name, "Al|ice");
    EXPECT_EQ(snapshot.drives[1], 200);
    EXPECT_EQ(snapshot.chemicals[255], 255);
    ASSERT_EQ(snapshot.lobes.size(), 2U);
    EXPECT_EQ(snapshot.lobes[0].outputs, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(snapshot.lobes[0].states, (std::vector<std::uint8_t>{4, 5, 6}));
    EXPECT_TRUE(snapshot.lobes[1].outputs.empty());
    EXPECT_TRUE(snapshot.worldName.empty());
    EXPECT_FALSE(snapshot.lobeLayout);
}

// The function spoils one field of a header that is otherwise good, so the refusal can be blamed
// on that field.
struct HeaderCase {
    const char* what;
    void (*change)(C2Header&);
};

class C2HeaderRejectTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(C2HeaderRejectTest, FailsTheHeader) {
    C2Header header;
    GetParam().change(header);
    C2Monitor::Snapshot snapshot;
    // A refused header must leave the caller's record as it was, which the last check reads from
    // this name.
    snapshot.name = "kept";
    std::string error;
    EXPECT_FALSE(C2Monitor::ParseC2Snapshot(C2Snapshot(header, "Bob", SmallBody()), snapshot, error, true));
    EXPECT_EQ(error, "Invalid C2 snapshot identity or state fields");
    EXPECT_EQ(snapshot.name, "kept");
}

// The ranges are probed one step outside, and 4294967296 is one more than an unsigned 32-bit
// number can hold. "+5" and "5 " are refused for their form, though many number readers would take
// them as 5. The closing lambda names each test after its what text, which googletest needs to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Fields, C2HeaderRejectTest,
                         testing::Values(HeaderCase{"sex0", [](C2Header& h) { h.sex = "0"; }},
                                         HeaderCase{"sex3", [](C2Header& h) { h.sex = "3"; }},
                                         HeaderCase{"stage8", [](C2Header& h) { h.lifeStage = "8"; }},
                                         HeaderCase{"invoMinus2", [](C2Header& h) { h.involuntary = "-2"; }},
                                         HeaderCase{"invo8", [](C2Header& h) { h.involuntary = "8"; }},
                                         HeaderCase{"decision16", [](C2Header& h) { h.decision = "16"; }},
                                         HeaderCase{"instincts257", [](C2Header& h) { h.instincts = "257"; }},
                                         HeaderCase{"plus", [](C2Header& h) { h.ageTicks = "+5"; }},
                                         HeaderCase{"space", [](C2Header& h) { h.ageTicks = "5 "; }},
                                         HeaderCase{"negativeAge", [](C2Header& h) { h.ageTicks = "-1"; }},
                                         HeaderCase{"counterTooBig",
                                                    [](C2Header& h) { h.counter = "4294967296"; }}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ParseC2SnapshotTest, AcceptsTheEdgesOfTheHeaderRanges) {
    C2Header header;
    // The largest number accepted, as 257 is refused above. In the same way 7 is the last good
    // value for involuntary.
    header.instincts = "256";
    // A minus sign before zero is allowed and reads as plain 0.
    header.dead = "-0";
    header.involuntary = "7";
    C2Monitor::Snapshot snapshot;
    std::string error;
    ASSERT_TRUE(C2Monitor::ParseC2Snapshot(C2Snapshot(header, "Bob", SmallBody()), snapshot, error, true))
        << error;
    EXPECT_EQ(snapshot.instincts, 256);
    EXPECT_EQ(snapshot.dead, 0);
}

TEST(ParseC2SnapshotTest, UnescapedNameWithABarIsFoundOnTheSecondAttempt) {
    // Cut at its first bar, the name would be "Ann" and "Lee" would stand where the first drive
    // belongs. Only when the name is taken up to the next bar does the body parse.
    const std::string reply = C2Snapshot(C2Header{}, "Ann|Lee", SmallBody());
    C2Monitor::Snapshot snapshot;
    std::string error;
    ASSERT_TRUE(C2Monitor::ParseC2Snapshot(reply, snapshot, error, false)) << error;
    EXPECT_EQ(snapshot.name, "Ann|Lee");
}

TEST(ParseC2SnapshotTest, UnescapedNameWithEightBarsCannotBeRead) {
    // The search for the end of a raw name is bounded, and eight bars are more than it covers.
    // After each cut that it tries a letter stands in place of the first drive, hence the message
    // about drives.
    const std::string reply = C2Snapshot(C2Header{}, "a|b|c|d|e|f|g|h|i", SmallBody());
    C2Monitor::Snapshot snapshot;
    std::string error;
    EXPECT_FALSE(C2Monitor::ParseC2Snapshot(reply, snapshot, error, false));
    EXPECT_EQ(error, "Invalid or missing drive byte");
}

TEST(ParseC2SnapshotTest, EscapedNameWithABadEscapeFails) {
    C2Monitor::Snapshot snapshot;
    std::string error;
    // The raw literal holds a backslash followed by x and is passed without Escape, so the parser
    // meets an escape it does not know.
    EXPECT_FALSE(
        C2Monitor::ParseC2Snapshot(C2Snapshot(C2Header{}, R"(a\x)", SmallBody()), snapshot, error, true));
    EXPECT_EQ(error, "Invalid C2 snapshot name");
}

TEST(ParseC1SnapshotTest, ReadsSixteenDrivesAndTwentyInstincts) {
    Body body = SmallBody();
    // A C1 body carries sixteen drives, while the snapshot has room for at least seventeen. The
    // check on index 16 shows that the extra one stays 0 and does not take the first chemical.
    body.drives.resize(16);
    C2Header header;
    header.instincts = "20";
    C2Monitor::Snapshot snapshot;
    std::string error;
    // The literal stands for two backslashes in the reply, which unescape to the single one in the
    // expected name.
    ASSERT_TRUE(
        C2Monitor::ParseC1Snapshot(C1HeaderText(header) + "Bo\\\\b|" + BodyText(body), snapshot, error))
        << error;
    EXPECT_EQ(snapshot.game, GameKind::Creatures1);
    EXPECT_EQ(snapshot.name, "Bo\\b");
    EXPECT_EQ(snapshot.drives[16], 0);
    // Twenty instincts are the most for this game, against 256 in the C2 header.
    header.instincts = "21";
    EXPECT_FALSE(C2Monitor::ParseC1Snapshot(C1HeaderText(header) + "Bob|" + BodyText(body), snapshot, error));
    EXPECT_EQ(error, "Invalid C1 snapshot state fields");
}

struct BodyCase {
    std::string text;
    const char* message;
};

class CreatureBodyRejectTest : public testing::TestWithParam<BodyCase> {};

TEST_P(CreatureBodyRejectTest, NamesTheFirstFailure) {
    C2Monitor::Snapshot snapshot;
    std::string error;
    // The last argument is the number of drives to read before the chemicals.
    EXPECT_FALSE(C2Monitor::ParseCreatureBody(GetParam().text, snapshot, error, 17));
    EXPECT_EQ(error, GetParam().message);
    EXPECT_TRUE(snapshot.lobes.empty());
}

namespace {

// Seventeen drives and 256 chemicals, all zero, so that the text added by a case begins at the
// lobe count.
std::string Prefix() {
    return Repeat(0, 17) + Repeat(0, 256);
}

} // namespace

// After the prefix come the lobe count, then for each lobe its size, its outputs and its states,
// and one bar to close. In "1|3|1|1|1|1|1|" five fields of two bytes give 10 bytes, short of the
// 12 that three neurons need, so the size itself is refused. "0||" would be complete, so the third
// bar in "0|||" is surplus.
INSTANTIATE_TEST_SUITE_P(
    Bodies, CreatureBodyRejectTest,
    testing::Values(BodyCase{Repeat(0, 16) + "256|", "Invalid or missing drive byte"},
                    BodyCase{Repeat(0, 17) + Repeat(0, 255) + "x|", "Invalid or missing C2 chemical byte"},
                    BodyCase{Prefix() + "257|", "Invalid C2 lobe count"},
                    BodyCase{Prefix() + "1|4097|", "Invalid or truncated C2 lobe dimensions"},
                    // Three neurons need at least twelve more bytes.
                    BodyCase{Prefix() + "1|3|1|1|1|1|1|", "Invalid or truncated C2 lobe dimensions"},
                    BodyCase{Prefix() + "1|1|256|0||", "Invalid or missing C2 neuron output byte"},
                    BodyCase{Prefix() + "1|1|0|-1||", "Invalid or missing C2 neuron state byte"},
                    BodyCase{Prefix() + "1|1|0|0|", "Incomplete C2 snapshot or unexpected trailing data"},
                    BodyCase{Prefix() + "1|1|0|0||x", "Incomplete C2 snapshot or unexpected trailing data"},
                    BodyCase{Prefix() + "0|||", "Incomplete C2 snapshot or unexpected trailing data"}));

TEST(ParseCreatureBodyTest, ZeroLobesIsValid) {
    C2Monitor::Snapshot snapshot;
    // Leftover lobes from an earlier use must be dropped when the new body has none.
    snapshot.lobes.resize(3);
    std::string error;
    ASSERT_TRUE(C2Monitor::ParseCreatureBody(Prefix() + "0||", snapshot, error, 17)) << error;
    EXPECT_TRUE(snapshot.lobes.empty());
}

namespace {

std::string Times(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

// The snapshot section ends at the first marker after which its text parses; names may hold the marker.
TEST(ParseSnapSectionTest, MarkersInsideTheSnapshot) {
    const std::string marker = "~QL~SNAP|";
    const std::string good = C2Snapshot(C2Header{}, "Bob", SmallBody());
    // The bar that ends this name completes a marker inside the snapshot, so the first marker
    // found is not the one that ends the section.
    const std::string withName = C2Snapshot(C2Header{}, "ab~QL~SNAP", SmallBody());
    const std::string rawNames = C2Snapshot(C2Header{}, "a~QL~SNAP|b~QL~SNAP|c", SmallBody());
    // The surplus field makes the text fail however good the snapshot before it is.
    const std::string trailing = good + "7|";
    // When no marker gives a good snapshot, the error is that of the first marker and the cursor
    // still moves past it, so 30 markers leave 29. A first marker at offset 8 or less means no
    // section, and then error and cursor stay as they were: "12345678" puts it at 8, "123456789"
    // at 9. The surplus field gives another message when read unescaped, because trying longer
    // names shifts the body's fields.
    const struct {
        std::string text;
        bool escaped;
        bool ok;
        const char* error; // also when ok is false and the section is not even found: "untouched"
        std::string name;
        std::string rest; // what the cursor holds afterwards
    } cases[] = {
        {good + marker + "LOBE", true, true, "", "Bob", "LOBE"},
        {good + marker + marker + "x", true, true, "", "Bob", marker + "x"},
        {withName + marker + "x", true, true, "", "ab~QL~SNAP", "x"},
        {withName + marker + "x", false, true, "", "ab~QL~SNAP", "x"},
        {rawNames + marker + "x", false, true, "", "a~QL~SNAP|b~QL~SNAP|c", "x"},
        {rawNames + marker + "x", true, false, "Invalid C2 snapshot name", "",
         "b~QL~SNAP|c|" + BodyText(SmallBody()) + marker + "x"},
        {trailing + marker + "7|" + marker + "x", true, false,
         "Incomplete C2 snapshot or unexpected trailing data", "", "7|" + marker + "x"},
        {trailing + Times(marker, 30) + "x", true, false,
         "Incomplete C2 snapshot or unexpected trailing data", "", Times(marker, 29) + "x"},
        {trailing + Times(marker, 30) + "x", false, false, "Invalid or truncated C2 lobe dimensions", "",
         Times(marker, 29) + "x"},
        {"123456789" + Times(marker, 30), true, false, "Invalid C2 snapshot identity or state fields", "",
         Times(marker, 29)},
        {"12345678" + Times(marker, 3), true, false, "untouched", "", "12345678" + Times(marker, 3)},
        {"no marker at all", true, false, "untouched", "", "no marker at all"},
        {Times(marker, 30) + good + marker, true, false, "untouched", "", Times(marker, 30) + good + marker},
        {"1234567890|" + Times(marker, 30) + good + marker, true, false,
         "Invalid C2 snapshot identity or state fields", "", Times(marker, 29) + good + marker},
    };
    for (const auto& c : cases) {
        std::string_view cursor = c.text;
        C2Monitor::Snapshot record;
        // Lets the checks tell a section that was not found, which leaves this text alone, from
        // one that was found and refused.
        std::string error = "untouched";
        EXPECT_EQ(C2Monitor::ParseSnapSection(cursor, record, error, c.escaped), c.ok) << c.text;
        EXPECT_EQ(error, c.ok ? "" : c.error) << c.text;
        EXPECT_EQ(cursor, c.rest) << c.text;
        if (c.ok) {
            EXPECT_EQ(record.name, c.name) << c.text;
        }
    }
}

// The body's bytes: whole decimal numbers from 0 to 255, each ended by its bar.
TEST(ParseCreatureBodyTest, ByteFields) {
    // Leading zeros do not matter, so "0255" is 255 and eleven zeros are 0. A value too large for
    // 32 bits must be refused and not wrapped into range. The last case gives its length, as the
    // string would otherwise stop before the zero byte.
    const struct {
        std::string chemical;
        bool ok;
    } cases[] = {{"0", true},    {"-0", true},           {"255", true},
                 {"0255", true}, {"00000000000", true},  {"256", false},
                 {"-1", false},  {"+1", false},          {"", false},
                 {"1 ", false},  {"1a", false},          {"-", false},
                 {"--0", false}, {"99999999999", false}, {std::string("1\0", 2), false}};
    for (const auto& c : cases) {
        // The field under test is the first chemical, between seventeen drives and 255 sevens. The
        // tail reads as one lobe of two neurons, with outputs 3 and 4, states 5 and 6, and the
        // closing bar.
        const std::string body = ClassicReply::Join(std::vector<std::string>(17, "0")) + "|" + c.chemical +
                                 "|" + ClassicReply::Join(std::vector<std::string>(255, "7")) +
                                 "|1|2|3|4|5|6||";
        C2Monitor::Snapshot snapshot;
        std::string error;
        EXPECT_EQ(C2Monitor::ParseCreatureBody(body, snapshot, error, 17), c.ok) << c.chemical;
        if (c.ok) {
            EXPECT_EQ(snapshot.chemicals[0], c.chemical == "255" || c.chemical == "0255" ? 255 : 0);
            // Seven in the last chemical shows that the odd spelling of the first took up exactly
            // one field.
            EXPECT_EQ(snapshot.chemicals[255], 7);
            ASSERT_EQ(snapshot.lobes.size(), 1u);
            EXPECT_EQ(snapshot.lobes[0].states, (std::vector<std::uint8_t>{5, 6}));
        } else {
            EXPECT_EQ(error, "Invalid or missing C2 chemical byte") << c.chemical;
        }
    }
}

namespace {

// Every marker tried in turn, the slow way, to hold the bounded search to it.
bool SnapSectionTheSlowWay(std::string_view& cursor, C2Monitor::Snapshot& record, std::string& error,
                           bool escaped) {
    constexpr std::string_view marker = "~QL~SNAP|";
    const std::size_t first = cursor.find(marker);
    // Returns before error or cursor is touched, as the comparison expects for a section that is
    // not found.
    if (first == std::string_view::npos || first <= 8)
        return false;
    std::string firstError;
    // Each attempt runs from the start of the cursor to a later marker, so an earlier marker
    // becomes part of the snapshot text. The first attempt that parses wins.
    for (std::size_t at = first; at != std::string_view::npos; at = cursor.find(marker, at + 1)) {
        std::string attempt;
        if (C2Monitor::ParseC2Snapshot(cursor.substr(0, at), record, attempt, escaped)) {
            cursor.remove_prefix(at + marker.size());
            error.clear();
            return true;
        }
        // Later attempts fail on text that reaches further, but the error to report is the one
        // from the first marker.
        if (at == first)
            firstError = attempt;
    }
    error = firstError;
    // Even a refused section is consumed up to its first marker, so that the caller goes on with
    // what follows.
    cursor.remove_prefix(first + marker.size());
    return false;
}

} // namespace

// Snapshot texts cut and joined with markers, names and stray fields in random order.
TEST(ParseSnapSectionTest, ReadsAsTheSlowWayOnRandomReplies) {
    const std::string body = BodyText(SmallBody());
    // The marker is listed twice to make it more frequent, and the shortened body gives snapshots
    // that break off in the middle.
    const std::string pieces[] = {
        C2HeaderText(C2Header{}), "Bob|", "a~QL~SNAP|", "b\\|c|", "~QL~SNAP|", "~QL~SNAP|", body,
        body.substr(0, 40),       "7|",   "|",          "x"};
    // A fixed seed yields the same texts on each run, so a failure can be repeated. The
    // multiplication wraps, which is well defined for unsigned numbers.
    std::uint32_t seed = 777;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a few steps, so they are dropped before
        // the remainders are taken.
        return seed >> 8;
    };
    for (int i = 0; i < 4000; ++i) {
        std::string text;
        // About half of the texts begin with a good header, as otherwise few would get as far as
        // the name and body.
        if (next() % 2 == 0)
            text = C2HeaderText(C2Header{});
        // Between 0 and 11 pieces, so an empty text can occur as well.
        const std::size_t count = next() % 12;
        for (std::size_t j = 0; j < count; ++j)
            text += pieces[next() % std::size(pieces)];
        // The same text is read both ways, since the flag changes where a name may end.
        for (const bool escaped : {true, false}) {
            std::string_view fastCursor = text;
            std::string_view slowCursor = text;
            C2Monitor::Snapshot fastRecord;
            C2Monitor::Snapshot slowRecord;
            std::string fastError = "untouched";
            std::string slowError = "untouched";
            const bool fast = C2Monitor::ParseSnapSection(fastCursor, fastRecord, fastError, escaped);
            const bool slow = SnapSectionTheSlowWay(slowCursor, slowRecord, slowError, escaped);
            ASSERT_EQ(fast, slow) << text;
            ASSERT_EQ(fastError, slowError) << text;
            // Both cursors began on the same text, so equal lengths left over mean that both
            // stopped at the same place.
            ASSERT_EQ(fastCursor.size(), slowCursor.size()) << text;
            ASSERT_EQ(fastRecord.name, slowRecord.name) << text;
        }
    }
}

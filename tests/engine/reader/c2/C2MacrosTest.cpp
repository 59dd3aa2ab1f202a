// The pieces of the Creatures 2 reader's macros, byte for byte, and the reply-field readers, header
// check and guards in tables of cases.

#include "engine/reader/c2/C2Macros.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace C2Read;

// DdeForm drops the closing line feed and turns the others into commas. The single comma before
// the last command shows that kBuildHeaderScript brings its own closing line feed, so a body can
// be appended to it directly.
TEST(C2Macros, UngatedBodyBecomesTheHeaderAndTheBodyJoinedByCommas) {
    EXPECT_EQ(DdeForm(std::string(kBuildHeaderScript) + "dde: putv stik\n"),
              "inst,dde: puts [QLC2BUILD],dde: putv vrsn,dde: putv stik");
}

// Trimming comes first, and its order matters: were line feeds replaced first and commas not
// trimmed, the macro would end in empty commands. Only the tail is trimmed, so an empty line in
// the middle stays as two commas in a row.
TEST(C2Macros, TrailingBlanksLinesAndCommasGoBeforeLinesBecomeCommas) {
    EXPECT_EQ(DdeForm("a\nb\n\n \t,\r\n,"), "a,b");
    EXPECT_EQ(DdeForm("\n\n, \t"), "");
    EXPECT_EQ(DdeForm("a\n\nb"), "a,,b");
}

// Every line feed and only line feeds become commas, wherever they stand in a text of any length:
// among bytes one bit from a line feed, at either end, and in runs.
TEST(C2Macros, EveryLineFeedBecomesACommaAndNothingElseChanges) {
    // The length is given because the last byte is zero, and a plain literal would end there. The
    // fourth byte is a line feed itself, so the filler brings in further ones besides the position
    // under test.
    const std::string near = std::string("\x0B\x08\x8A\x0A\x2A\x09\x1A\xFF\x00", 9);
    for (std::size_t size = 1; size <= 40; ++size) {
        for (std::size_t feed = 0; feed < size; ++feed) {
            std::string text;
            // When feed is a multiple of three, every seventh position from feed % 7 is a line
            // feed too: size 20 with feed 3 puts them at 3, 10 and 17. Adding feed to the filler
            // index gives a position different neighbours from one round to the next.
            for (std::size_t i = 0; i < size; ++i)
                text +=
                    i == feed || (feed % 3 == 0 && i % 7 == feed % 7) ? '\n' : near[(i + feed) % near.size()];
            text += 'x'; // nothing trailing to drop
            std::string expected = text;
            for (char& c : expected)
                c = c == '\n' ? ',' : c;
            EXPECT_EQ(DdeForm(text), expected) << "size " << size << ", line feed at " << feed;
        }
    }
}

// The gated form puts the body between the build check and its else branch, so an engine below
// build 45 skips the body and answers with the unsupported marker instead. The result keeps its
// line feeds, as DdeForm is a separate step.
TEST(C2Macros, GateScriptByteForByte) {
    EXPECT_EQ(BuildGateScript("dde: mmon 0\ndde: puts [QLC2MONITOROFF]\n"),
              "inst\ndde: puts [QLC2BUILD]\ndde: putv vrsn\ndoif vrsn ge 45\ndde: mmon 0\ndde: puts "
              "[QLC2MONITOROFF]\nelse\ndde: puts [QLC2UNSUPPORTED]\nendi\n");
}

struct HeaderCase {
    const char* name;
    const char* reply;
    bool gated;
    bool ok;
    const char* rest; // the reply after the header, or the error
    int build;        // -1: the build is not read
};

class BuildHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(BuildHeader, IsCheckedAndRemoved) {
    const HeaderCase& c = GetParam();
    std::string reply = c.reply;
    // Rows whose header can't be parsed expect this value back. Build44Unsupported expects 44
    // although it fails, so the build is handed out once it has been read, whatever the verdict.
    std::int32_t build = -1;
    std::string error;
    EXPECT_EQ(CheckMonitorBuild(reply, build, error, c.gated), c.ok);
    // One column serves both outcomes: the shortened reply on success, the message on failure.
    EXPECT_EQ(c.ok ? reply : error, c.rest);
    EXPECT_EQ(build, c.build);
    if (!c.ok) {
        EXPECT_EQ(reply, c.reply); // a failed check leaves the reply as it was
    }
}

// Shared by the rows where build and marker contradict each other: a gated build 30 that sent no
// marker, and a build 45 that sent one.
const char* const unexpected = "Creatures 2 returned an unexpected reply while checking monitor support.";

// The gated flag decides what a low build means. Build 30 without the marker passes when ungated,
// since such a macro has no branch that would send it, but fails when gated. The marker at the end
// is honoured in both modes, and below 45 the message names the build that was read.
const HeaderCase headerCases[] = {
    {"Build45WithOutput", "QLC2BUILD|45|QLC2DISC1|12", false, true, "QLC2DISC1|12", 45},
    {"Build50NothingAfter", "QLC2BUILD|50|", true, true, "", 50},
    {"UngatedBuild30Passes", "QLC2BUILD|30|x", false, true, "x", 30},
    {"GatedBuild30WithoutMarker", "QLC2BUILD|30|x", true, false, unexpected, 30},
    {"Build44Unsupported", "QLC2BUILD|44|QLC2UNSUPPORTED", true, false,
     "This C2 engine is build 44. The application needs the DDE monitor commands of build 45 or later.", 44},
    {"Build41Unsupported", "QLC2BUILD|41|QLC2UNSUPPORTED", false, false,
     "This C2 engine is build 41. The application needs the DDE monitor commands of build 45 or later.", 41},
    {"Build45Unsupported", "QLC2BUILD|45|QLC2UNSUPPORTED", true, false, unexpected, 45},
    {"NegativeBuild", "QLC2BUILD|-1|x", false, false, "Invalid C2 build header", -1},
    {"NoBarAfterBuild", "QLC2BUILD|45", false, false, "Invalid C2 build header", -1},
    {"EmptyBuild", "QLC2BUILD||xxxx", false, false, "Invalid C2 build header", -1},
    {"LetterInBuild", "QLC2BUILD|4a|x", false, false, "Invalid C2 build header", -1},
    {"OtherWord", "QLC2BUILT|45|xx", false, false, "Invalid C2 build header", -1},
    {"TooShort", "QLC2BUILD", false, false, "Invalid C2 build header", -1},
    {"Empty", "", false, false, "Invalid C2 build header", -1},
};

// The name column becomes part of each test's name, so GoogleTest needs it unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BuildHeader, testing::ValuesIn(headerCases),
                         [](const testing::TestParamInfo<HeaderCase>& info) {
                             return std::string(info.param.name);
                         });

// The marker counts only as a whole last field: a bar must stand before it and nothing may follow,
// not even another bar. EndsWith must also cope with a suffix longer than the text.
TEST(C2Macros, UnsupportedReplyNeedsItsBar) {
    EXPECT_TRUE(IsUnsupportedReply("QLC2BUILD|44|QLC2UNSUPPORTED"));
    EXPECT_TRUE(IsUnsupportedReply("|QLC2UNSUPPORTED"));
    EXPECT_FALSE(IsUnsupportedReply("QLC2UNSUPPORTED"));
    EXPECT_FALSE(IsUnsupportedReply("QLC2BUILD|44|QLC2UNSUPPORTED|"));
    EXPECT_TRUE(EndsWith("abcEND", "END"));
    EXPECT_TRUE(EndsWith("", ""));
    EXPECT_FALSE(EndsWith("EN", "END"));
}

// The text is a std::string, not a char pointer, so that the row with a zero byte inside keeps its
// full length of three.
struct IntCase {
    std::string text;
    bool ok;
    std::int32_t value;
    std::size_t left; // bytes left in the cursor afterwards
};

// There are two kinds of failure, told apart by the bytes left. A field that ends in a bar but
// holds no valid number is consumed, so "12a|" leaves 0. A field without a bar, or with a line
// feed, carriage return or zero byte in it, is not consumed: "1\n|" leaves all 3.
TEST(C2ReplyFields, IntegerFields) {
    const IntCase cases[] = {
        {"2147483647|", true, 2147483647, 0},
        {"2147483648|", false, 0, 0},
        {"-2147483648|x", true, INT32_MIN, 1},
        {"-2147483649|", false, 0, 0},
        {"12a|", false, 0, 0},
        {"|", false, 0, 0},
        {"-|", false, 0, 0},
        {"+5|", false, 0, 0},
        {" 5|", false, 0, 0},
        {"-0|", true, 0, 0},
        {"7", false, 0, 1},
        {"1\n|", false, 0, 3},
        {std::string("1\0|", 3), false, 0, 3},
        {"\r|x", false, 0, 3},
        {"0007|", true, 7, 0},
        {"99999999999999999999|", false, 0, 0},
        {"--1|", false, 0, 0},
        {"1-|", false, 0, 0},
    };
    for (const IntCase& c : cases) {
        std::string_view cursor(c.text);
        std::int32_t value = 0;
        EXPECT_EQ(ParseIntField(cursor, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(cursor.size(), c.left) << c.text;
    }
}

// An identifier has one to eight hex digits in either case and is not zero. It is stored as a
// signed 32-bit value, so those from 80000000 up turn negative: FFFFFFFF becomes -1.
TEST(C2ReplyFields, HexIdentifiers) {
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"0", std::nullopt},
        {"", std::nullopt},
        {"123456789", std::nullopt},
        {"00ff", 255},
        {"FFFFFFFF", -1},
        {"80000000", INT32_MIN},
        {"abCD12", 0xabcd12},
        {"12g4", std::nullopt},
        {"-12", std::nullopt},
        {"00000000", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        std::int32_t value = 0;
        EXPECT_EQ(ParseHexId(text, value), expected.has_value()) << text;
        // After a refusal the value is not looked at, so this test promises nothing about it.
        if (expected) {
            EXPECT_EQ(value, *expected) << text;
        }
    }
}

TEST(C2ReplyFields, FieldWithoutBarLeavesTheCursor) {
    std::string_view cursor("abc");
    std::string out = "kept";
    EXPECT_FALSE(NextReplyField(cursor, out));
    EXPECT_EQ(cursor, "abc");
    EXPECT_EQ(out, "kept");
    // A bar is present here, but the carriage return before it spoils the field.
    cursor = std::string_view("a\rb|c");
    EXPECT_FALSE(NextReplyField(cursor, out));
    cursor = std::string_view("ab|c");
    EXPECT_TRUE(NextReplyField(cursor, out));
    EXPECT_EQ(out, "ab");
    EXPECT_EQ(cursor, "c");
}

// The position in the text decides, not the order of the list: "|ENDROSTER|" is listed second but
// stands first. The name may therefore contain a bar itself. Only one byte of the delimiter is
// consumed, which leaves the word ENDROSTER for the caller to tell which one matched.
TEST(C2ReplyFields, ReadUntilTheEarliestDelimiter) {
    std::string_view cursor("Al|ba|ENDROSTER|ENTRY|x");
    std::string out;
    ASSERT_TRUE(ReadUntilAny(cursor, {"|ENTRY|", "|ENDROSTER|"}, out));
    EXPECT_EQ(out, "Al|ba");
    EXPECT_EQ(cursor, "ENDROSTER|ENTRY|x");
    // A tie goes to the delimiter listed first; an empty delimiter matches at once.
    cursor = std::string_view("ab|c");
    ASSERT_TRUE(ReadUntilAny(cursor, {"|c", "|"}, out));
    EXPECT_EQ(out, "ab");
    cursor = std::string_view("ab");
    // Even an empty match moves the cursor on by one byte, so "ab" becomes "b".
    ASSERT_TRUE(ReadUntilAny(cursor, {""}, out));
    EXPECT_EQ(out, "");
    EXPECT_EQ(cursor, "b");
    cursor = std::string_view("ab");
    EXPECT_FALSE(ReadUntilAny(cursor, {"|"}, out));
    EXPECT_EQ(cursor, "ab");
    // The explicit length keeps the zero byte in the text. False thus has two meanings for the
    // cursor: unmoved when no delimiter is found, past the delimiter's first byte when the text
    // before it is refused.
    cursor = std::string_view("a\0b|c", 5);
    EXPECT_FALSE(ReadUntilAny(cursor, {"|"}, out));
    EXPECT_EQ(cursor, "c"); // moved all the same
}

// The moniker goes into the script as a signed decimal, so FFFFFFFF is compared as -1. The tick is
// a lower bound, not an exact match.
TEST(C2Guards, MonitorGuardByteForByte) {
    const CreatureIdentity identity{"C2:1:1:Albia", "FFFFFFFF", 1234};
    EXPECT_EQ(
        IdentityCheckScript(identity, 800),
        "setv va00 agnt 1234\ndoif va00 ne 0\ntarg va00\ndoif unid eq 1234\ndoif monk eq -1\ndoif stik ge "
        "800\n");
    // The tail closes four doif blocks, as many as the guard above opens: agent found, unid, monk
    // and stik. Whichever check fails, its own else reports the change. A check added to the guard
    // needs another else and endi here.
    EXPECT_EQ(ChangedTail(),
              "else\ndde: puts [QLC2CHANGED]\nendi\nelse\ndde: puts [QLC2CHANGED]\nendi\nelse\ndde: "
              "puts [QLC2CHANGED]\nendi\nelse\ndde: puts [QLC2CHANGED]\nendi\n");
}

// A guarded macro made for one tick becomes the macro made for another, whatever their digits; one
// without that guard and tick is left alone.
TEST(C2Guards, RetickedMacroIsTheMacroMadeForTheNewTick) {
    // The body holds a second "doif stik ge 7", which must come through unchanged: only the tick
    // in the guard may be replaced.
    const CreatureIdentity identity{"w", "2FAEBFCC", 1010};
    const auto made = [&](std::int32_t tick) {
        return DdeForm(BuildGateScript("dde: mmon 1\n" + IdentityCheckScript(identity, tick) +
                                       "dde: putv stik\ndoif stik ge 7\ndde: puts [END]\n" + ChangedTail()));
    };
    // The pairs make the number longer, shorter and equal in length, up to the largest 32-bit
    // value, since a replacement of another length shifts the rest of the macro.
    const std::pair<std::int32_t, std::int32_t> ticks[] = {
        {5000, 5001}, {9, 10}, {99999, 100000}, {100000, 99999}, {0, 2147483647}, {2147483647, 0}, {42, 42}};
    for (const auto& [from, to] : ticks) {
        std::string macro = made(from);
        EXPECT_TRUE(RetickMacro(macro, from, to)) << from << " to " << to;
        EXPECT_EQ(macro, made(to)) << from << " to " << to;
    }
    const struct {
        std::string macro;
        std::int32_t from;
    } untouched[] = {
        {made(5000), 500},                                 // its tick only begins with the one named
        {made(5000), 50001},                               // longer than its tick
        {made(5000), 4999},                                // another tick
        {DdeForm(BuildGateScript("dde: putv stik\n")), 0}, // no guard
        {"doif stik ge 5000", 5000},                       // nothing after the tick
    };
    for (const auto& c : untouched) {
        std::string macro = c.macro;
        EXPECT_FALSE(RetickMacro(macro, c.from, 6000)) << c.macro;
        EXPECT_EQ(macro, c.macro);
    }
}

// This guard targets the agent by its number after an xist check and also requires family 4. The
// moniker is again written in decimal, 00ff as 255.
TEST(C2Guards, StockGuardByteForByte) {
    const CreatureIdentity identity{"w", "00ff", 77};
    EXPECT_EQ(StockIdentityCheckScript(identity, 0),
              "doif xist 77 eq 1\ntarg 77\ndoif fmly eq 4\ndoif monk eq 255\ndoif stik ge 0\n");
}

// These monikers are ones ParseHexId refuses, so no script is built from them. The two guards word
// the error differently, and each text is checked.
TEST(C2Guards, BadMonikersThrowEachGuardsText) {
    for (const char* moniker : {"0", "12g4", "", "123456789"}) {
        const CreatureIdentity identity{"w", moniker, 5};
        try {
            IdentityCheckScript(identity, 0);
            ADD_FAILURE() << moniker;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Invalid C2 creature moniker");
        }
        try {
            StockIdentityCheckScript(identity, 0);
            ADD_FAILURE() << moniker;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Invalid C2 moniker");
        }
    }
}

// LINKS:1 is also the beginning of LINKS:10, so the key must match up to its closing bar. The
// section keeps the bar before the marker, the cursor lands after the marker's own bar, and a
// missing marker leaves the cursor where it was.
TEST(C2Markers, KeysLinesAndSections) {
    EXPECT_EQ(SectionKey("LINKS", 3), "LINKS:3");
    EXPECT_EQ(SectionKey("MLOB", -1), "MLOB:-1");
    EXPECT_EQ(MarkerLine("LINKS:3"), "dde: puts [~QL~LINKS:3]\n");
    std::string_view cursor("a|b|~QL~LINKS:10|c|~QL~LINKS:1|rest");
    std::string_view section;
    ASSERT_TRUE(SkipToMarker(cursor, "LINKS:1", section));
    EXPECT_EQ(section, "a|b|~QL~LINKS:10|c|");
    EXPECT_EQ(cursor, "rest");
    std::string_view only("x|~QL~LINKS:10|");
    EXPECT_FALSE(SkipToMarker(only, "LINKS:1", section));
    EXPECT_EQ(only, "x|~QL~LINKS:10|");
    // The changed marker must be the whole reply: with one bar after it, the reply counts as
    // invalid.
    EXPECT_EQ(StockBrainErrorText("QLC2CHANGED"), "C2 creature changed while reading its brain");
    EXPECT_EQ(StockBrainErrorText("QLC2CHANGED|"), "Invalid stock C2 brain reply");
}

// The working snapshot is filled with a world, roster, creature and brain so that the checks can
// show none of them reaches the output. The engine list does, as it holds the ports to choose
// from.
TEST(C2Failures, FailReadingDropsTheCreatureAndPortChoiceAsksForAPort) {
    EngineSnapshot working;
    working.status = SnapshotStatus::CreatureData;
    working.worldName = "Albia";
    working.roster.push_back(CreatureEntry{{"k", "1", 1}, "Alba", 1});
    working.creature.valid = true;
    working.brain.valid = true;
    working.paused = true;
    working.engines.push_back(EngineChoice{20101, "Albia", "", ""});
    EngineSnapshot output;
    PortChoice(working, output);
    EXPECT_EQ(output.status, SnapshotStatus::ChooseEngine);
    EXPECT_FALSE(output.paused.has_value());
    EXPECT_EQ(output.creature.error, "Select a C2 engine socket port");
    EXPECT_FALSE(output.creature.valid);
    EXPECT_FALSE(output.brain.valid);
    EXPECT_TRUE(output.roster.empty());
    EXPECT_TRUE(output.worldName.empty());
    EXPECT_EQ(output.engines.size(), 1u);
    // The same output is used again, so the new status and message must replace those of the port
    // choice.
    FailReading(working, output, "Broken");
    EXPECT_EQ(output.status, SnapshotStatus::RefreshFailed);
    EXPECT_EQ(output.creature.error, "Broken");
}

} // namespace

// The readers of Creatures 1 replies: whole-field integers, the build gate's header, the discovery
// reply, the overview table and the core creature reply, each on the cases that decide between a
// value and a named failure.

#include "engine/reader/c1/C1Replies.h"

#include "engine/classic/ClassicFields.h"
#include "engine/reader/c1/C1FakeGame.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace C1Replies;

struct WholeIntCase {
    const char* text;
    bool ok;
    std::int32_t value; // written, also when `ok` is false (the value read before the stray characters)
    // False means the reader must leave its output untouched, so the row's `value` is ignored.
    bool written;
};

TEST(C1Replies, ParseWholeInt) {
    // Failure comes in two kinds. "17a" and "5 " start with a number, so 17 and 5 are stored
    // although the call returns false. "+17", " 5", a lone "-" and 2147483648, one past the 32-bit
    // maximum, store nothing. Callers therefore have to go by the return value and not by a
    // changed output.
    const WholeIntCase cases[] = {
        {"-17", true, -17, true},
        {"0", true, 0, true},
        {"-0", true, 0, true},
        {"2147483647", true, 2147483647, true},
        {"-2147483648", true, INT32_MIN, true},
        {"", false, 0, false},
        {"-", false, 0, false},
        {"17a", false, 17, true},
        {"+17", false, 0, false},
        {"2147483648", false, 0, false},
        {" 5", false, 0, false},
        {"5 ", false, 5, true},
    };
    for (const WholeIntCase& c : cases) {
        // 99 is the value of no row, so finding it afterwards proves that nothing was written.
        std::int32_t value = 99;
        EXPECT_EQ(ParseWholeInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.written ? c.value : 99) << c.text;
    }
}

// A field counts as read once its closing bar is there, and the cursor then stands just behind
// that bar. On failure the cursor keeps its place, so the same text can still be tried as
// something else.
TEST(C1Replies, ReadIntFieldNeedsItsBarAndStaysOnFailure) {
    std::string_view cursor = "12";
    std::int32_t value = 0;
    EXPECT_FALSE(ReadIntField(cursor, value));
    EXPECT_EQ(cursor, "12");

    cursor = "-0|rest";
    ASSERT_TRUE(ReadIntField(cursor, value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(cursor, "rest");

    cursor = "2147483648|x";
    EXPECT_FALSE(ReadIntField(cursor, value));
    EXPECT_EQ(cursor, "2147483648|x");
    // The bar may be the last character: the field is complete and an empty cursor remains.
    cursor = "-2147483648|";
    ASSERT_TRUE(ReadIntField(cursor, value));
    EXPECT_EQ(value, INT32_MIN);
    EXPECT_EQ(cursor, "");
}

struct GateCase {
    const char* reply;
    bool ok;
    const char* error;
    // Compared for accepted replies alone; rejected rows leave it empty.
    const char* rest;
};

TEST(C1Replies, ReadGateReply) {
    // After the marker comes a non-negative build number that needs its closing bar, so
    // "QLC1BUILD|6" fails while "QLC1BUILD|12|" passes with nothing left over. QLC1UNSUPPORTED is
    // believed for builds 0 and 5 and gives an error naming the build. The same word after build 7
    // contradicts the number and is an invalid gate reply, as is QLC1GONE after build 5.
    const GateCase cases[] = {
        {"QLC1BUILD|6|QLC1LAYOUT1|3", true, "", "QLC1LAYOUT1|3"},
        {"QLC1BUILD|12|", true, "", ""},
        {"QLC1BUILD|5|QLC1UNSUPPORTED", false, "This C1 engine is build 5, which has no monitor commands",
         ""},
        {"QLC1BUILD|0|QLC1UNSUPPORTED", false, "This C1 engine is build 0, which has no monitor commands",
         ""},
        {"QLC1BUILD|7|QLC1UNSUPPORTED", false, "Invalid C1 build gate reply", ""},
        {"QLC1BUILD|5|QLC1GONE", false, "Invalid C1 build gate reply", ""},
        {"QLC1BUILD|", false, "Invalid C1 build header", ""},
        {"QLC1BUILD|6", false, "Invalid C1 build header", ""},
        {"QLC1BUILD|-6|x", false, "Invalid C1 build header", ""},
        {"QLC1BUILD|6a|x", false, "Invalid C1 build header", ""},
        {"QLC1BUILDX6|x", false, "Invalid C1 build header", ""},
        {"C1 rejected", false, "Invalid C1 build header", ""},
    };
    for (const GateCase& c : cases) {
        std::string_view cursor = c.reply;
        std::int32_t build = -1;
        std::string error;
        EXPECT_EQ(ReadGateReply(cursor, build, error), c.ok) << c.reply;
        EXPECT_EQ(error, c.error) << c.reply;
        if (c.ok) {
            EXPECT_EQ(cursor, c.rest) << c.reply;
        }
    }
}

TEST(C1Replies, DiscoveryHeader) {
    DiscoveryHeader header;
    std::string_view roster;
    // The length is given because the literal holds NULs: 32 characters of text and two trailing
    // NULs make 34. Built from the bare literal, the string would end at the first NUL and the
    // padding would go untested.
    ASSERT_TRUE(
        ParseDiscoveryHeader(std::string("QLC1DISC1|5|23|59|1234|ENDROSTER\0\0", 34), header, roster));
    EXPECT_EQ(header.build, 5);
    EXPECT_EQ(header.hour, 23);
    EXPECT_EQ(header.mins, 59);
    EXPECT_EQ(header.norn, 1234);
    EXPECT_EQ(roster, "ENDROSTER");

    // In order: no fields, another marker, a negative build, an hour that is not a number, a last
    // number without its closing bar, and a last number that is missing.
    for (const char* reply : {"QLC1DISC1|", "QLC1DISC2|5|1|2|3|ENDROSTER", "QLC1DISC1|-1|1|2|3|ENDROSTER",
                              "QLC1DISC1|5|x|2|3|ENDROSTER", "QLC1DISC1|5|1|2|3", "QLC1DISC1|5|1|2|"})
        EXPECT_FALSE(ParseDiscoveryHeader(reply, header, roster)) << reply;
}

struct RosterCase {
    // Becomes part of the generated test's name, so it has to be unique and made of characters
    // GoogleTest accepts there.
    const char* name;
    const char* roster;
    std::int32_t build;
    const char* error; // empty: accepted
    // Rejected rosters expect 0, even RepeatedHandle, whose first creature is well formed: a
    // failed parse hands out no partial list.
    std::size_t entries;
};

class C1Roster : public testing::TestWithParam<RosterCase> {};

TEST_P(C1Roster, Parses) {
    const RosterCase& c = GetParam();
    std::vector<C1RosterEntry> entries;
    std::string error;
    // The expected error doubles as the expected result, since an empty text stands for success.
    EXPECT_EQ(ParseRoster(c.roster, c.build, entries, error), std::string(c.error).empty());
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(entries.size(), c.entries);
}

// The build decides the shape of an entry: three fields at build 5, and a fourth, the escaped
// name, at build 6. That is why "Alice" fails at build 5, where the parser expects the next
// handle. Text behind a complete ENDROSTER makes the discovery reply invalid, while a fault in an
// entry or a missing end marker makes the roster invalid.
INSTANTIATE_TEST_SUITE_P(
    Cases, C1Roster,
    testing::Values(RosterCase{"Empty", "ENDROSTER", 5, "", 0},
                    RosterCase{"Two", "7|1|0|9|2|1|ENDROSTER", 5, "", 2},
                    RosterCase{"Named", "7|1|0|Al\\|ice|ENDROSTER", 6, "", 1},
                    RosterCase{"EmptyName", "7|1|0||ENDROSTER", 6, "", 1},
                    RosterCase{"BarAfterEndMarker", "7|1|0|ENDROSTER|", 5, "Invalid C1 discovery reply", 0},
                    RosterCase{"BytesAfterEndMarker", "ENDROSTERX", 5, "Invalid C1 discovery reply", 0},
                    RosterCase{"HandleZero", "0|1|0|ENDROSTER", 5, "Invalid C1 creature roster", 0},
                    RosterCase{"RepeatedHandle", "7|1|0|7|2|0|ENDROSTER", 5, "Invalid C1 creature roster", 0},
                    RosterCase{"MissingEndMarker", "7|1|0|", 5, "Invalid C1 creature roster", 0},
                    RosterCase{"ShortEndMarker", "7|1|0|ENDROST", 5, "Invalid C1 creature roster", 0},
                    RosterCase{"BadGenus", "7|x|0|ENDROSTER", 5, "Invalid C1 creature roster", 0},
                    RosterCase{"BadDead", "7|1||ENDROSTER", 5, "Invalid C1 creature roster", 0},
                    RosterCase{"NameMissing", "7|1|0|", 6, "Invalid C1 creature roster", 0},
                    RosterCase{"BadEscape", "7|1|0|A\\x|ENDROSTER", 6, "Invalid C1 creature roster", 0},
                    RosterCase{"NameBeforeBuild6IsAHandle", "7|1|0|Alice|ENDROSTER", 5,
                               "Invalid C1 creature roster", 0}),
    [](const testing::TestParamInfo<RosterCase>& info) { return std::string(info.param.name); });

TEST(C1Replies, RosterKeepsNamesAndGenus) {
    std::vector<C1RosterEntry> entries;
    std::string error;
    // In the reply itself a backslash precedes a bar or a backslash that belongs to the name, so
    // Al\|ice becomes Al|ice. The handle -9 shows that negative handles are accepted; zero is the
    // refused one.
    ASSERT_TRUE(ParseRoster("7|1|0|Al\\|ice|-9|3|1|B\\\\ob|ENDROSTER", 6, entries, error));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (C1RosterEntry{7, 1, "Al|ice"}));
    EXPECT_EQ(entries[1], (C1RosterEntry{-9, 3, "B\\ob"}));
}

TEST(C1Replies, OverviewRecordTakesItsValuesFromTheEnd) {
    // Eleven fields: the last nine, from mon1 to 20, are the key and the values, and the two left
    // in front are joined again with their bar to give "Ann|a". Counting from the front would take
    // "a" for the key.
    const std::string text = "Ann|a|mon1|2|Youth|No|98%|Fine|4|-10|20";
    C1Overview record;
    std::string key;
    ASSERT_TRUE(ParseOverviewRecord(SplitFields(text, '|'), record, key));
    EXPECT_EQ(key, "mon1");
    EXPECT_EQ(record.name, "Ann|a");
    EXPECT_EQ(record.sex, 2);
    EXPECT_EQ(record.ageText, "Youth");
    EXPECT_EQ(record.pregnancyText, "No");
    EXPECT_EQ(record.lifeForceText, "98%");
    EXPECT_EQ(record.healthText, "Fine");
    EXPECT_EQ(record.room, 4);
    EXPECT_EQ(record.x, -10);
    EXPECT_EQ(record.y, 20);

    // Nine fields leave none for the name; the others have an empty sex, a y that is not a number
    // and an x too large for 32 bits.
    for (const char* bad : {"mon1|1|A|B|C|D|1|2|3", "N|mon1||A|B|C|D|1|2|3", "N|mon1|1|A|B|C|D|1|2|x",
                            "N|mon1|1|A|B|C|D|1|99999999999|3"})
        EXPECT_FALSE(ParseOverviewRecord(SplitFields(bad, '|'), record, key)) << bad;
}

TEST(C1Replies, OverviewTableRejoinsAnAmpersandInAName) {
    // The ampersand that separates records also splits "Bo & Co". "Bo " is no record by itself, so
    // it waits and is joined to the next piece with the ampersand put back.
    const auto table = ParseOverviewTable("Ann|mon1|1|A|B|C|D|1|2|3&Bo & Co|mon2|1|A|B|C|D|4|5|6");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at("mon1").name, "Ann");
    EXPECT_EQ(table.at("mon2").name, "Bo & Co");
    EXPECT_EQ(table.at("mon2").room, 4);
    EXPECT_TRUE(ParseOverviewTable("nothing here").empty());
    EXPECT_TRUE(ParseOverviewTable("").empty());
    // A later record under one key replaces the earlier.
    EXPECT_EQ(ParseOverviewTable("A|m|1|a|b|c|d|1|2|3&B|m|1|a|b|c|d|1|2|3").at("m").name, "B");
}

// The parser's return value is dropped here, so callers judge by `error`. The preset moniker shows
// whether parsing overwrites a field that the core reply does not supply.
C1Data::Snapshot ParsedCore(const std::string& reply, std::string& error, std::int32_t handle = 7) {
    C1Data::Snapshot record;
    record.moniker = "kept";
    ParseCoreReply(reply, handle, record, error);
    return record;
}

TEST(C1Replies, CoreReplyOfTheSelectedCreature) {
    C1Test::FakeC1Game game;
    C1Test::FakeCreature creature = C1Test::Creature(7, "mon7", "Ann");
    creature.baby = 171;
    // A carrier handle of 0 means there is no carrier, so no further carrier fields are expected.
    creature.carrier = {0};
    creature.attention = {55, 0, 3, 2, 9};
    // Equal to the creature's handle, which makes it the selected one and puts its attention into
    // the reply.
    game.norn = 7;
    game.hour = 23;
    game.mins = 59;
    // Starts non-empty so that the test also proves a successful parse clears an old message.
    std::string error = "stale";
    const C1Data::Snapshot record = ParsedCore(game.CoreReply(creature) + std::string(3, '\0'), error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(record.moniker, "kept");
    EXPECT_TRUE(record.selected);
    EXPECT_EQ(record.family, 4);
    EXPECT_EQ(record.genus, 1);
    EXPECT_EQ(record.childMoniker, 171);
    EXPECT_EQ(record.boundsLeft, 100);
    EXPECT_EQ(record.boundsBottom, 260);
    EXPECT_EQ(record.worldTimeMinutes, 23 * 60 + 59);
    EXPECT_EQ(record.drives[15], 150);
    EXPECT_EQ(record.chemicals[0], 255);
    EXPECT_FALSE(record.carrier.present);
    // A family of 0 has no category.
    EXPECT_EQ(record.attention, (C1Data::AgentRef{true, 0, 3, 2, -1, 55}));
}

TEST(C1Replies, CoreReplyOfAnotherCreatureHasNoAttention) {
    C1Test::FakeC1Game game;
    C1Test::FakeCreature creature = C1Test::Creature(7, "mon7", "Ann");
    creature.carrier = {66, 2, 9, 1, 4};
    // Differs from handle 7, so the creature is not selected and its attention is reported as
    // absent.
    game.norn = 8;
    std::string error;
    const C1Data::Snapshot record = ParsedCore(game.CoreReply(creature), error);
    ASSERT_EQ(error, "");
    EXPECT_FALSE(record.selected);
    EXPECT_FALSE(record.attention.present);
    // The reply gives the handle 66 first, while the reference holds it last. With a family other
    // than 0 the category 4 is kept.
    EXPECT_EQ(record.carrier, (C1Data::AgentRef{true, 2, 9, 1, 4, 66}));
}

// Replaces field `index` (0 is the marker) of a well-formed core reply.
std::string WithField(std::string reply, std::size_t index, const std::string& value) {
    // Skips `index` bars to find where the field begins: for "a|b|c" and index 1, `start` is 2 and
    // `end` is 3, so "b" is replaced. The field must exist, because a failed find returns npos and
    // adding 1 wraps it to 0. The reply is a copy, so the caller's string stays as it was.
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i)
        start = reply.find('|', start) + 1;
    const std::size_t end = reply.find('|', start);
    return reply.replace(start, end - start, value);
}

TEST(C1Replies, CoreReplyFaults) {
    C1Test::FakeC1Game game;
    // Keeps creature 7 unselected, which is what puts the "-" into field 290.
    game.norn = 8;
    const std::string good = game.CoreReply(C1Test::Creature(7, "mon7", "Ann"));
    // Fields: 1-16 state, 17-32 drives, 33-288 chemicals, 289 carrier handle 0, 290 "-", 291 ENDCORE.
    const struct {
        // Each stage has its own message. A missing marker or ending is reported as incomplete
        // before fields are looked at, so "QLC1CORE1|ENDCORE" gets as far as the field error.
        // Setting field 289 to 66 announces a carrier whose details do not follow. The value "-|9"
        // inserts an extra field between the attention and ENDCORE.
        std::string reply;
        const char* error;
    } cases[] = {
        {"QLC1GONE", "C1 creature disappeared while reading it"},
        {std::string("QLC1GONE\0", 9), "C1 creature disappeared while reading it"},
        {"QLC1CORE1", "Incomplete C1 creature reply"},
        {"QLC1CORE1|ENDCORE|", "Incomplete C1 creature reply"},
        {"QLC1CORE2" + good.substr(9), "Incomplete C1 creature reply"},
        {"QLC1CORE1|ENDCORE", "Invalid C1 creature fields"},
        {WithField(good, 5, "2x"), "Invalid C1 creature fields"},
        {WithField(good, 17, "256"), "Invalid C1 drive value"},
        {WithField(good, 32, "-1"), "Invalid C1 drive value"},
        {WithField(good, 288, "256"), "Invalid C1 chemical value"},
        {WithField(good, 289, "x"), "Invalid C1 carrier fields"},
        {WithField(good, 289, "66"), "Invalid C1 carrier fields"},
        {WithField(good, 290, "5"), "Invalid C1 attention fields"},
        {WithField(good, 290, "-|9"), "Unexpected C1 creature reply data"},
    };
    for (const auto& c : cases) {
        std::string error;
        ParsedCore(c.reply, error);
        // Cut to 60 characters because a full reply runs to nearly 300 fields.
        EXPECT_EQ(error, c.error) << c.reply.substr(0, 60);
    }
}

TEST(C1Replies, CoreReplyOfAFailedReadLeavesTheRecord) {
    C1Data::Snapshot record;
    record.genus = 77;
    std::string error;
    EXPECT_FALSE(ParseCoreReply("QLC1GONE", 7, record, error));
    EXPECT_EQ(record.genus, 77);
}

} // namespace

namespace {

// The texts are left out because the rows all use "a" to "d"; the loop below checks the first and
// last of them directly.
struct OverviewRow {
    std::string key;
    std::string name;
    std::int32_t room;
    std::int32_t x;
    std::int32_t y;
};

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Pieces that wait for the next one, records that close them, and fields that span an ampersand.
TEST(C1Replies, OverviewTableRejoinsPendingPieces) {
    const struct {
        std::string reply;
        // The order matters because the result is a map walked by key: in the row with j and k, j
        // comes first although k's record closes first.
        std::vector<OverviewRow> rows; // in key order
    } cases[] = {
        {"A|m1|1|a|b|c|d|1|2|3&junk|x&B|m2|2|a|b|c|d|4|5|6",
         {{"m1", "A", 1, 2, 3}, {"m2", "junk|x&B", 4, 5, 6}}},
        {Repeated("a|b&", 5) + "N|m|1|a|b|c|d|1|2|3", {{"m", "a|b&a|b&a|b&a|b&a|b&N", 1, 2, 3}}},
        {Repeated("a|b&", 20), {}},
        {Repeated("a|b|c|d|e|f|g|h|i|j&", 20), {}},
        {"1|2|3|4|5&6|7|8|9|x", {}},
        {std::string("A|m|1|a|b|c|d|1|2|3\0\0", 21), {{"m", "A", 1, 2, 3}}},
        {"N|m|1&2|a|b|c|d|1|2|3", {}},
        {"N|m&k|1|a|b|c|d|1|2|3", {{"m&k", "N", 1, 2, 3}}},
        {"N|k|1|a|b|c|d|1|2|3&4", {{"k", "N", 1, 2, 3}}},
        {"N|k|1|a|b|c|d|1|2&3", {}},
        {"&&N|k|1|a|b|c|d|1|2|3&&", {{"k", "&&N", 1, 2, 3}}},
        {"|||||||||&N|k|1|a|b|c|d|1|2|3", {{"k", "|||||||||&N", 1, 2, 3}}},
        {"N|k|1|a|b|c|d|1|2|3&" + Repeated("x|", 30) + "M|j|2|a|b|c|d|7|8|9",
         {{"j", Repeated("x|", 30) + "M", 7, 8, 9}, {"k", "N", 1, 2, 3}}},
        {"N|k|1|a|b|c|d|1|2|3|N|k|1|a|b|c|d|4|5|6", {{"k", "N|k|1|a|b|c|d|1|2|3|N", 4, 5, 6}}},
    };
    for (const auto& c : cases) {
        const auto table = ParseOverviewTable(c.reply);
        // Has to stop the test on a mismatch, since the loop below indexes `rows` once per table
        // entry.
        ASSERT_EQ(table.size(), c.rows.size()) << c.reply;
        std::size_t i = 0;
        for (const auto& [key, record] : table) {
            const OverviewRow& row = c.rows[i++];
            EXPECT_EQ(key, row.key) << c.reply;
            EXPECT_EQ(record.name, row.name) << c.reply;
            EXPECT_EQ(record.room, row.room) << c.reply;
            EXPECT_EQ(record.x, row.x) << c.reply;
            EXPECT_EQ(record.y, row.y) << c.reply;
            EXPECT_EQ(record.ageText, "a") << c.reply;
            EXPECT_EQ(record.healthText, "d") << c.reply;
        }
    }
}

} // namespace

namespace {

// The table as the rejoining reads when every waiting piece is joined and split again: the slow way,
// kept here to hold the one-pass reader to it.
std::map<std::string, C1Overview> OverviewTableTheSlowWay(std::string_view reply) {
    std::map<std::string, C1Overview> table;
    std::string pending;
    // Tells an empty waiting piece from none at all. In "&&N|k|..." the first piece is empty, so
    // `pending` alone could not show that an ampersand must be put back, and the name would lose
    // one.
    bool anyPending = false;
    // The NULs go first; left in place they would cling to the last number, and the final record
    // would not parse.
    for (const std::string_view piece : SplitFields(DropTrailingNuls(reply), '&')) {
        std::string joined = pending;
        if (anyPending)
            joined += '&';
        joined += piece;
        C1Overview record;
        std::string key;
        // The whole joined text is tried again with each new piece. A record that parses uses up
        // everything that waited, so the next piece starts afresh.
        if (ParseOverviewRecord(SplitFields(joined, '|'), record, key)) {
            pending.clear();
            anyPending = false;
            table[key] = std::move(record);
        } else {
            pending = std::move(joined);
            anyPending = true;
        }
    }
    // Pieces still waiting here are dropped: in "N|k|1|a|b|c|d|1|2|3&4" the 4 never becomes part
    // of a record.
    return table;
}

TEST(C1Replies, OverviewTableReadsAsTheSlowWayOnRandomReplies) {
    // The bar is listed three times to make it frequent, because a record needs at least ten
    // fields and so nine bars.
    const char alphabet[] = {'|', '|', '|', '&', '1', '2', '-', 'a', 'b'};
    // A fixed seed gives the same replies on each run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // discarded.
        return seed >> 8;
    };
    for (int i = 0; i < 3000; ++i) {
        std::string reply;
        const std::size_t length = next() % 120;
        for (std::size_t j = 0; j < length; ++j)
            reply += alphabet[next() % sizeof alphabet];
        const auto fast = ParseOverviewTable(reply);
        const auto slow = OverviewTableTheSlowWay(reply);
        // Must come before the walk, whose end test looks at `a` alone; with fewer slow entries
        // `b` would run past its end.
        ASSERT_EQ(fast.size(), slow.size()) << reply;
        // Both maps are sorted by key, so equal tables match entry by entry when walked in step.
        for (auto a = fast.begin(), b = slow.begin(); a != fast.end(); ++a, ++b) {
            ASSERT_EQ(a->first, b->first) << reply;
            ASSERT_EQ(a->second, b->second) << reply;
        }
    }
}

} // namespace

// The history CSV: the golden file of samples from all three games, the columns each game leaves
// empty, the quoting and formula guard of names, receipt times, and numbers under any locale.
#include "ui/tabs/history/HistoryCsv.h"
#include "ui/tabs/history/HistoryRecorder.h"

#include "common/CommaLocale.h"
#include "ui/history/HistorySnapshots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>

namespace {

using HistoryTest::C3Snapshot;
using HistoryTest::ClassicSnapshot;

// The tests compare against this path, and the golden test writes to it when QUORLIN_UPDATE_GOLDEN
// is set, so a refresh changes the fixture in place.
const std::filesystem::path kGolden = std::filesystem::path(QUORLIN_FIXTURES) / "history" / "three_games.csv";

// 2024-03-05T07:08:09.042Z
constexpr std::int64_t kMarch2024 = (1709622489LL * 1000 + 42) * 10'000;

// Binary mode keeps each CR LF as it is on disk, which a byte comparison needs. A file that cannot
// be opened reads as an empty string, so the comparison fails instead of throwing.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Works on its own copy, so the snapshot passed in keeps its name. The creature's name is the one
// field that changes.
EngineSnapshot Named(EngineSnapshot s, const char* name) {
    s.creature.name = wxString::FromUTF8(name);
    return s;
}

// Samples of the three games, each through a recorder of its own as the tab would take them: a quoted
// name with a line break, an empty name, names a spreadsheet would run as formulas, a Windows-1252
// world name, receipt times before 1970 and on a whole second, levels that floats cannot hold exactly.
std::deque<HistorySample> GoldenSamples() {
    // The order here is a contract with the tests below, which pick rows by index: 0 and 1 are
    // Creatures 1, 2 and 3 are Creatures 2, 4 and 5 are Creatures 3. A new sample in the middle
    // shifts those indexes as well as the golden file.
    std::deque<HistorySample> samples;
    // Copies the samples out, since each recorder is a local that ends with this function.
    auto take = [&samples](HistoryRecorder& recorder) {
        samples.insert(samples.end(), recorder.Samples().begin(), recorder.Samples().end());
    };

    HistoryRecorder c1;
    EngineSnapshot bob =
        Named(ClassicSnapshot(GameKind::Creatures1, 11, 300, false, true), "Bob, \"Bobby\"\nNorn");
    // The world name stands in the snapshot, the creature and the pinned creature, so the three
    // are changed together. The moniker is likewise set in both creatures.
    bob.worldName.clear();
    bob.creature.worldName.clear();
    bob.pinned->worldName.clear();
    bob.creature.moniker = "1A2B";
    bob.pinned->moniker = "1A2B";
    bob.creature.drives[13] = 0.5f; // beyond the 13 drives of Creatures 1: not written
    // A byte level as a float: 200 / 255 has no exact binary form, so the row shows
    // 0.78431373834609985, the digits of the float widened to double.
    bob.creature.chemicals[0] = 200.0f / 255.0f;
    // Receipt times count units of 100 ns from 1970. One unit before the epoch must print as
    // 23:59:59.999 of the day before, not as midnight.
    EXPECT_TRUE(c1.RecordHistorySample(bob, -1));
    bob.sequence = 12;
    bob.creature.worldTick = 301;
    // A quarter of a second in nanoseconds, which row 1 shows as an elapsed time of 0.25.
    bob.capturedAt += 250'000'000;
    EXPECT_TRUE(c1.RecordHistorySample(bob, -10'000'001));
    take(c1);

    HistoryRecorder c2;
    EngineSnapshot unnamed = Named(ClassicSnapshot(GameKind::Creatures2, 20, 700, true, false), "");
    // Byte F6 is the o with diaeresis in Windows-1252. The CSV is expected to hold it as the two
    // UTF-8 bytes C3 B6. The hex escape ends by itself here because r is not a hex digit.
    unnamed.worldName = "W\xF6rld";
    unnamed.creature.worldName = "W\xF6rld";
    unnamed.pinned->worldName = "W\xF6rld";
    unnamed.creature.moniker = "C0FFEE";
    unnamed.pinned->moniker = "C0FFEE";
    // The decision and the dreaming flag are set on purpose although row 2 expects both columns
    // empty: the writer has to hold them back for this kind of sample, not just find them unset.
    // Row 3 carries the same decision and does show -1.
    unnamed.creature.decision = -1;
    unnamed.creature.dreaming = true;
    unnamed.paused = false;
    EXPECT_TRUE(c2.RecordHistorySample(unnamed, kMarch2024));
    EngineSnapshot ticks = Named(ClassicSnapshot(GameKind::Creatures2, 21, 705, false, true), "+Plus");
    ticks.worldName = unnamed.worldName;
    ticks.creature.worldName = unnamed.creature.worldName;
    // Reuses the pinned creature of the sample before, which brings its world name and moniker
    // along.
    ticks.pinned = unnamed.pinned;
    ticks.creature.moniker = "C0FFEE";
    ticks.creature.decision = -1;
    ticks.creature.drives[16] = 1.0f;
    ticks.paused = true;
    // Ten million units of 100 ns, so one second after the sample before.
    EXPECT_TRUE(c2.RecordHistorySample(ticks, kMarch2024 + 10'000'000));
    take(c2);

    HistoryRecorder c3;
    EngineSnapshot formula = Named(C3Snapshot(30, 9000), "=HYPERLINK(\"http://x\",\"y\")");
    formula.creature.chemicals[1] = 0.1f;
    // The same -5 goes in once as text and once as a number, to show that the formula guard
    // touches the text column and leaves the agent id numeric.
    formula.creature.carriedText = "-5";
    formula.creature.carriedAgent = -5;
    // Exactly 1,700,000,000 seconds, so the milliseconds must be written as .000 and not dropped.
    EXPECT_TRUE(c3.RecordHistorySample(formula, 17'000'000'000'000'000));
    // This snapshot has no creature and is refused, so it adds no row. Its trace is the next
    // sample, whose gap_before column becomes 1.
    EngineSnapshot gap = C3Snapshot(31, 9001);
    gap.status = SnapshotStatus::NoCreature;
    gap.creature.valid = false;
    EXPECT_FALSE(c3.RecordHistorySample(gap, 0));
    EngineSnapshot dash = Named(C3Snapshot(32, 9002), "-Twig");
    dash.creature.targetText = "@target";
    dash.creature.chemicals[2] = -0.25f;
    EXPECT_TRUE(c3.RecordHistorySample(dash, 17'000'000'010'000'000));
    take(c3);
    return samples;
}

// Records and writes everything afresh on each call, so a test that sets a locale first has both
// steps run under it. The check is EXPECT because ASSERT cannot be used in a function that returns
// a value.
std::string GoldenText() {
    std::ostringstream out;
    EXPECT_TRUE(WriteHistoryCsv(out, GoldenSamples()));
    return out.str();
}

// RFC 4180 records: fields split at commas outside quotes, quotes undone, lines ended by CR LF.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote inside quotes stands for one quote and both characters are consumed.
            // This test must come before the one for a closing quote, or the first of the pair
            // would end the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(std::move(field));
            // A moved-from string has an unspecified value, so it is cleared before the next field
            // is collected.
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // The last field of a record has no comma after it, so the line end stores it. A line
            // break inside quotes never gets here, which keeps Bob's name in one field.
            fields.push_back(std::move(field));
            field.clear();
            records.push_back(std::move(fields));
            fields.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Text after the last CR LF would still sit in these two and would be missing from the result.
    EXPECT_TRUE(field.empty() && fields.empty()) << "text does not end with CR LF";
    return records;
}

// Each record as column name -> field.
std::vector<std::map<std::string, std::string>> Rows(const std::string& text) {
    const auto records = ParseCsv(text);
    std::vector<std::map<std::string, std::string>> rows;
    // Record 0 is the header, so the first sample becomes row 0.
    for (std::size_t r = 1; r < records.size(); ++r) {
        std::map<std::string, std::string> row;
        // Bounded by both lengths: a short record simply lacks its last columns, and a later at()
        // for one of them throws and fails the test.
        for (std::size_t c = 0; c < records[0].size() && c < records[r].size(); ++c)
            row[records[0][c]] = records[r][c];
        rows.push_back(std::move(row));
    }
    return rows;
}

TEST(HistoryCsv, MatchesTheGoldenFileByteForByte) {
    const std::string text = GoldenText();
    // Looks at the first character alone. The rewrite ends in a skip, so a refresh run does not
    // count as a passed comparison.
    if (const char* update = std::getenv("QUORLIN_UPDATE_GOLDEN"); update != nullptr && *update == '1') {
        std::ofstream(kGolden, std::ios::binary) << text;
        GTEST_SKIP() << "golden file written";
    }
    EXPECT_EQ(text, ReadFile(kGolden));
}

TEST(HistoryCsv, IsTheSameUnderACommaDecimalLocale) {
    QUORLIN_UNDER_COMMA_LOCALE();
    EXPECT_EQ(GoldenText(), ReadFile(kGolden));
}

TEST(HistoryCsv, EveryLineHas318FieldsAndEndsWithCrLf) {
    const std::string text = GoldenText();
    const auto records = ParseCsv(text);
    // The header and six samples; the refused snapshot adds no line.
    ASSERT_EQ(records.size(), 7u);
    for (const auto& record : records)
        EXPECT_EQ(record.size(), kHistoryCsvColumns);
    EXPECT_EQ(records[0].front(), "world");
    // Drives start at column 38 and chemicals at 58, which leaves 20 drive columns, the most that
    // any row can fill.
    EXPECT_EQ(records[0][38], "drive_0");
    EXPECT_EQ(records[0][58], "chemical_0");
    EXPECT_EQ(records[0].back(), "age_unit");
}

TEST(HistoryCsv, AnEmptyHistoryIsTheHeaderAlone) {
    HistoryRecorder recorder;
    std::ostringstream out;
    ASSERT_TRUE(recorder.WriteHistoryCsv(out));
    EXPECT_EQ(out.str(), HistoryCsvHeader());
    EXPECT_EQ(out.str().substr(out.str().size() - 2), "\r\n");
    EXPECT_EQ(ParseCsv(out.str()).at(0).size(), kHistoryCsvColumns);
}

TEST(HistoryCsv, EachGameLeavesTheColumnsItCannotTellEmpty) {
    const auto rows = Rows(GoldenText());
    ASSERT_EQ(rows.size(), 6u);
    const auto& c1 = rows[0];
    // Drive 13 was given 0.5 in this sample, so its empty column shows that the writer cuts off by
    // game and not by value.
    for (const char* column : {"drive_13", "drive_19", "brain_attention_neuron", "brain_decision_neuron",
                               "vision_winner_neuron", "mind_enabled", "motor_enabled", "carried_agent_id",
                               "carried_description", "script_family", "script_event", "paused"})
        EXPECT_EQ(c1.at(column), "") << column;
    EXPECT_EQ(c1.at("drive_12"), "0.30000001192092896");
    EXPECT_EQ(c1.at("chemical_0"), "0.78431373834609985");
    EXPECT_EQ(c1.at("value_scale"), "byte / 255");
    EXPECT_EQ(c1.at("age_unit"), "minutes");
    EXPECT_EQ(c1.at("age_ticks"), "75");
    EXPECT_EQ(c1.at("biological_tick"), "90300");
    EXPECT_EQ(c1.at("received_utc"), "1969-12-31T23:59:59.999Z");
    EXPECT_EQ(rows[1].at("received_utc"), "1969-12-31T23:59:58.999Z");
    EXPECT_EQ(rows[1].at("elapsed_capture_seconds"), "0.25");

    const auto& minutes = rows[2];
    for (const char* column :
         {"dreaming", "zombie", "motor_decision", "biological_tick", "target_agent_id", "motor_attention",
          "direction", "expression", "target_description", "reachable"})
        EXPECT_EQ(minutes.at(column), "") << column;
    EXPECT_EQ(minutes.at("age_unit"), "minutes");
    EXPECT_EQ(minutes.at("world"), "W\xC3\xB6rld");
    EXPECT_EQ(minutes.at("name"), "");
    EXPECT_EQ(minutes.at("paused"), "0");
    // Index 16 is the last drive Creatures 2 fills; the next column stays empty.
    EXPECT_EQ(minutes.at("drive_16"), "0.40000000596046448");
    EXPECT_EQ(minutes.at("drive_17"), "");
    EXPECT_EQ(minutes.at("received_utc"), "2024-03-05T07:08:09.042Z");

    const auto& ticks = rows[3];
    EXPECT_EQ(ticks.at("age_unit"), "live_update_ticks");
    EXPECT_EQ(ticks.at("motor_decision"), "-1");
    EXPECT_EQ(ticks.at("dreaming"), "0");
    EXPECT_EQ(ticks.at("biological_tick"), "90705");
    EXPECT_EQ(ticks.at("name"), "'+Plus");

    const auto& c3 = rows[4];
    // Turns the check round: apart from the two columns named here, a Creatures 3 row must fill
    // every column, so a new column that this game leaves empty has to be added to the condition.
    for (const auto& [column, field] : c3) {
        if (column != "paused" && column != "biological_tick") {
            EXPECT_NE(field, "") << column;
        }
    }
    EXPECT_EQ(c3.at("paused"), "");
    EXPECT_EQ(c3.at("biological_tick"), "");
    EXPECT_EQ(c3.at("value_scale"), "engine concentration");
    EXPECT_EQ(c3.at("age_unit"), "tage_ticks");
    EXPECT_EQ(c3.at("received_utc"), "2023-11-14T22:13:20.000Z");
    EXPECT_EQ(c3.at("chemical_1"), "0.10000000149011612");
    EXPECT_EQ(c3.at("gap_before"), "0");
    EXPECT_EQ(rows[5].at("gap_before"), "1");
    EXPECT_EQ(rows[5].at("chemical_2"), "-0.25");
}

TEST(HistoryCsv, NamesAreQuotedWhenNeededAndNeverRunAsFormulasButNumbersStayNumbers) {
    const auto rows = Rows(GoldenText());
    EXPECT_EQ(rows[0].at("name"), "Bob, \"Bobby\"\nNorn");
    EXPECT_EQ(rows[4].at("name"), "'=HYPERLINK(\"http://x\",\"y\")");
    EXPECT_EQ(rows[4].at("carried_description"), "'-5");
    EXPECT_EQ(rows[4].at("carried_agent_id"), "-5");
    EXPECT_EQ(rows[5].at("name"), "'-Twig");
    EXPECT_EQ(rows[5].at("target_description"), "'@target");
    // On disk: the quoted name with its doubled quotes.
    EXPECT_NE(GoldenText().find(",\"Bob, \"\"Bobby\"\"\nNorn\","), std::string::npos);
}

TEST(HistoryCsv, ReceiptTimesAreUtcWithMillisecondsRoundedDown) {
    struct Case {
        std::int64_t time;
        const char* text;
    };
    // A millisecond is 10,000 units. Taking 420,000 from the March time removes its 42 ms exactly,
    // and one unit more falls back to .999 of the second before. Negative times round the same
    // way, towards the past: -10,000 is still .999, -10,001 is .998. The two limits need years
    // beyond four digits, and the smallest value has no positive counterpart in 64 bits.
    const Case cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {kMarch2024, "2024-03-05T07:08:09.042Z"},
        {kMarch2024 - 420'000, "2024-03-05T07:08:09.000Z"},
        {kMarch2024 - 420'001, "2024-03-05T07:08:08.999Z"},
        {9'999, "1970-01-01T00:00:00.000Z"},
        {-1, "1969-12-31T23:59:59.999Z"},
        {-10'000, "1969-12-31T23:59:59.999Z"},
        {-10'001, "1969-12-31T23:59:59.998Z"},
        {951'782'400LL * 10'000'000, "2000-02-29T00:00:00.000Z"},
        {std::numeric_limits<std::int64_t>::max(), "31197-09-14T02:48:05.477Z"},
        {std::numeric_limits<std::int64_t>::min(), "-27258-04-19T21:11:54.522Z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatReceivedUtc(c.time), c.text) << c.time;
}

TEST(HistoryCsv, RealsAreWrittenWithSeventeenSignificantDigits) {
    EXPECT_EQ(FormatCsvReal(0.5), "0.5");
    EXPECT_EQ(FormatCsvReal(0.1f), "0.10000000149011612");
    EXPECT_EQ(FormatCsvReal(200.0f / 255.0f), "0.78431373834609985");
    EXPECT_EQ(FormatCsvReal(0.0), "0");
    EXPECT_EQ(FormatCsvReal(1e-5), "1.0000000000000001e-05");
    EXPECT_EQ(FormatCsvReal(123456789012345678.0), "1.2345678901234568e+17");
    // Switched on halfway, so the same 0.5 is checked before and under the comma locale.
    QUORLIN_UNDER_COMMA_LOCALE();
    EXPECT_EQ(FormatCsvReal(0.5), "0.5");
}

TEST(HistoryCsv, AFailingStreamIsReportedAndGetsNoPartialText) {
    HistoryRecorder recorder;
    ASSERT_TRUE(recorder.RecordHistorySample(C3Snapshot(1, 1), 0));
    std::ostringstream out;
    // The stream is already bad before the first write, so the failure must come back as false.
    out.setstate(std::ios::badbit);
    EXPECT_FALSE(recorder.WriteHistoryCsv(out));
    EXPECT_EQ(out.str(), "");
}

} // namespace

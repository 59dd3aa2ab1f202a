/*
 * Turns recorded samples into CSV text and hands it to a stream in a single write. WriteHistoryCsv
 * puts the line from HistoryCsvHeader first, then WriteSample adds one row per sample through
 * Line, which wraps the in-memory stream. The column order is set twice, by the header's text and
 * loops and by the sequence of calls in WriteSample, so a column added, moved or dropped in one
 * needs the same change in the other. A value that a game or a sample does not supply leaves an
 * empty field, never a missing one.
 */
#include "ui/tabs/history/HistoryCsv.h"

#include "describe/CsvField.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <locale>
#include <sstream>
#include <system_error>
#include <type_traits>

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000; // 100-nanosecond units
constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kSecondsPerDay = 86'400;

// Floor division for a positive divisor, also for negative numerators.
constexpr std::int64_t FloorDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    // C++ division truncates towards zero, so a negative value with a remainder needs one less: -1
    // / 86,400 gives 0 and becomes -1, while -86,400 divides evenly and stays at -1.
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// Appends to a string: the text is built once and written in one piece.
class Line {
public:
    explicit Line(std::ostream& out) : out_(out) {}

    template <typename Integer> void Int(Integer value) {
        static_assert(std::is_integral_v<Integer>);
        // A 64-bit integer takes at most 20 characters with its sign, so to_chars has room and its
        // error code is not read.
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out_.write(buffer, result.ptr - buffer);
    }
    void Flag(bool value) { out_.put(value ? '1' : '0'); }
    void Real(double value) {
        char buffer[40];
        // Seventeen significant digits bring back the same double when read. A float is widened
        // first and shows its binary value: 0.1f comes out as 0.10000000149011612.
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
        out_.write(buffer, result.ptr - buffer);
    }
    void Text(const std::string& text) { Describe::WriteCsvTextCell(out_, text); }
    void Raw(const std::string& text) { out_ << text; }
    void Comma() { out_.put(','); }
    void End() { out_ << "\r\n"; }

private:
    std::ostream& out_;
};

// How many leading drive columns carry a value for a game; WriteSample leaves the later ones
// empty.
std::int32_t DriveCountOf(GameKind game) {
    switch (game) {
    case GameKind::Creatures1:
        return 13;
    case GameKind::Creatures2:
        return 17;
    default:
        return 20;
    }
}

void WriteSample(Line& line, const HistorySample& s) {
    const GameKind g = s.game_version;
    const bool c3 = g == GameKind::Creatures3;
    const bool known = s.details_known;
    // Such samples leave dreaming and zombie empty, and motor_decision too when it is negative.
    const bool m2 = g == GameKind::Creatures2 && s.age_in_minutes;
    // Each field is preceded by its comma except the first, so every line has all 318 fields.
    auto intIf = [&line](bool written, std::int64_t value) {
        // The comma goes out whether or not the value does; without it every later field would
        // slide one column to the left.
        line.Comma();
        if (written)
            line.Int(value);
    };
    auto flagIf = [&line](bool written, bool value) {
        line.Comma();
        if (written)
            line.Flag(value);
    };
    auto textIf = [&line](bool written, const std::string& value) {
        line.Comma();
        if (written)
            line.Text(value);
    };

    line.Text(s.identity.worldName);
    textIf(true, s.identity.moniker);
    intIf(true, s.identity.uniqueId);
    textIf(true, s.name);
    line.Comma();
    // Goes straight to Int, which accepts any integer type, instead of through intIf, which would
    // first convert the number to a signed 64-bit one.
    line.Int(s.snapshot_sequence);
    intIf(true, s.world_tick);
    line.Comma();
    line.Raw(FormatReceivedUtc(s.received_utc));
    line.Comma();
    line.Real(s.elapsed_capture_seconds);
    flagIf(true, s.gap_before);
    // The argument is evaluated even when nothing is written, so value_or supplies a harmless
    // value for an unset pause state.
    flagIf(s.paused.has_value(), s.paused.value_or(false));
    intIf(true, s.age_ticks);
    intIf(true, s.age_stage);
    intIf(true, s.sex);
    intIf(known, s.target_agent_id);
    intIf(c3, s.carried_agent_id);
    intIf(known, s.motor_attention);
    // A negative decision is blanked only for Creatures 2 samples aged in minutes; the others
    // write it as it is.
    intIf(!(m2 && s.motor_decision < 0), s.motor_decision);
    intIf(c3, s.brain_attention_neuron);
    intIf(c3, s.brain_decision_neuron);
    intIf(c3, s.vision_winner_neuron);
    intIf(true, s.highest_drive);
    intIf(known, s.direction);
    intIf(known, s.expression);
    intIf(true, s.instincts_queued);
    flagIf(true, s.dead);
    flagIf(true, s.asleep);
    flagIf(!m2, s.dreaming);
    flagIf(true, s.unconscious);
    flagIf(!m2, s.zombie);
    flagIf(c3, s.mind_enabled);
    flagIf(c3, s.motor_enabled);
    textIf(known, s.target_description);
    flagIf(known, s.reachable);
    textIf(c3, s.carried_description);
    intIf(c3, s.script_family);
    intIf(c3, s.script_genus);
    intIf(c3, s.script_species);
    intIf(c3, s.script_event);
    const std::int32_t driveCount = DriveCountOf(g);
    // Runs over all the drive columns, not just the game's own: a Creatures 1 row has values in
    // drive_0 to drive_12 and bare commas after them.
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(HistorySample::kDriveCount); ++i) {
        line.Comma();
        if (i < driveCount)
            line.Real(s.drives[static_cast<std::size_t>(i)]);
    }
    for (float level : s.chemicals) {
        line.Comma();
        line.Real(level);
    }
    // The enumerator's number is written, so renumbering GameKind would change the meaning of
    // exported files.
    intIf(true, static_cast<std::int32_t>(g));
    line.Comma();
    // Not done with intIf, because its argument would dereference the optional even when it is
    // empty.
    if (s.biological_tick)
        line.Int(*s.biological_tick);
    line.Comma();
    line.Raw(c3 ? "engine concentration" : "byte / 255");
    line.Comma();
    // Minutes take precedence over the game; only samples not aged in minutes are told apart by
    // it.
    line.Raw(s.age_in_minutes ? "minutes" : c3 ? "tage_ticks" : "live_update_ticks");
    line.End();
}

} // namespace

std::string HistoryCsvHeader() {
    std::string header =
        "world,moniker,agent_id,name,snapshot_sequence,world_tick,received_utc,elapsed_capture_seconds,"
        "gap_before,paused,age_ticks,age_stage,sex,target_agent_id,carried_agent_id,motor_attention,"
        "motor_decision,brain_attention_neuron,brain_decision_neuron,vision_winner_neuron,highest_drive,"
        "direction,expression,instincts_queued,dead,asleep,dreaming,unconscious,zombie,mind_enabled,"
        "motor_enabled,target_description,reachable,carried_description,script_family,script_genus,"
        "script_species,script_event";
    char buffer[8];
    for (int i = 0; i < static_cast<int>(HistorySample::kDriveCount); ++i) {
        header += ",drive_";
        // Appends just the digits: to_chars returns the end of what it wrote and adds no
        // terminating zero.
        header.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, i).ptr);
    }
    for (int i = 0; i < static_cast<int>(HistorySample::kChemicalCount); ++i) {
        header += ",chemical_";
        header.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, i).ptr);
    }
    header += ",game_version,biological_tick,value_scale,age_unit\r\n";
    return header;
}

std::string FormatReceivedUtc(std::int64_t received_utc) {
    const std::int64_t seconds = FloorDivide(received_utc, kTicksPerSecond);
    // From the remainder, not from value - seconds * 10,000,000, which overflows for the oldest times.
    std::int64_t remainder = received_utc % kTicksPerSecond;
    // Brings the remainder into 0 to 9,999,999 to match the floored seconds. For -1 the seconds
    // are -1 and the remainder 9,999,999, which gives 1969-12-31T23:59:59.999Z.
    if (remainder < 0)
        remainder += kTicksPerSecond;
    const std::int64_t milliseconds = remainder / kTicksPerMillisecond;
    const std::int64_t days = FloorDivide(seconds, kSecondsPerDay);
    // Lies in 0 to 86,399 also before 1970, because the days were rounded down.
    const std::int64_t secondOfDay = seconds - days * kSecondsPerDay;

    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
    // At most 6 year characters (the year of a 64-bit time lies within 30,000 years of 1970) and 20
    // more.
    char buffer[48];
    char* p = buffer;
    // Only the year can be negative, and it is written unpadded, as strftime's "%Y" writes it.
    auto number = [&p](std::int64_t value, int width) {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        // Pads with zeros up to the width and never cuts: 42 at width 3 becomes 042, and a longer
        // number keeps all its digits.
        for (auto length = result.ptr - digits; length < width; ++length)
            *p++ = '0';
        p = std::copy(digits, result.ptr, p);
    };
    number(static_cast<int>(date.year()), 1);
    *p++ = '-';
    number(static_cast<unsigned>(date.month()), 2);
    *p++ = '-';
    number(static_cast<unsigned>(date.day()), 2);
    *p++ = 'T';
    number(secondOfDay / 3600, 2);
    *p++ = ':';
    // For second 25,689 of the day the hour is 7, the minute 428 % 60 = 8 and the second 9.
    number(secondOfDay / 60 % 60, 2);
    *p++ = ':';
    number(secondOfDay % 60, 2);
    *p++ = '.';
    number(milliseconds, 3);
    *p++ = 'Z';
    return std::string(buffer, p);
}

// Uses the same format and precision as Line::Real, so both give the same digits for the same
// value.
std::string FormatCsvReal(double value) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    return std::string(buffer, result.ptr);
}

bool WriteHistoryCsv(std::ostream& stream, const std::deque<HistorySample>& samples) {
    std::ostringstream text;
    // Keeps the process's global locale, which a new stream takes on, from adding digit grouping
    // or another decimal sign to anything inserted with <<.
    text.imbue(std::locale::classic());
    text << HistoryCsvHeader();
    Line line(text);
    for (const HistorySample& sample : samples)
        WriteSample(line, sample);
    // Calling str() on an rvalue lets the library move the text out instead of copying it; the
    // stream is not used again.
    const std::string built = std::move(text).str();
    stream.write(built.data(), static_cast<std::streamsize>(built.size()));
    // Also false when the stream had already failed before the call, as write then puts nothing
    // out. With no samples the header alone is written.
    return stream.good();
}

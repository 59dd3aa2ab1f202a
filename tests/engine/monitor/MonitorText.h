// Builds monitor reply texts for the tests: records of every kind with a valid payload, and
// batches around them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace MonitorText {

// A separator closes each field, the last one included, so the number of pipes is the number of
// fields: "35|0.5|0.25|" gives 3 and an empty text 0.
inline std::size_t CountFields(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '|'));
}

// Six fields, which stand in front of the payload and count towards a record's field count.
inline constexpr std::string_view kNoScript = "-1|-1|-1|-1|0|-1|";

// A valid payload of each kind code.
inline std::string ValidPayload(std::string_view kind) {
    // Four fields shared by the STIM and DRIV payloads.
    const std::string outcome = "5|2|-1|3|";
    if (kind == "STIM") {
        std::string text = "12|1001|2|15|3|1|4|0.5|7|0.25|3|1.5|0|1|0|1|";
        text += "148|0.1|0.1|" + outcome;
        // With the block added above, these make four blocks of seven fields behind the 16 leading
        // ones, 44 in all.
        for (int i = 0; i < 3; ++i)
            text += "0|0|0|0|-1|-1|-1|";
        return text;
    }
    if (kind == "DECN")
        return "2|3|3|0|1001|4|0|1|3|0.1|0.2|0.9|";
    if (kind == "ATTN")
        return "-1|4|0|1001|2|15|3|0|0|";
    if (kind == "INVL")
        return "2|0.75|1|";
    if (kind == "LIFE")
        return "1|2|0|";
    if (kind == "AGED")
        return "0|1|";
    if (kind == "INST")
        return "visn|2|5|noun|3|-1|driv|7|0|4|2|0.5|1|4|2|";
    if (kind == "KNOW")
        return "2|4|6|0.5|";
    if (kind == "CHEM")
        return "35|0.5|0.25|";
    if (kind == "DRIV")
        return "1|149|0.1|0.05|" + outcome;
    if (kind == "RWRD")
        return "3|0|204|0.5|0.1|0.2|2|0.05|2|0|1|2|0.5|0.1|0.125|1|3|4|0.25|0.2|0.25|";
    // Any other code, a misspelt one included, gets this single field and no error.
    return "1|";
}

// One record: sequence, ticks, kind, field count, script fields, payload.
inline std::string Record(std::uint32_t sequence, std::string_view kind, std::string_view payload,
                          std::string_view script = kNoScript) {
    // Counted from the actual texts, so the count matches even an unusual payload. A CHEM record
    // with the default script has 6 + 3 = 9 fields, and sequence 5 gets the ticks 105 and 205.
    const std::size_t count = CountFields(script) + CountFields(payload);
    return std::to_string(sequence) + "|" + std::to_string(100 + sequence) + "|" +
           std::to_string(200 + sequence) + "|" + std::string(kind) + "|" + std::to_string(count) + "|" +
           std::string(script) + std::string(payload);
}

inline std::string Header(std::uint32_t session, std::uint32_t oldest, std::uint32_t next,
                          std::uint32_t worldTick = 500, std::uint32_t engineTick = 900) {
    return "MONEVT1|" + std::to_string(session) + "|" + std::to_string(oldest) + "|" + std::to_string(next) +
           "|" + std::to_string(worldTick) + "|" + std::to_string(engineTick) + "|";
}

// Both numbers are written as given and not checked against any records, so a caller can also
// build a trailer that contradicts its batch.
inline std::string Trailer(std::size_t count, std::uint32_t last) {
    return "END|" + std::to_string(count) + "|" + std::to_string(last) + "|";
}

// A batch of session `session` with CHEM records first..last (none when first is 0).
inline std::string ChemBatch(std::uint32_t session, std::uint32_t oldest, std::uint32_t next,
                             std::uint32_t first, std::uint32_t last) {
    std::string text = Header(session, oldest, next);
    std::size_t count = 0;
    // First 3 and last 5 give three records and the trailer "END|3|5|". With first 0 the count is
    // 0, but the trailer still carries the last that was passed in.
    if (first != 0) {
        for (std::uint32_t s = first; s <= last; ++s, ++count)
            text += Record(s, "CHEM", ValidPayload("CHEM"));
    }
    return text + Trailer(count, last);
}

} // namespace MonitorText

#pragma once
// The Creatures 1 and 2 monitor event stream: one line per event of the engine's ring, "|"-separated,
// kind letter first. ParseEventStream checks the framing and every record; a bad record is dropped
// and counted, never the reason the stream fails.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/C2DetailsEvent.h"

namespace C2Details {

// The engine's reply limits.
constexpr std::size_t MaxEventStreamBytes = 60000;
constexpr std::size_t MaxEventStreamLines = 4096;
constexpr std::size_t MaxEventRecordBytes = 2048;

// A cursor over the fields of one record line. Every reader consumes its fields and advances before
// it checks the value, except NextText, which advances only on success. A value that was read is
// stored even when its range check then fails.
struct FieldListCursor {
    const std::vector<std::string_view>& fields;
    std::size_t index = 0;

    bool AtEnd() const { return index >= fields.size(); }
};

bool NextUnsigned(FieldListCursor& cursor, std::uint32_t& value);
bool NextInt(FieldListCursor& cursor, std::int32_t& value, std::int32_t min, std::int32_t max);
bool NextByte(FieldListCursor& cursor, std::int32_t& value);
bool NextShortQuad(FieldListCursor& cursor, std::array<std::int32_t, 4>& values);
bool NextText(FieldListCursor& cursor, std::string& text, std::size_t maximumLength);
bool NextInstinctFields(FieldListCursor& cursor, InstinctFields& fields, bool withPhase);

// Counts a dropped record; does nothing without diagnostics.
void RejectEventRecord(EventStreamDiagnostics* diagnostics, std::string_view line, std::string_view message);

// `text` is shortened in place as the framing is removed. On success `events` is replaced by the
// accepted records in stream order; on a framing failure it and `diagnostics` stay as they were.
bool ParseEventStream(std::string_view& text, std::vector<Event>& events, std::string& error,
                      EventStreamDiagnostics* diagnostics);

} // namespace C2Details

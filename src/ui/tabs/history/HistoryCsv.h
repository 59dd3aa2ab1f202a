// The history as comma-separated text: one header line and one line of 318 fields per sample, every
// line ended by CR LF, numbers written the same under any process locale. Spreadsheets and scripts
// read it; the quoting of text fields is Describe::WriteCsvField, and names that travel between
// players are guarded against being run as formulas.
#pragma once

#include "ui/tabs/history/HistorySample.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>

inline constexpr std::size_t kHistoryCsvColumns = 318;

// Builds the whole text in memory and writes it to the stream in one write; false when the stream is
// in an error state afterwards. A stream that fails therefore never holds a partial header.
bool WriteHistoryCsv(std::ostream& stream, const std::deque<HistorySample>& samples);

// The header line, CR LF included.
std::string HistoryCsvHeader();

// A receipt time (100-nanosecond units since 1970-01-01 UTC) as UTC with milliseconds,
// "2024-03-05T07:08:09.042Z"; times before 1970 are rounded down, towards the older millisecond.
std::string FormatReceivedUtc(std::int64_t received_utc);

// A real number as printf's "%.17g" writes it in the C locale.
std::string FormatCsvReal(double value);

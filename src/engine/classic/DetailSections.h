#pragma once
// The monitor sections of the Creatures 1 and 2 capture replies: goal table, neuron fields,
// dendrites, lobe metadata, instinct queue, sleep state, chemical trace and agent classifier.
// Every parser replaces its output and clears `error` only on success.

#include "engine/model/BrainConnections.h"
#include "engine/model/C2DetailsSections.h"
#include "engine/model/DendriteConnection.h"
#include "engine/model/Vocabulary.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace C2Details {

constexpr std::size_t MaxSectionBytes = 60000;

// Section framing: a line-feed-ended list of lines closed by "|" ("|" alone: no lines). `lines`
// receives the views also when an empty line makes the result false.
bool SplitSectionLines(std::string_view text, std::vector<std::string_view>& lines);
// One line of fields, closed by "|".
bool SplitSectionFields(std::string_view text, std::vector<std::string_view>& fields);

bool ParseGoalTable(std::string_view text, GoalTable& table, std::string& error, int columns);
bool ParseNeuronFields(std::string_view text, NeuronFields& fields, std::string& error, GameKind game);
bool ParseDendriteRecords(std::string_view text, std::vector<DendriteRecord>& records, std::string& error);
// The dendrite replies of a whole lobe, `partCount` sections one after another, as one pass over the
// bytes: `records` receives every part's records in order and `partEnds` where each part's end in
// it. True only where the dendrite reply splitter and ParseDendriteRecords of every part would both
// succeed with the same records; on false (a reply they may refuse, or one too unusual for this reading,
// such as a number of eight digits) the outputs are unspecified and those two tell. Reuses the capacity
// of its outputs, so a reader that keeps them allocates nothing per lobe.
bool ReadDendriteParts(std::string_view text, std::size_t partCount, std::vector<DendriteRecord>& records,
                       std::vector<std::size_t>& partEnds);
// The parts from `begin` up to `end` of such a text, however many there are: the same records and part
// ends ReadDendriteParts gives for them when `begin` and `end` are where parts of the whole text begin.
// True only when the last part read ends exactly at `end`; where every stretch of a text between such
// points reads and the parts add up to `partCount`, ReadDendriteParts of the whole text reads the same.
bool ReadDendritePartsBetween(std::string_view text, std::size_t begin, std::size_t end,
                              std::vector<DendriteRecord>& records, std::vector<std::size_t>& partEnds);
// The first place at `from` or after it that follows a part's closing "|" (a line feed, then "|") and
// is not the text's end: where a stretch for ReadDendritePartsBetween may begin. npos when none is.
std::size_t NextDendritePartStart(std::string_view text, std::size_t from);
// The proximity older engines do not report, from the source neuron's place in a width x height lobe.
std::int32_t EstimateDendriteProximity(const DendriteRecord& record, std::int32_t width, std::int32_t height);
bool ParseLobeMetadata(std::string_view text, LobeMetadata& metadata, std::string& error, GameKind game);

bool ParseC2InstinctQueue(std::string_view text, InstinctQueue& queue, std::string& error);
bool ParseSleepState(std::string_view text, SleepState& state, std::string& error);
constexpr std::size_t MaxChemicalTraceLines = 32;
// The latest changes of one chemical, newest first; reading stops at the first record that is not
// older than the one before it nor than `currentTick`.
bool ParseChemicalTrace(std::string_view text, std::int32_t chemical, std::uint32_t currentTick,
                        std::vector<InjectionRecord>& records, std::string& error, bool* complete = nullptr);
bool ClassifyUnid(std::string_view text, UnidClass& result, std::string& error);

} // namespace C2Details

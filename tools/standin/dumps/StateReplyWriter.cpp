/*
 * Builds the reply as one byte string from counted strings, numbers closed by "|" and fixed
 * markers. The core state is first made as a list of fields, then joined without separators,
 * because each field carries its own ending. Brain dumps are appended as raw bytes, with one dump
 * version for tracts and lobes alike.
 */
#include "standin/dumps/StateReplyWriter.h"

#include <charconv>
#include <stdexcept>

namespace StandinDumps {

// The count is in bytes and lets the text itself hold ":" or "|"; an empty string gives "0:". The
// buffer has room for the 20 digits of the largest 64-bit size.
std::string CountedString(const std::string& bytes) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, bytes.size());
    std::string out(buffer, end);
    out.push_back(':');
    out += bytes;
    return out;
}

std::string NumberField(std::int32_t value) {
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string out(buffer, end);
    out.push_back('|');
    return out;
}

std::string NumberField(float value) {
    // Fixed notation: the engine writes plain decimals, never an exponent.
    char buffer[64];
    // Without a precision, to_chars picks the fewest digits that read back as the same float: 0.5f
    // gives "0.5" and 1.0f gives "1".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc())
        throw std::invalid_argument("float does not fit a state field");
    std::string out(buffer, end);
    out.push_back('|');
    return out;
}

// The push order is the format: fields 5 to 38 are integers, 39 to 58 drives, 59 to 314 chemicals,
// 315 to 318 the last integers. A field added here shifts all later ones and must be counted in
// kStateCoreFieldCount.
std::vector<std::string> StateCoreFields(const CreatureState& s) {
    std::vector<std::string> fields;
    fields.reserve(kStateCoreFieldCount);
    fields.push_back("QLSTATE1|");
    fields.push_back(CountedString(s.worldName));
    fields.push_back(CountedString(s.moniker));
    fields.push_back(CountedString(s.name));
    for (std::int32_t value :
         {s.agent,       s.worldTick,     s.paused,       s.communityEdition, s.invoCapable,   s.involuntary,
          s.attention,   s.decision,      s.highestDrive, s.ageStage,         s.ageTicks,      s.dead,
          s.asleep,      s.dreaming,      s.unconscious,  s.zombie,           s.mind,          s.motor,
          s.direction,   s.expression,    s.reach,        s.instincts,        s.target,        s.targetFamily,
          s.targetGenus, s.targetSpecies, s.scriptFamily, s.scriptGenus,      s.scriptSpecies, s.scriptEvent,
          s.carrying,    s.carriedFamily, s.carriedGenus, s.carriedSpecies})
        fields.push_back(NumberField(value));
    for (float drive : s.drives)
        fields.push_back(NumberField(drive));
    for (float chemical : s.chemicals)
        fields.push_back(NumberField(chemical));
    for (std::int32_t value : {s.sex, s.targetAgent, s.carriedAgent, s.biologicalGenus})
        fields.push_back(NumberField(value));
    fields.push_back("ENDCORE|");
    return fields;
}

std::string JoinFields(const std::vector<std::string>& fields) {
    std::string out;
    for (const std::string& field : fields)
        out += field;
    return out;
}

std::string WriteStateCore(const CreatureState& state) {
    return JoinFields(StateCoreFields(state));
}

std::string WriteStateReply(const CreatureState& state, const Brain& brain, DumpVersion version,
                            const std::vector<int>& tractIndices) {
    std::string out;
    if (!tractIndices.empty()) {
        out += "QLLINKS1|";
        out += NumberField(state.worldTick);
        // An index outside the list makes at() throw std::out_of_range; a negative one does too,
        // as the cast turns it into a huge number.
        for (int index : tractIndices)
            out += WriteTractDump(brain.tracts.at(static_cast<std::size_t>(index)), version);
        out += "ENDLINKS|";
        out += NumberField(state.worldTick);
    }
    out += WriteStateCore(state);
    out += WriteLobeBatch(brain, version);
    out += "ENDQLSNAP1";
    return out;
}

} // namespace StandinDumps

// Cuts the reply of the core state script, once its tract part is off the front, into the state part
// ("QLSTATE1|" to "ENDCORE|") and the lobe batch, using the known lobe dump sizes from the end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/CreatureIdentity.h"

struct StateReplyParts {
    std::string_view statePart;
    std::string_view lobeBatch;
};

// On failure `error` says why; `incomplete` is set when the engine rejected the script or its reply
// was cut short (the reader then probes the engine again), left false for the other failures.
bool SplitStateReply(std::string_view rest, int status, const std::vector<std::uint64_t>& lobeDumpSizes,
                     const CreatureIdentity& discovered, StateReplyParts& parts, bool& incomplete,
                     std::string& error);

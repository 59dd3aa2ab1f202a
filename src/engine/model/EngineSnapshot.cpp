/*
 * Bounds the list of command results, trimming from the front so the newest stay.
 */
#include "engine/model/EngineSnapshot.h"

#include <utility>

void AppendCommandResult(std::vector<CommandResult>& results, CommandResult result) {
    results.push_back(std::move(result));
    // With 17 results, 17 - 16 = 1 is erased.
    if (results.size() > EngineSnapshot::kMaxCommandResults)
        results.erase(results.begin(),
                      results.begin() +
                          static_cast<std::ptrdiff_t>(results.size() - EngineSnapshot::kMaxCommandResults));
}

// Snapshots of a small Creatures 3 brain for the Connections tab's tests: three lobes (one named, one
// with only its tag, one with neither), four tracts, and a reading of one tract with a few dendrites.
#pragma once

#include "engine/model/EngineSnapshot.h"

#include <memory>

namespace ConnectionsTest {

// A creature with the brain and its specification, no tract reading.
std::shared_ptr<EngineSnapshot> Brain(std::uint64_t sequence = 1);
// The same, carrying a successful reading of `tract` (lobe 0 -> lobe 1) with the dendrites
// {id, source, destination, weight 0..}: (0, 0, 1, 0.5), (1, 1, 0, 0.25), (2, 2, 1, NaN), (3, 1, 1, 0.5).
std::shared_ptr<EngineSnapshot> WithTract(std::int32_t tract, std::uint64_t sequence = 2);

} // namespace ConnectionsTest

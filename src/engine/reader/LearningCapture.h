// The learning capture: the migrating tracts of the creature's brain (first connection flag set),
// how their dendrites look now and one capture earlier, the tracts sharing their destination lobes,
// and a bounded log of dendrites whose ends moved between captures. After a first full read only the
// migrating tracts are read again.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "engine/connection/IConnection.h"
#include "engine/model/BrainDump.h"
#include "engine/model/BrainModel.h"
#include "engine/model/CreatureIdentity.h"
#include "engine/model/InspectionRequest.h"
#include "engine/model/InspectionResult.h"

// Kept by the reader between captures, for one creature and one brain layout.
struct LearningState {
    CreatureIdentity creature;
    std::vector<std::uint64_t> tractSizes;
    std::vector<std::int32_t> migratingTractIndexes; // in tract order
    SharedTractList contextTracts = EmptyTractList();
    SharedTractList previousTracts; // null until a capture has been taken
    std::optional<std::int32_t> previousTick;
    std::deque<MovedDendrite> movedDendrites; // oldest first, at most LearningCapture::kMaxMovedDendrites
    std::uint64_t droppedMoves = 0;
};

// Fills `result` with a capture, or with the read's error; `state` advances only on success.
void CaptureLearning(CreatureConnection::IConnection& connection, std::unique_ptr<LearningState>& state,
                     InspectionResult& result, const CreatureIdentity& creature, std::int32_t worldTick,
                     const BrainSpecification& specification, const std::vector<BrainLobe>& lobes,
                     const InspectionRequest& request);

// The object memory of a Creatures 1 (build 6 and later) or Creatures 2 (build 45 and later) creature
// as the Senses tab lists it: one row per object category with the object remembered in it, its last
// event, position and flags, its classifier and a goal score weighted by the creature's drives.
#pragma once

#include "ui/tabs/senses/SensesRows.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Senses {

inline constexpr std::size_t kObjectCategories = 40;

// How much each drive's level counts in a goal score, by drive number.
inline constexpr std::array<std::int32_t, 17> kDriveGoalWeights = {
    255, 120, 255, 255, 255, 220, 200, 180, 200, 255, 100, 180, 255, 255, 255, 255, 255};

// Creature data, a creature record with its object memory, and an inspection that answers a senses
// request without an error.
bool ObjectMemoryReady(const EngineSnapshot* snapshot);

// The summary facts in an object layout.
std::vector<InspectorUi::Fact> ObjectsSummary(const EngineSnapshot* snapshot, MemoryLayout layout);
// What the creature attends to; the creature record must be there.
std::vector<InspectorUi::Fact> FocusFacts(const EngineSnapshot& snapshot, MemoryLayout layout);

// "None" for 255; else the Creatures 1 name of neuron n of lobe 5 or the Creatures 2 sense label.
std::string ObjectEventLabel(MemoryLayout layout, std::int32_t event);
// The classifier label of an object the capture classified; empty otherwise.
wxString ObjectClassifierText(const EngineSnapshot& snapshot, MemoryLayout layout, std::uint32_t objectId);
// How strongly the creature's current drives pull it towards the object of a category.
std::uint64_t GoalScore(const EngineSnapshot& snapshot, std::size_t category);

std::vector<wxString> ObjectRowCells(const EngineSnapshot& snapshot, MemoryLayout layout,
                                     std::size_t category);

// Whether row a goes before row b (both categories) when sorted by the column in the direction.
bool CompareObjectRows(const EngineSnapshot& snapshot, MemoryLayout layout, int sortColumn, bool ascending,
                       std::size_t a, std::size_t b);

// The rows in category order, or stably sorted by the column when it is 0 or more; none when the
// object memory is not ready.
std::vector<ListRow> ObjectRows(const EngineSnapshot* snapshot, MemoryLayout layout, const wxString& filter,
                                bool rememberedOnly, int sortColumn, bool ascending);

} // namespace Senses

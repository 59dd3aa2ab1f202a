// The one extra reading per cycle that the visible tab asks for through the request's page: the
// creature's senses, its organs (and one locus), or the full dump of one tract. One guarded script,
// a marker-framed reply, and the result filled from scratch, so a failure never leaves half a part.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/connection/IConnection.h"
#include "engine/model/BrainDump.h"
#include "engine/model/BrainModel.h"
#include "engine/model/FieldCursor.h"
#include "engine/model/InspectionRequest.h"
#include "engine/model/InspectionResult.h"
#include "engine/reader/C3Scripts.h"

// Everything Inspect needs besides the connection and the result.
struct InspectionInputs {
    GuardIdentity guard; // the creature with the snapshot's world tick
    InspectionRequest request;
    const BrainSpecification* specification = nullptr;
    const std::vector<BrainLobe>* lobes = nullptr;
    std::uint64_t categoryCount = 0;      // agent category names in the catalogue
    std::uint32_t roomPropertyCount = 20; // 256 for community-edition value 6 or more
};

// The result in its empty state, answering `request`, with `message` as its error.
void FailInspection(const InspectionRequest& request, InspectionResult& result, const std::string& message);

// The length of the counted reply string ("5:hello") of a text of `text.size()` bytes.
std::uint64_t CountedStringLength(const std::string& text);

std::string DetailScript(const GuardIdentity& guard, const InspectionRequest& request,
                         std::uint64_t categoryCount, std::uint32_t roomPropertyCount);

// The "SENSES|" section: position, room and its properties, then one entry per agent category.
bool ParseSenses(FieldCursor& cursor, std::uint64_t categoryCount, std::uint32_t roomPropertyCount,
                 SensesInspection& senses);
// The "BODY|" section: at most 128 organs of 14 number fields each.
bool ParseBody(FieldCursor& cursor, std::vector<OrganState>& organs);

// Runs the inspection of pages 1 to 3 into `result`; throws only on exhausted resources.
void Inspect(CreatureConnection::IConnection& connection, const InspectionInputs& inputs,
             const std::atomic<bool>& stop, InspectionResult& result);

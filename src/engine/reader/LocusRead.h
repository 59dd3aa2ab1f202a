// The current value of one biochemical locus of the creature, read with a short guarded script of its
// own right after a successful body inspection.
#pragma once

#include <cstdint>
#include <string>

#include "engine/connection/IConnection.h"
#include "engine/model/InspectionResult.h"
#include "engine/model/LocusQuery.h"
#include "engine/reader/C3Scripts.h"

std::string LocusScript(const GuardIdentity& guard, const LocusQuery& locus);

// Fills the body part's locus value and tick, or its locus error. `inspectionTick` is the tick of the
// inspection reply the locus may not be older than. Never fails the inspection.
void ReadLocus(CreatureConnection::IConnection& connection, const GuardIdentity& guard,
               const LocusQuery& locus, std::int32_t inspectionTick, BodyInspection& body);

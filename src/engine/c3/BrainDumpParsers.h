// Parsers of the Creatures Evolution Engine's brain dumps: the brain specification (`brn: dmpb`), the
// lobe dumps (`brn: dmpl`) and the tract dumps (`brn: dmpt`), versions 1.0 (0) and 1.1 (1).
//
// Each parser takes a cursor over its input, checks every field before it trusts it, and on success
// fills its output, empties the error text and moves the cursor past what it accepted. On failure it
// leaves the output and the cursor as they were and sets the error text. No count read from a dump
// sizes anything before it has been checked against the bytes that hold it.
#pragma once

#include "engine/model/BrainDump.h"
#include "engine/model/FieldCursor.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Reads the brain specification at the end of the discovery reply: the cursor must hold exactly the
// specification, up to and including its version trailer.
bool ParseBrainSpecification(FieldCursor& cursor, BrainSpecification& specification, std::string& error);

// Some engines list compact sizes (152 + 9n per lobe, 264 + 16g per tract) that do not count the bytes
// their dumps hold. When every size of the brain specification has that form, the sizes are converted to the
// dumps' real sizes, unless every size also reads as a real size and `convertWhenAmbiguous` is false.
void NormaliseDumpSizes(BrainSpecification& specification, bool convertWhenAmbiguous);

// The cursor holds exactly one lobe dump, trailer included.
bool ParseLobeDump(FieldCursor& dump, std::int32_t version, LobeDump& lobe, std::string& error);

// The cursor holds exactly one tract dump, trailer included. `lobeNeuronCounts` holds the neuron count
// of every lobe of the creature's current brain, by lobe number.
bool ParseTractDump(FieldCursor& dump, std::int32_t version, std::span<const std::uint32_t> lobeNeuronCounts,
                    BrainDump::Tract& tract, std::string& error);

// One end of a tract: the 13 bytes at `offset` of the dump, which the caller has checked to be there.
bool ParseTractLobeRef(std::string_view dump, std::size_t offset,
                       std::span<const std::uint32_t> lobeNeuronCounts, TractLobeRef& ref,
                       std::string& error);

// One 44-byte dendrite record.
bool ParseDendrite(std::string_view record, std::uint32_t sourceNeuronCount,
                   std::uint32_t destinationNeuronCount, BrainDump::Dendrite& dendrite, std::string& error);

#pragma once
// The smaller Creatures 1 and 2 replies the readers store beside the creature reply: lobe layout,
// creature context, known objects, organs, and the framing of a dendrite reply.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/Vocabulary.h"

namespace C2Monitor {

// One framed part of a dendrite reply, pointing into the reply text.
using DendriteReplyPart = std::string_view;

constexpr std::int32_t MaxLayoutLobes = 256;

bool ParseLobeLayout(std::string_view cursor, bool withPerceptible, std::vector<LobeGeometry>& layout,
                     std::string& error, std::int32_t maximumLobes);
// A layout that must also fit the lobes of the creature reply it belongs to.
bool CheckLobeLayout(std::string_view cursor, bool withPerceptible, const std::vector<LobeBytes>& lobes,
                     std::vector<LobeGeometry>& layout, std::string& error);
// Whether a parsed layout has one geometry for each lobe of the creature reply, of its cell count.
bool LayoutFitsLobes(const std::vector<LobeGeometry>& layout, const std::vector<LobeBytes>& lobes,
                     std::string& error);
bool ParseC2CreatureContext(std::string_view cursor, C2CreatureContext& context, std::string& error,
                            GameKind game);
bool ParseC2KnownObjects(std::string_view cursor, KnownObjects& objects, std::string& error);
bool ParseC2Organs(std::string_view cursor, std::vector<C2Organ>& organs, std::string& error);
// Cuts a reply to several dendrite requests into its parts without copying; the views point into
// the reply, which must outlive them.
bool ParseDendriteReply(std::string_view cursor, std::size_t partCount, std::vector<DendriteReplyPart>& parts,
                        std::string& error);

} // namespace C2Monitor

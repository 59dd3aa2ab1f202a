#pragma once
// The capture of a Creatures 1 creature on engines of build 6 and later: the shape of its brain (read
// once per creature), one large gated macro whose every part is framed by a section marker it writes
// itself, and the cutting and checking of its reply. What the reply says about the creature goes into
// the cycle's C1 record and a fresh monitor record; what feeds the long-lived monitor capture is left
// in the cut sections for the reader to merge.

#include "engine/classic/DetailCapture.h"
#include "engine/model/C1DataSnapshot.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/InspectionRequest.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace C1Capture {

// --- Sections ----------------------------------------------------------------------------------------

// The command that writes a section's end marker; in the reply it reads "~QL~" + name + "|".
std::string SectionMarker(std::string_view name);
// "LINKS:3", "MNRN:2:17".
std::string SectionName(std::string_view base, std::int64_t number);
std::string SectionName(std::string_view base, std::int64_t first, std::int64_t second);

// The named sections of a cut reply, in reply order; the texts point into the reply.
using SectionTable = std::vector<std::pair<std::string, std::string_view>>;
// The first section of exactly this name; absent differs from empty.
std::optional<std::string_view> FindSection(const SectionTable& sections, std::string_view name);

// --- Brain layout ------------------------------------------------------------------------------------

constexpr std::size_t kMaxLobes = 32;

// The gated macro asking the creature's lobe layout.
std::string LayoutMacro(std::int32_t handle);
// The neuron count of each lobe from the layout macro's reply; false with the reason.
bool ParseLayoutReply(std::string_view reply, std::vector<std::int32_t>& lobeSizes, std::string& error);

// --- Capture macro -----------------------------------------------------------------------------------

constexpr std::size_t kMaxClassHandles = 16;

// The objects whose classifier the capture does not know yet: those of the stored events (newest
// first), then those of the object memory; at most 16.
std::vector<std::int32_t> ClassList(const C2Details::Capture& capture);

struct Plan {
    std::string macro;                                          // gated
    std::vector<std::string> sections;                          // in the order their markers are written
    std::vector<std::pair<std::int32_t, std::int32_t>> neurons; // sorted, each once
    std::vector<std::int32_t> chemicals;                        // 0 to 255, each once
    std::vector<std::int32_t> classHandles;
    std::uint64_t replyAllowance = 0;
    bool cellsCaptured = false;
    bool cellsOverCommandLimit = false;
};

// Builds the capture macro for the creature and decides whether its neuron cells fit the engine's
// limits. False when the reply could be too large or the macro holds too many commands, with the reason.
bool PlanCapture(std::int32_t handle, const std::vector<std::int32_t>& lobeSizes,
                 const InspectionRequest& request, std::uint64_t rosterNameLength,
                 std::vector<std::int32_t> classHandles, Plan& plan, std::string& error);

// --- Capture reply -----------------------------------------------------------------------------------

struct Reply {
    SectionTable sections;
    std::string_view events; // what the closing `dde: mevt` drained; may be empty
    std::shared_ptr<C2Monitor::Snapshot> monitor;
    std::string layoutProblem; // why the layout section was not kept; empty when it was
    // Set on failure: drained events were lost with the reply, or the brain's shape changed.
    bool eventsLost = false;
    bool layoutChanged = false;
};

// Checks and cuts the capture reply and fills the record's creature values, cells, layout and the
// monitor record from it. False with the reason; `reply.eventsLost` and `reply.layoutChanged` then say
// what the reader must do about it.
bool ParseCaptureReply(std::string_view text, const Plan& plan, const std::vector<std::int32_t>& lobeSizes,
                       const InspectionRequest& request, C1Data::Snapshot& record, Reply& reply,
                       std::string& error);

} // namespace C1Capture

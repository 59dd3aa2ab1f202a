#pragma once
// Creatures 1 and 2 report a brain as raw output and state bytes per neuron plus a lobe layout;
// these builders turn that into the common BrainModel with names, winners, placement and the
// perception map of lobe 0. ResolveFireNeuron (engine/model/FireTarget.h) works out the grid cell
// the game fires a neuron by.

#include "engine/model/BrainModel.h"
#include "engine/model/C1DataSnapshot.h"
#include "engine/model/C2MonitorSnapshot.h"
#include "engine/model/FireTarget.h"

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Catalogue;

// The neuron names of the brain a reader built last. A lobe's names depend only on the catalogue, the
// game's label files as loaded, the lobe's number and size and, for lobe 0, the perception map; a brain
// read again under the same ones shares the lists its previous reading made rather than naming every
// neuron anew, which is most of a reading's own work. A reader keeps one and hands it to every build.
class ClassicNeuronNames {
public:
    // Forgets the lists when the catalogue, the label load or the perception map is not the one they
    // were made under.
    void Use(const std::shared_ptr<const Catalogue>& catalogue, GameKind game,
             const std::optional<std::vector<PerceptionCell>>& perceptionMap);
    // The names of lobe `lobe` of `neurons` neurons, as C1C2NeuronName gives them.
    std::shared_ptr<const std::vector<wxString>>
    Lobe(std::int32_t lobe, std::size_t neurons,
         const std::optional<std::vector<PerceptionCell>>& perceptionMap);

private:
    std::shared_ptr<const Catalogue> catalogue_;
    GameKind game_ = GameKind::None;
    std::uint64_t labelLoad_ = 0;
    std::optional<std::vector<PerceptionCell>> perceptionMap_;
    std::vector<std::shared_ptr<const std::vector<wxString>>> lobes_;
};

// Both replace the model and empty `error` only on success.
bool BuildC2Brain(BrainModel& model, const C2Monitor::Snapshot& snapshot, const Catalogue& catalogue,
                  std::string& error);
// The same with the reader's names of its previous brain, shared where they still hold.
bool BuildC2Brain(BrainModel& model, const C2Monitor::Snapshot& snapshot,
                  const std::shared_ptr<const Catalogue>& catalogue, ClassicNeuronNames& names,
                  std::string& error);
bool BuildC1Brain(BrainModel& model, const C1Data::Snapshot& snapshot, const Catalogue& catalogue,
                  std::string& error);

// Lobe 0 mirrors the neurons of the perceptible lobes, in lobe order; none without perceptible values.
std::optional<std::vector<PerceptionCell>>
BuildPerceptionMap(const std::vector<C2Monitor::LobeGeometry>& layout);
wxString C1C2NeuronName(const Catalogue& catalogue, GameKind game,
                        const std::optional<std::vector<PerceptionCell>>& perceptionMap, std::int32_t lobe,
                        std::int32_t neuron);
std::string C2LobeToken(std::int32_t lobe);
std::string C1LobeToken(std::int32_t lobe);

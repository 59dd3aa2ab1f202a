// The context menu of a neuron on the brain map, as a model: which items it holds in which order,
// which are enabled and what choosing each does. The panel pops the model up; tests read it. Also the
// rules of a menu that waits for its connection data to be captured.
#pragma once

#include "ui/tabs/brain/ConnectionQueries.h"

#include <wx/gdicmn.h>

#include <optional>
#include <vector>

namespace BrainView {

struct ConnectionMenuItem {
    enum class Kind { Item, Separator };
    enum class Action { None, Inspect, OpenConnections, SelectNeuron };

    Kind kind = Kind::Item;
    wxString text;
    bool enabled = false;
    Action action = Action::None;
    Selection neuron; // the neuron to inspect or select
};

struct ConnectionMenuModel {
    std::vector<ConnectionMenuItem> items;
};

struct ConnectionMenuContext {
    const EngineSnapshot* snapshot = nullptr;
    std::int32_t measure = 0;           // the measure choice's selection
    std::vector<wxString> measureNames; // its items
};

inline constexpr std::size_t kMenuNeuronEntries = 25;

// The menu for `neuron` from its query result.
ConnectionMenuModel BuildConnectionMenu(const NeuronConnections& connections, const Selection& neuron,
                                        const ConnectionMenuContext& context);

// A menu asked for while its data was missing.
struct PendingMenu {
    bool pending = false;
    Selection neuron;
    wxPoint point;
};

// Whether a menu asked for now waits for data instead of showing: the data is expected from a later
// capture, updates run and the owner can be told to capture it.
bool MenuWaitsForData(const NeuronConnections& connections, bool updatesPaused, bool ownerListens);

enum class PendingMenuStep {
    Idle,    // nothing pending
    Dropped, // the selection moved or the map is hidden: forgotten
    Waiting, // the data is still missing
    Show,    // post the menu at the pending point
};
// One check of a pending menu after a snapshot or a pause change. `stillWaiting` queries again; it is
// asked only while updates run. Clears `menu.pending` unless the menu keeps waiting.
template <typename Query>
PendingMenuStep ResolvePendingMenuStep(PendingMenu& menu, const std::optional<Selection>& selection,
                                       bool mapShown, bool updatesPaused, Query stillWaiting) {
    if (!menu.pending)
        return PendingMenuStep::Idle;
    if (!selection || !(*selection == menu.neuron) || !mapShown) {
        menu.pending = false;
        return PendingMenuStep::Dropped;
    }
    if (!updatesPaused && stillWaiting())
        return PendingMenuStep::Waiting;
    menu.pending = false;
    return PendingMenuStep::Show;
}

} // namespace BrainView

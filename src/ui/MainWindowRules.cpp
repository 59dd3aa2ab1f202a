#include "ui/MainWindowRules.h"

#include <algorithm>
#include <charconv>

namespace MainWindowRules {

const std::array<TabSpec, kTabCount> kTabTable = {{
    {TabId::Overview, "Overview", 62, Delivery::EverySnapshot},
    {TabId::Brain, "Brain", 60, Delivery::EverySnapshot},
    {TabId::Connections, "Connections", 8, Delivery::RequestDependent},
    {TabId::Senses, "Senses", 28, Delivery::RequestDependent},
    {TabId::Body, "Body", 62, Delivery::RequestDependent},
    {TabId::Learning, "Learning", 20, Delivery::RequestDependent},
    {TabId::C3Learning, "Learning", 8, Delivery::RequestDependent},
    {TabId::Events, "Events", 20, Delivery::RequestDependent},
    {TabId::C3Events, "Events", 8, Delivery::EverySnapshot},
    {TabId::Behavior, "Behavior", 4, Delivery::RequestDependent},
    {TabId::History, "History", 62, Delivery::EverySnapshot},
    {TabId::Diagnostics, "Diagnostics", 62, Delivery::EverySnapshot},
}};

const TabSpec& SpecOf(TabId id) {
    return kTabTable[static_cast<std::size_t>(id)];
}

int NextPageMode(PageModeState& state, std::int32_t game, std::int32_t build) {
    if (build > 0 || game != state.lastGame)
        state.buildCapable = (game == 1 && build > 5) || (game == 2 && build > 44);
    state.lastGame = game;
    if (game < 1 || game > 3)
        return 0;
    if (game == 2 && !state.buildCapable)
        return 5;
    if (game == 1 && state.buildCapable)
        return 4;
    return game;
}

std::vector<TabId> TabsOfMode(int mode) {
    std::vector<TabId> tabs;
    if (mode < 0 || mode > 31)
        return tabs;
    for (const TabSpec& spec : kTabTable)
        if ((spec.mask >> mode) & 1u)
            tabs.push_back(spec.id);
    return tabs;
}

int GameKindOfTarget(std::int32_t targetGame) {
    return targetGame == 1 ? 2 : targetGame == 2 ? 1 : 3;
}

InspectionRequest BuildInspectionRequest(const InspectionInputs& in) {
    InspectionRequest request;
    const int t = in.targetKind;
    const bool p = in.updatesPaused;
    const auto visible = [&](TabId id) { return in.visible && *in.visible == id; };

    if (visible(TabId::Senses)) {
        request.page = 1;
    } else if (visible(TabId::Body)) {
        request.page = 2;
        if (t == 3)
            request.locus = in.bodyLocus;
    } else if (t == 3) {
        if (visible(TabId::Connections) && in.selectedTract) {
            request.page = 3;
            request.tract = *in.selectedTract;
        } else if (visible(TabId::C3Learning) && (in.c3LearningPage < 1 || in.c3LearningPage > 3)) {
            request.page = 4;
        }
    }
    if (t == 3) {
        request.monitor.recordEvents = in.c3RecordEvents;
        if (p || visible(TabId::Body))
            request.monitor.ledgerChemical = in.bodyChemical;
        request.monitor.instinctQueue = p || visible(TabId::C3Learning);
        request.monitor.dreamKnowledge = p || visible(TabId::C3Learning);
    }

    std::vector<std::pair<std::int32_t, std::int32_t>> neurons;
    std::int32_t level = 0;
    bool brainWanted = false;
    const auto take = [&](const BrainNeeds& needs) {
        if (needs.pendingMenuNeuron)
            neurons.push_back(*needs.pendingMenuNeuron);
        if (needs.requestedLobe)
            request.lobes.push_back(*needs.requestedLobe);
        level = std::max(level, std::max(needs.requiredLevel, 0));
        brainWanted = true;
    };
    if (in.mainBrain && (p || visible(TabId::Brain)))
        take(*in.mainBrain);
    for (const BrainNeeds& scan : in.brainScans)
        take(scan);
    if (t == 3) {
        request.connections = level;
        if (level == 1) {
            for (const auto& pair : neurons)
                request.lobes.push_back(pair.first);
            std::sort(request.lobes.begin(), request.lobes.end());
            request.lobes.erase(std::unique(request.lobes.begin(), request.lobes.end()), request.lobes.end());
        } else {
            request.lobes.clear();
        }
    } else {
        if (in.buildCapable)
            request.connections = level;
        request.lobes.clear();
    }

    if (t == 2) {
        request.classic.focusAgent = in.showAgent;
        request.classic.focusSerial = in.showSerial;
    }

    if (in.buildCapable) {
        ClassicSections& c = request.classic;
        c.memory = p || visible(TabId::Senses) || visible(TabId::Behavior);
        c.goals = p || visible(TabId::Senses) || visible(TabId::Learning);
        c.organs = p || visible(TabId::Body);
        c.instincts = p || visible(TabId::Overview) || visible(TabId::Learning) || visible(TabId::Behavior);
        c.lobeDetails = request.connections == 2 || brainWanted;
        if (t == 1 && !neurons.empty())
            request.classicNeuron = neurons.front();
        c.neurons = neurons;
        if (t == 2 && (p || visible(TabId::Behavior)))
            c.neurons.emplace_back(6, 12);
        if ((p || visible(TabId::Body)) && in.bodyChemical)
            c.chemicals.push_back(*in.bodyChemical);
        if (p || visible(TabId::Learning)) {
            c.chemicals.push_back(t == 1 ? 49 : 52);
            c.chemicals.push_back(t == 1 ? 50 : 53);
        }
        c.recordEvents = in.recordEvents;
    }
    return request;
}

std::shared_ptr<const EngineSnapshot> AdjustToRequest(const std::shared_ptr<const EngineSnapshot>& snapshot,
                                                      const InspectionRequest& last, bool updatesPaused) {
    if (!snapshot)
        return snapshot;
    const InspectionRequest& readFor = snapshot->inspection.request;
    const bool sameDetail = readFor.page == last.page && readFor.tract == last.tract;
    if (sameDetail && readFor.locus == last.locus)
        return snapshot;
    auto copy = std::make_shared<EngineSnapshot>(*snapshot);
    if (sameDetail) {
        if (copy->inspection.body) {
            copy->inspection.body->locusValue.reset();
            copy->inspection.body->locusTick.reset();
            copy->inspection.body->locusError.clear();
        }
    } else {
        copy->inspection = InspectionResult{};
    }
    copy->inspection.request = last;
    copy->inspection.needsRefresh = updatesPaused;
    return copy;
}

namespace {
wxString GenusText(std::int32_t genus) {
    switch (genus) {
    case 1:
        return "Norn";
    case 2:
        return "Grendel";
    case 3:
        return "Ettin";
    case 4:
        return "Shee";
    default:
        return "Creature";
    }
}

wxString Number(long long value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return wxString(buffer, result.ptr);
}

// One decimal, never the locale's separator.
wxString OneDecimal(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    return wxString(buffer, result.ptr);
}

wxString GameShortName(const EngineSnapshot& s) {
    if (s.game == 3 && !s.gameName.empty())
        return wxString::FromUTF8(s.gameName);
    return s.game == 1 ? "C1" : s.game == 2 ? "C2" : "C3/DS";
}
} // namespace

wxString CreatureLabel(const CreatureEntry& entry, std::int32_t targetGame) {
    const wxString name = entry.name.empty() ? wxString("Unnamed creature") : entry.name;
    switch (GameKindOfTarget(targetGame)) {
    case 2:
        return name + " (" + GenusText(entry.genus) + ", #" + Number(entry.identity.uniqueId) + ")";
    case 1:
        return name + " (" + GenusText(entry.genus) + ", " + wxString::FromUTF8(entry.identity.moniker) + ")";
    default:
        return name + " (#" + Number(entry.identity.uniqueId) + ")";
    }
}

wxString EngineChoiceLine(const EngineChoice& choice) {
    wxString line;
    if (choice.port >= 1)
        line = "Port " + Number(choice.port);
    const auto add = [&](const wxString& text) {
        if (text.empty())
            return;
        if (!line.empty())
            line += ", ";
        line += text;
    };
    add(choice.gameName);
    add(choice.world);
    add(choice.path);
    return line;
}

wxString EngineListPrompt(std::int32_t gameKind) {
    return gameKind == 3 ? "Select an engine..." : "Select a socket port...";
}

StatusTexts ComputeStatusTexts(const StatusInputs& in) {
    StatusTexts texts;
    const EngineSnapshot* s = in.snapshot;
    if (in.stale || s == nullptr) {
        texts.message = "Changing creature...";
        texts.field2 = "Waiting for creature data...";
    } else {
        const wxString g = GameShortName(*s);
        if (s->searching) {
            texts.field1 = wxString("Looking for a running game...");
        } else {
            switch (s->status) {
            case 0:
                texts.field1 = wxString("Connecting...");
                break;
            case 1:
                texts.field1 = g + " connected";
                break;
            case 2:
                texts.field1 = "Connected to " + g + ". Creature unavailable.";
                break;
            case 4:
                texts.field1 = "More than one " + (s->game == 3 ? wxString("C2E") : g) +
                               " instance is running. Choose one from the Engine list.";
                break;
            default:
                texts.field1 = wxString("Refresh failed");
                break;
            }
        }
        switch (s->status) {
        case 1: {
            const double age = std::max<std::int64_t>(0, in.now - s->capturedAt) / 1e9;
            texts.field2 = "Tick " + Number(s->creature.worldTick) + ", " + OneDecimal(age) + " s ago";
            break;
        }
        case 2:
            texts.field2 = wxString::FromUTF8(s->worldName);
            break;
        case 4:
            break;
        default:
            texts.field2 = "No current creature data";
            break;
        }
        if (s->creature.valid) {
            const wxString name = s->creature.name.empty() ? wxString("Unnamed creature") : s->creature.name;
            texts.message = name + " in " + wxString::FromUTF8(s->worldName);
        } else {
            texts.message = s->creature.error.empty() ? wxString("No creature selected")
                                                      : wxString::FromUTF8(s->creature.error);
        }
        if (!s->controlError.empty())
            texts.message = wxString::FromUTF8(s->controlError);
        else if (in.busy)
            texts.message = "Waiting for the game to respond...";
        if (in.updatesPaused) {
            if (texts.field2.empty())
                texts.field2 = "Updates paused";
            else
                texts.field2 += ", updates paused";
        }
    }
    return texts;
}

ControlStates ComputeControlStates(const ControlInputs& in) {
    const EngineSnapshot* s = in.snapshot;
    const bool c1 = in.targetGame == 2;
    const bool known = s != nullptr && s->paused.has_value();
    const bool paused = known && *s->paused;
    ControlStates out;
    out.pauseLabel = paused ? "Resume game" : "Pause game";
    out.pauseTip = c1 ? "Creatures 1 can't be paused." : "Pause or resume the game's simulation";
    out.pauseEnabled = known && !in.busy && !c1 && !in.stale;
    const bool ready = paused && !in.busy && !in.stale;
    out.stepEnabled = in.targetGame == 0 ? ready : in.targetGame == 1 ? ready && in.buildCapable : false;
    out.refreshEnabled = in.updatesPaused;
    out.showInGameShown = !c1;
    out.showInGameEnabled =
        !c1 && !in.stale && s != nullptr && s->status == 1 && s->creature.valid && s->creature.uniqueId > 0;
    return out;
}

wxString WindowTitle(const EngineSnapshot* snapshot, std::int32_t targetGame) {
    const int kind = GameKindOfTarget(targetGame);
    wxString name;
    if (snapshot != nullptr && snapshot->game == kind && kind == 3 && !snapshot->gameName.empty())
        name = wxString::FromUTF8(snapshot->gameName);
    else
        name = kind == 1 ? "Creatures 1" : kind == 2 ? "Creatures 2" : "Creatures 3 / Docking Station";
    return "Quorlin - " + name;
}

} // namespace MainWindowRules

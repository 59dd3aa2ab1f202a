#include "engine/connection/EngineChoices.h"

#include "labels/Windows1252.h"

namespace CreatureConnection {

wxString NarrowToText(const std::string& bytes) {
    if (bytes.empty()) {
        return {};
    }
    const wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    return text.empty() ? DecodeWindows1252(bytes) : text;
}

EngineChoice EngineChoiceFor(const RunningEngine& engine) {
    EngineChoice choice;
    choice.port = engine.port;
    choice.gameName = NarrowToText(engine.gameName);
    choice.path = NarrowToText(engine.directory);
    return choice;
}

std::vector<EngineChoice> ReachableEngineChoices(const std::vector<RunningEngine>& engines) {
    std::vector<EngineChoice> choices;
    for (const RunningEngine& engine : engines) {
        if (engine.reachable) {
            choices.push_back(EngineChoiceFor(engine));
        }
    }
    return choices;
}

} // namespace CreatureConnection

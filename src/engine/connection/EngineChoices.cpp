#include "engine/connection/EngineChoices.h"

#include "labels/Utf8.h"

namespace CreatureConnection {

wxString NarrowToText(const std::string& bytes) {
    return DecodeGameText(bytes);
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

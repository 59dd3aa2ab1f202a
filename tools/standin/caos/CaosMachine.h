#pragma once
// Runs a compiled CAOS script against the world: the script's variables va00 to va99, its target agent,
// its output, and the flow constructs. Commands and functions reach the world through it.

#include "standin/caos/CaosScript.h"
#include "standin/world/World.h"

#include <array>
#include <cstdint>
#include <string>

namespace Standin::Caos {

class Machine {
public:
    explicit Machine(World& world) : world_(world) {}

    // Runs the script; throws CaosError on a run-time error. A script that runs too long is an error too
    // (the game would hang; a stand-in should not).
    void Run(const Block& block);

    World& GetWorld() { return world_; }
    std::string& Output() { return output_; }
    AgentRef& Targ() { return targ_; }

    Value Eval(const Expr& expr);
    std::int32_t Int(const Expr& expr);
    float Float(const Expr& expr);
    std::string String(const Expr& expr);
    AgentRef AgentOf(const Expr& expr);
    // The place a command writes to: a variable, an object variable of targ, or a game variable.
    Value& Slot(const Expr& expr);

    // The target agent and creature, or a run-time error naming `what` needed them.
    Agent& TargAgent(const char* what);
    Creature& TargCreature(const char* what);

private:
    void RunBlock(const Block& block);
    bool Test(const Condition& condition);
    bool Compare(const Value& left, const std::string& op, const Value& right);
    void Count();

    World& world_;
    std::array<Value, 100> variables_{};
    AgentRef targ_;
    std::string output_;
    std::uint64_t steps_ = 0;
    bool stopped_ = false;
};

// The Creatures 3 / Docking Station dialect with the world's commands and functions. `invo` is only there
// for an engine that answers it.
Dialect MakeC3Dialect(bool invo);

} // namespace Standin::Caos

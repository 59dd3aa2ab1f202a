/*
 * Walks a compiled block and carries out its statements against the world. Run starts RunBlock,
 * which calls itself for nested bodies and hands plain commands to the function stored in their
 * definition. Those functions can call back into Int, Float, String, AgentOf and Slot, which
 * evaluate argument expressions and check the type at run time. The target agent, the variables,
 * the step count and the stop flag are shared by the nesting levels. Errors leave as CaosError and
 * undo nothing that has already been done.
 */
#include "standin/caos/CaosMachine.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace Standin::Caos {
namespace {

// The most steps a machine takes. A statement is one step, and so is a round of reps or loop.
constexpr std::uint64_t stepLimit = 20000000;

bool IsNumber(const Value& value) {
    return std::holds_alternative<std::int32_t>(value) || std::holds_alternative<float>(value);
}

// Expects a number; callers check with IsNumber first, since std::get throws on another type.
float AsFloat(const Value& value) {
    return std::holds_alternative<float>(value) ? std::get<float>(value)
                                                : static_cast<float>(std::get<std::int32_t>(value));
}

template <typename T> bool Ordered(const T& left, const std::string& op, const T& right) {
    if (op == "=") {
        return left == right;
    }
    if (op == "<>") {
        return left != right;
    }
    if (op == ">") {
        return left > right;
    }
    if (op == "<") {
        return left < right;
    }
    if (op == ">=") {
        return left >= right;
    }
    // Whatever operator reaches this point is treated as "<=", so a new operator needs its own
    // test above.
    return left <= right;
}

} // namespace

std::string FormatValueNumber(const Value& value) {
    // The longest float needs a minus, 39 digits, a point and six decimals, 47 characters in all,
    // so the buffer has room.
    char buffer[96];
    if (const auto* integer = std::get_if<std::int32_t>(&value)) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, *integer);
        return std::string(buffer, result.ptr);
    }
    // A string or an agent makes std::get throw std::bad_variant_access here, so callers must pass
    // a number. 1.5 gives "1.500000".
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(std::get<float>(value)),
                      std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

void Machine::Count() {
    if (++steps_ > stepLimit) {
        throw CaosError("Script ran too long");
    }
}

void Machine::Run(const Block& block) {
    // Clears just the stop flag. Variables, target, output and the step count carry over from an
    // earlier Run on the same machine.
    stopped_ = false;
    RunBlock(block);
}

void Machine::RunBlock(const Block& block) {
    for (const Statement& statement : block) {
        // A stop in a nested block sets the flag and returns one level; this test then ends the
        // enclosing blocks in turn.
        if (stopped_) {
            return;
        }
        Count();
        switch (statement.kind) {
        case Statement::Kind::Command:
            statement.command->run(*this, statement.args);
            break;
        case Statement::Kind::Stop:
            stopped_ = true;
            return;
        case Statement::Kind::Doif: {
            bool taken = false;
            for (const auto& [condition, branch] : statement.branches) {
                if (Test(condition)) {
                    RunBlock(branch);
                    taken = true;
                    break;
                }
            }
            if (!taken) {
                RunBlock(statement.elseBlock);
            }
            break;
        }
        case Statement::Kind::Enum: {
            const std::int32_t family = Int(statement.args[0]);
            const std::int32_t genus = Int(statement.args[1]);
            const std::int32_t species = Int(statement.args[2]);
            // The ids are gathered before a body runs, so the body may add or remove agents
            // without disturbing the walk over the world. Agents created meanwhile are not
            // visited.
            std::vector<std::uint32_t> matches;
            for (const auto& [id, agent] : world_.agents) {
                // Zero stands for any value: 2 0 0 matches each agent of family 2, whatever its
                // genus and species.
                if ((family == 0 || agent.family == family) && (genus == 0 || agent.genus == genus) &&
                    (species == 0 || agent.species == species)) {
                    matches.push_back(id);
                }
            }
            for (const std::uint32_t id : matches) {
                if (world_.Find(id) == nullptr) {
                    continue; // removed by an earlier round
                }
                targ_ = AgentRef{id};
                RunBlock(statement.body);
                if (stopped_) {
                    return;
                }
            }
            // As in the game, targ is the script's owner afterwards; an injected script has none.
            targ_ = AgentRef{};
            break;
        }
        case Statement::Kind::Reps: {
            // Read once before the first round, so a body that changes the variable does not
            // change the number of rounds. Zero runs nothing.
            const std::int32_t times = Int(statement.args[0]);
            if (times < 0) {
                throw CaosError("reps needs a count of 0 or more");
            }
            for (std::int32_t i = 0; i < times && !stopped_; ++i) {
                // Counts the round itself, because an empty body has no statement to count. In the
                // endless loop below, the same call is what lets an empty body reach the step
                // limit.
                Count();
                RunBlock(statement.body);
            }
            break;
        }
        case Statement::Kind::LoopUntil:
            do {
                Count();
                RunBlock(statement.body);
            } while (!stopped_ && !Test(statement.until));
            break;
        case Statement::Kind::LoopEver:
            while (!stopped_) {
                Count();
                RunBlock(statement.body);
            }
            break;
        }
    }
}

bool Machine::Test(const Condition& condition) {
    bool result = false;
    bool first = true;
    for (const Condition::Clause& clause : condition.clauses) {
        // Clauses are joined strictly from left to right, with no precedence: true or true and
        // false is (true or true) and false, which is false. Both sides are evaluated even when
        // the result is already settled, so a later clause can still raise an error.
        const bool value = Compare(Eval(clause.left), clause.op, Eval(clause.right));
        if (first) {
            result = value;
            first = false;
        } else if (clause.orWithPrevious) {
            result = result || value;
        } else {
            result = result && value;
        }
    }
    return result;
}

bool Machine::Compare(const Value& left, const std::string& op, const Value& right) {
    if (IsNumber(left) && IsNumber(right)) {
        // Two integers are compared as integers, since a float cannot hold them exactly beyond
        // 16777216: 16777217 would equal 16777216. A mixed pair is compared as floats, so 1 equals
        // 1.0.
        if (std::holds_alternative<std::int32_t>(left) && std::holds_alternative<std::int32_t>(right)) {
            return Ordered(std::get<std::int32_t>(left), op, std::get<std::int32_t>(right));
        }
        return Ordered(AsFloat(left), op, AsFloat(right));
    }
    if (std::holds_alternative<std::string>(left) && std::holds_alternative<std::string>(right)) {
        // Strings compare by character code, so case matters and "B" comes before "a".
        return Ordered(std::get<std::string>(left), op, std::get<std::string>(right));
    }
    if (std::holds_alternative<AgentRef>(left) && std::holds_alternative<AgentRef>(right)) {
        // A reference to a removed agent is null.
        const std::uint32_t a = world_.Find(std::get<AgentRef>(left).id) ? std::get<AgentRef>(left).id : 0;
        // With both ids reduced this way, references to two different removed agents compare
        // equal.
        const std::uint32_t b = world_.Find(std::get<AgentRef>(right).id) ? std::get<AgentRef>(right).id : 0;
        if (op == "=") {
            return a == b;
        }
        if (op == "<>") {
            return a != b;
        }
        throw CaosError("Agents can only be compared with = and <>");
    }
    throw CaosError("Incompatible types in a comparison");
}

Value Machine::Eval(const Expr& expr) {
    switch (expr.kind) {
    case Expr::Kind::Literal:
        return expr.literal;
    case Expr::Kind::LocalVariable:
        // The index is not checked here; the compiled expression must hold 0 to 99.
        return variables_[static_cast<std::size_t>(expr.index)];
    case Expr::Kind::ObjectVariable:
        return TargAgent("ov").objectVariables[static_cast<std::size_t>(expr.index)];
    case Expr::Kind::Call:
        return expr.function->eval(*this, expr.args);
    }
    return {};
}

std::int32_t Machine::Int(const Expr& expr) {
    const Value value = Eval(expr);
    if (const auto* integer = std::get_if<std::int32_t>(&value)) {
        return *integer;
    }
    if (const auto* real = std::get_if<float>(&value)) {
        // Tested before rounding, because lround gives no defined result for a value that does not
        // fit.
        if (!std::isfinite(*real) || std::fabs(*real) >= 2147483648.0f) {
            throw CaosError("Float out of integer range");
        }
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
        return static_cast<std::int32_t>(std::lround(*real));
    }
    throw CaosError("Expected a number");
}

float Machine::Float(const Expr& expr) {
    const Value value = Eval(expr);
    if (!IsNumber(value)) {
        throw CaosError("Expected a number");
    }
    return AsFloat(value);
}

std::string Machine::String(const Expr& expr) {
    Value value = Eval(expr);
    if (auto* text = std::get_if<std::string>(&value)) {
        return std::move(*text);
    }
    throw CaosError("Expected a string");
}

AgentRef Machine::AgentOf(const Expr& expr) {
    const Value value = Eval(expr);
    if (const auto* agent = std::get_if<AgentRef>(&value)) {
        // Looks the agent up at the time of use, so callers get either a reference to a present
        // agent or the null one.
        return world_.Find(agent->id) != nullptr ? *agent : AgentRef{};
    }
    throw CaosError("Expected an agent");
}

Value& Machine::Slot(const Expr& expr) {
    switch (expr.kind) {
    case Expr::Kind::LocalVariable:
        return variables_[static_cast<std::size_t>(expr.index)];
    case Expr::Kind::ObjectVariable:
        // Resolved against the target at the moment of the call, so the reference stays with that
        // agent even if targ changes afterwards.
        return TargAgent("ov").objectVariables[static_cast<std::size_t>(expr.index)];
    case Expr::Kind::Call:
        if (expr.function->settable) {
            const std::string name = String(expr.args[0]);
            // Settable functions other than "eame" write to the game variables, and their first
            // argument must be a string naming the variable.
            return expr.function->name == "eame" ? world_.engineVariables[name] : world_.gameVariables[name];
        }
        break;
    case Expr::Kind::Literal:
        break;
    }
    throw CaosError("Not a variable");
}

Agent& Machine::TargAgent(const char* what) {
    // Looked up on each call, so a target removed during the script is reported in the same way as
    // one that was not set.
    Agent* agent = world_.Find(targ_.id);
    if (agent == nullptr) {
        throw CaosError(std::string("Invalid TARG for ") + what + ": null");
    }
    return *agent;
}

Creature& Machine::TargCreature(const char* what) {
    Agent& agent = TargAgent(what);
    if (!agent.creature) {
        throw CaosError(std::string("TARG is not a creature for ") + what);
    }
    return *agent.creature;
}

} // namespace Standin::Caos

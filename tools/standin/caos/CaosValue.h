#pragma once
// The values a Creatures 3 CAOS script works with: integers, floats, strings and agent references. An
// agent reference holds the agent's unique id, so that a reference to a removed agent reads as null, as
// in the game.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>

namespace Standin::Caos {

struct AgentRef {
    std::uint32_t id = 0; // 0: null
    bool operator==(const AgentRef&) const = default;
};

using Value = std::variant<std::int32_t, float, std::string, AgentRef>;

// Static types of arguments and expressions. `Number` is an integer or a float, `Any` is known only when
// the script runs (variables, game variables); `Variable` is a place a command writes to.
enum class Type { Int, Float, Number, String, Agent, Any, Variable };

// A compile or run-time error of a script: the game answers it with a non-zero result code and the text.
class CaosError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Numbers as the game writes them with outv: integers in decimal, floats with six decimals, always in the
// C locale's form.
std::string FormatValueNumber(const Value& value);

} // namespace Standin::Caos

// The Creatures 3 / Docking Station commands and functions that the stand-in knows: output, variables,
// targeting, the world's facts, creature state, chemicals and drives, brain dumps and neuron states,
// the camera and the game's pause and step.

#include "standin/caos/CaosMachine.h"

#include <random>

namespace Standin::Caos {
namespace {

using StandinDumps::WriteBrainSpecification;
using StandinDumps::WriteLobeDump;
using StandinDumps::WriteTractDump;

// Script values have no boolean form, so truth is handed to scripts as the integer 1 or 0.
std::int32_t Flag(bool value) {
    return value ? 1 : 0;
}

// Strings and agents fail this test. It is needed although the handlers declare their argument
// types, because functions such as game and eame are declared T::Any: what they hold is known only
// once they have been evaluated.
bool IsNumber(const Value& value) {
    return std::holds_alternative<std::int32_t>(value) || std::holds_alternative<float>(value);
}

// Integer arithmetic when both sides are integers, float otherwise, as the game does.
void Arithmetic(Machine& m, const Args& a, char op) {
    // A reference into the variable's storage, so assigning to it below changes the variable
    // itself. Nothing is assigned until the checks have passed, and an error therefore leaves the
    // old value.
    Value& slot = m.Slot(a[0]);
    const Value right = m.Eval(a[1]);
    if (!IsNumber(slot) || !IsNumber(right)) {
        throw CaosError("Arithmetic needs numbers");
    }
    if (std::holds_alternative<std::int32_t>(slot) && std::holds_alternative<std::int32_t>(right)) {
        // Both sides are widened to 64 bits, where no result of these operations can overflow. The
        // largest product, -2147483648 times itself, is 2 to the power 62, and -2147483648 divided
        // by -1 gives 2147483648, which would not fit 32 bits.
        const std::int64_t x = std::get<std::int32_t>(slot);
        const std::int64_t y = std::get<std::int32_t>(right);
        std::int64_t r = 0;
        switch (op) {
        case '+':
            r = x + y;
            break;
        case '-':
            r = x - y;
            break;
        case '*':
            r = x * y;
            break;
        case '/':
        case '%':
            // Guards division and remainder alike, since both are undefined for zero in C++.
            // Otherwise the quotient is cut toward zero and the remainder takes the sign of the
            // left side: -7 by 2 gives -3 and -1.
            if (y == 0) {
                throw CaosError("Division by zero");
            }
            r = op == '/' ? x / y : x % y;
            break;
        case '&':
            r = x & y;
            break;
        case '|':
            r = x | y;
            break;
        }
        // Keeps the low 32 bits, so results wrap around: 2147483647 plus 1 is 2147483648 in 64
        // bits and is stored as -2147483648.
        slot = static_cast<std::int32_t>(static_cast<std::uint32_t>(r));
        return;
    }
    // Reached when at least one side is a float. The variable becomes a float even if it held an
    // integer before: 7 divided by 2.0 stores 3.5, whereas 7 divided by 2 stores the integer 3.
    const float x = std::holds_alternative<float>(slot) ? std::get<float>(slot)
                                                        : static_cast<float>(std::get<std::int32_t>(slot));
    const float y = std::holds_alternative<float>(right) ? std::get<float>(right)
                                                         : static_cast<float>(std::get<std::int32_t>(right));
    switch (op) {
    case '+':
        slot = x + y;
        break;
    case '-':
        slot = x - y;
        break;
    case '*':
        slot = x * y;
        break;
    case '/':
        // The comparison holds for negative zero too.
        if (y == 0.0f) {
            throw CaosError("Division by zero");
        }
        slot = x / y;
        break;
    // Left for %, & and |. Their commands declare an integer argument, but the variable on the
    // left can still hold a float, and that case ends here.
    default:
        throw CaosError("modv, andv and orrv need integers");
    }
}

// Evaluates the expression and lets through 0 to limit - 1, so callers may cast the result to
// size_t without a negative number turning into a huge one. A limit of 0, as for a brain without
// lobes, refuses every index. The word in what opens the message: "Drive 20 is out of range".
std::int32_t Index(Machine& m, const Expr& e, std::int32_t limit, const char* what) {
    const std::int32_t index = m.Int(e);
    if (index < 0 || index >= limit) {
        throw CaosError(std::string(what) + " " + std::to_string(index) + " is out of range");
    }
    return index;
}

// Goes through the agents in turn and stops at the first creature with this moniker. The pointer
// is borrowed from the agent, so it must not be kept beyond the agent's removal. It is set to null
// when no creature matches, which callers have to test.
std::string Moniker(Machine& m, const std::string& moniker, Creature** found) {
    for (auto& [id, agent] : m.GetWorld().agents) {
        if (agent.creature && agent.creature->moniker == moniker) {
            *found = agent.creature.get();
            return moniker;
        }
    }
    *found = nullptr;
    return moniker;
}

// Serves the hist functions, which name a creature by text and not through the target. Only
// creatures present in the world are found; for any other moniker the result is null, and each
// caller picks its own neutral answer.
Creature* ByMoniker(Machine& m, const Expr& e) {
    Creature* creature = nullptr;
    Moniker(m, m.String(e), &creature);
    return creature;
}

} // namespace

// Fills a table of words, each with its argument types and a handler. The handlers capture
// nothing: whatever they read or change is reached through the Machine passed at the call, so one
// dialect holds no state of a script or world. Some words, such as targ, norn, dead, driv and
// chem, are added twice, as a command that acts and as a function that yields a value. Handlers
// report a script's mistakes by throwing CaosError.
Dialect MakeC3Dialect(bool invo) {
    Dialect d;
    using T = Type;
    // Output.
    d.Add(CommandDef{"outs", {T::String}, [](Machine& m, const Args& a) { m.Output() += m.String(a[0]); }});
    // Takes the raw value instead of converting it to a float, so that an integer reaches the
    // formatter as an integer.
    d.Add(CommandDef{"outv", {T::Number}, [](Machine& m, const Args& a) {
                         const Value value = m.Eval(a[0]);
                         if (!IsNumber(value)) {
                             throw CaosError("outv needs a number");
                         }
                         m.Output() += FormatValueNumber(value);
                     }});
    // Writes the text as a quoted literal that can be read back: the five characters below are
    // escaped and the rest passes unchanged. The text say "hi" comes out as "say \"hi\"", outer
    // quotes included.
    d.Add(CommandDef{"outx", {T::String}, [](Machine& m, const Args& a) {
                         std::string& out = m.Output();
                         out += '"';
                         for (const char c : m.String(a[0])) {
                             switch (c) {
                             case '\n':
                                 out += "\\n";
                                 break;
                             case '\r':
                                 out += "\\r";
                                 break;
                             case '\t':
                                 out += "\\t";
                                 break;
                             case '"':
                                 out += "\\\"";
                                 break;
                             case '\\':
                                 out += "\\\\";
                                 break;
                             default:
                                 out += c;
                             }
                         }
                         out += '"';
                     }});
    // Variables.
    d.Add(CommandDef{"setv", {T::Variable, T::Number}, [](Machine& m, const Args& a) {
                         // Evaluated and checked before the variable is touched, so a failing setv
                         // leaves the old value. The value keeps its kind: a variable that held
                         // text becomes an integer or a float.
                         const Value value = m.Eval(a[1]);
                         if (!IsNumber(value)) {
                             throw CaosError("setv needs a number");
                         }
                         m.Slot(a[0]) = value;
                     }});
    d.Add(CommandDef{"sets", {T::Variable, T::String}, [](Machine& m, const Args& a) {
                         // The text is copied into a local first, so a source that reads the
                         // target variable itself is complete before that variable is overwritten.
                         std::string text = m.String(a[1]);
                         m.Slot(a[0]) = std::move(text);
                     }});
    // Stores a reference, which carries the agent's id and does not keep the agent alive. Words
    // that read such an id later look it up in the world again.
    d.Add(CommandDef{"seta", {T::Variable, T::Agent}, [](Machine& m, const Args& a) {
                         const AgentRef agent = m.AgentOf(a[1]);
                         m.Slot(a[0]) = agent;
                     }});
    // The seven arithmetic commands from here to orrv differ only in the operator character passed
    // on. The first four take any number; modv, andv and orrv declare an integer argument, and
    // Arithmetic refuses a float variable for them.
    d.Add(CommandDef{
        "addv", {T::Variable, T::Number}, [](Machine& m, const Args& a) { Arithmetic(m, a, '+'); }});
    d.Add(CommandDef{
        "subv", {T::Variable, T::Number}, [](Machine& m, const Args& a) { Arithmetic(m, a, '-'); }});
    d.Add(CommandDef{
        "mulv", {T::Variable, T::Number}, [](Machine& m, const Args& a) { Arithmetic(m, a, '*'); }});
    d.Add(CommandDef{
        "divv", {T::Variable, T::Number}, [](Machine& m, const Args& a) { Arithmetic(m, a, '/'); }});
    d.Add(
        CommandDef{"modv", {T::Variable, T::Int}, [](Machine& m, const Args& a) { Arithmetic(m, a, '%'); }});
    d.Add(
        CommandDef{"andv", {T::Variable, T::Int}, [](Machine& m, const Args& a) { Arithmetic(m, a, '&'); }});
    d.Add(
        CommandDef{"orrv", {T::Variable, T::Int}, [](Machine& m, const Args& a) { Arithmetic(m, a, '|'); }});
    d.Add(CommandDef{"negv", {T::Variable}, [](Machine& m, const Args& a) {
                         Value& slot = m.Slot(a[0]);
                         // The integer is negated as an unsigned number, because negating
                         // -2147483648 as a signed one would overflow. That value maps to itself;
                         // all others change sign as expected.
                         if (auto* integer = std::get_if<std::int32_t>(&slot)) {
                             *integer = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(*integer));
                         } else if (auto* real = std::get_if<float>(&slot)) {
                             *real = -*real;
                         } else {
                             throw CaosError("negv needs a number");
                         }
                     }});
    d.Add(CommandDef{"adds", {T::Variable, T::String}, [](Machine& m, const Args& a) {
                         // Taken as a copy before the variable is looked up, so appending a
                         // variable to itself doubles its text.
                         const std::string more = m.String(a[1]);
                         Value& slot = m.Slot(a[0]);
                         // A number is not turned into text here: the variable must already hold a
                         // string, for instance from an earlier sets.
                         if (!std::holds_alternative<std::string>(slot)) {
                             throw CaosError("adds needs a string variable");
                         }
                         std::get<std::string>(slot) += more;
                     }});
    // Both inst and slow are accepted and do nothing. The main loop needs the runner lock to tick
    // the world and the lock is held for the length of a script, so its ticks cannot fall between
    // two commands in either case.
    d.Add(CommandDef{"inst", {}, [](Machine&, const Args&) {}});
    d.Add(CommandDef{"slow", {}, [](Machine&, const Args&) {}});

    // Agents and targeting.
    d.Add(CommandDef{"targ", {T::Agent}, [](Machine& m, const Args& a) { m.Targ() = m.AgentOf(a[0]); }});
    // The machine remembers the target by id, so each read looks the id up again. After the target
    // has been killed the function yields the null agent instead of a reference to something gone.
    d.Add(FunctionDef{"targ", T::Agent, {}, [](Machine& m, const Args&) -> Value {
                          return m.GetWorld().Find(m.Targ().id) ? m.Targ() : AgentRef{};
                      }});
    // No agent runs these scripts, so the owner is the null agent, the same value that the
    // function null gives.
    d.Add(FunctionDef{"ownr", T::Agent, {}, [](Machine&, const Args&) -> Value { return AgentRef{}; }});
    d.Add(FunctionDef{"null", T::Agent, {}, [](Machine&, const Args&) -> Value { return AgentRef{}; }});
    // The selected id is checked against the world for the same reason as the target: a creature
    // removed after being selected must read as null.
    d.Add(FunctionDef{"norn", T::Agent, {}, [](Machine& m, const Args&) -> Value {
                          return m.GetWorld().Find(m.GetWorld().selected) ? AgentRef{m.GetWorld().selected}
                                                                          : AgentRef{};
                      }});
    d.Add(CommandDef{"norn", {T::Agent}, [](Machine& m, const Args& a) {
                         const AgentRef agent = m.AgentOf(a[0]);
                         // The check precedes the assignment, so a null agent or one that is not a
                         // creature ends the script with the former selection intact.
                         if (m.GetWorld().FindCreature(agent.id) == nullptr) {
                             throw CaosError("norn needs a creature");
                         }
                         m.GetWorld().selected = agent.id;
                     }});
    d.Add(FunctionDef{"agnt", T::Agent, {T::Int}, [](Machine& m, const Args& a) -> Value {
                          const std::int32_t id = m.Int(a[0]);
                          const std::uint32_t unid = static_cast<std::uint32_t>(id);
                          // The sign is tested before the lookup. An id of -1 would have become
                          // 4294967295 in the cast, and 0 stands for the null agent. Zero,
                          // negative and unknown ids thus give null and no error, so a script can
                          // probe whether an id still exists. For a live agent this is the inverse
                          // of unid.
                          return id > 0 && m.GetWorld().Find(unid) ? AgentRef{unid} : AgentRef{};
                      }});
    d.Add(CommandDef{"kill", {T::Agent}, [](Machine& m, const Args& a) {
                         const AgentRef agent = m.AgentOf(a[0]);
                         // Id 0 is the null agent, which is an error here and not a silent no-op.
                         // Neither the target nor the selection is reset by this handler; the
                         // functions that read them notice that the agent is gone.
                         if (agent.id == 0) {
                             throw CaosError("kill needs an agent");
                         }
                         m.GetWorld().Remove(agent.id);
                     }});
    // Answers 0 for an agent that is not a creature, so scripts can ask before they use the words
    // below that need one.
    d.Add(FunctionDef{"crea", T::Int, {T::Agent}, [](Machine& m, const Args& a) -> Value {
                          return Flag(m.GetWorld().FindCreature(m.AgentOf(a[0]).id) != nullptr);
                      }});
    // Like the other functions that read the target, it passes its own word to the machine's
    // accessor. The accessor returns a reference, so the handlers have no null to test.
    d.Add(FunctionDef{"unid", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          return static_cast<std::int32_t>(m.TargAgent("unid").id);
                      }});
    d.Add(FunctionDef{
        "fmly", T::Int, {}, [](Machine& m, const Args&) -> Value { return m.TargAgent("fmly").family; }});
    d.Add(FunctionDef{
        "gnus", T::Int, {}, [](Machine& m, const Args&) -> Value { return m.TargAgent("gnus").genus; }});
    d.Add(FunctionDef{
        "spcs", T::Int, {}, [](Machine& m, const Args&) -> Value { return m.TargAgent("spcs").species; }});
    d.Add(FunctionDef{
        "posx", T::Float, {}, [](Machine& m, const Args&) -> Value { return m.TargAgent("posx").x; }});
    d.Add(FunctionDef{
        "posy", T::Float, {}, [](Machine& m, const Args&) -> Value { return m.TargAgent("posy").y; }});
    // Zero in any place matches everything: 4 1 0 counts the agents of family 4 and genus 1
    // whatever their species, and 0 0 0 counts all agents. The count walks the whole collection on
    // each call.
    d.Add(FunctionDef{"totl", T::Int, {T::Int, T::Int, T::Int}, [](Machine& m, const Args& a) -> Value {
                          const std::int32_t f = m.Int(a[0]);
                          const std::int32_t g = m.Int(a[1]);
                          const std::int32_t s = m.Int(a[2]);
                          std::int32_t count = 0;
                          for (const auto& [id, agent] : m.GetWorld().agents) {
                              count += (f == 0 || agent.family == f) && (g == 0 || agent.genus == g) &&
                                               (s == 0 || agent.species == s)
                                           ? 1
                                           : 0;
                          }
                          return count;
                      }});

    // The world and the engine.
    d.Add(FunctionDef{
        "wnam", T::String, {}, [](Machine& m, const Args&) -> Value { return m.GetWorld().worldName; }});
    // ParseOptions copies the name given with --game into the world's configuration, so this
    // answer agrees with the name in the ready line.
    d.Add(FunctionDef{"gnam", T::String, {}, [](Machine& m, const Args&) -> Value {
                          return m.GetWorld().Config().gameName;
                      }});
    d.Add(
        FunctionDef{"wtik", T::Int, {}, [](Machine& m, const Args&) -> Value { return m.GetWorld().tick; }});
    d.Add(FunctionDef{
        "paws", T::Int, {}, [](Machine& m, const Args&) -> Value { return Flag(m.GetWorld().paused); }});
    // vmjr and vmnr are fixed answers that depend on neither the options nor the world.
    d.Add(FunctionDef{"vmjr", T::Int, {}, [](Machine&, const Args&) -> Value { return 2; }});
    d.Add(FunctionDef{"vmnr", T::Int, {}, [](Machine&, const Args&) -> Value { return 286; }});
    FunctionDef game{"game", T::Any, {T::String}, [](Machine& m, const Args& a) -> Value {
                         const auto found = m.GetWorld().gameVariables.find(m.String(a[0]));
                         // A name that was never set reads as the integer 0. The lookup uses find,
                         // so reading does not create an entry. The type is T::Any because a
                         // variable may hold any kind of value.
                         return found == m.GetWorld().gameVariables.end() ? Value{0} : found->second;
                     }};
    // The flag has to be set before Add is given the definition, which is why game and eame are
    // built as named objects first, unlike the other words.
    game.settable = true;
    d.Add(game);
    FunctionDef eame{"eame", T::Any, {T::String}, [](Machine& m, const Args& a) -> Value {
                         const auto found = m.GetWorld().engineVariables.find(m.String(a[0]));
                         // The same rule as for game, but on the engine's variables:
                         // "engine_community_edition" reads 0 when it is absent, which is also the
                         // option's value for not set.
                         return found == m.GetWorld().engineVariables.end() ? Value{0} : found->second;
                     }};
    eame.settable = true;
    d.Add(eame);
    // Counts bytes, so a character stored in several bytes counts several times.
    d.Add(FunctionDef{"strl", T::Int, {T::String}, [](Machine& m, const Args& a) -> Value {
                          return static_cast<std::int32_t>(m.String(a[0]).size());
                      }});
    d.Add(FunctionDef{"rand", T::Int, {T::Int, T::Int}, [](Machine& m, const Args& a) -> Value {
                          std::int32_t low = m.Int(a[0]);
                          std::int32_t high = m.Int(a[1]);
                          // The bounds may come in either order. The swap is required, as the
                          // distribution is undefined when the lower bound exceeds the upper one.
                          // Both ends can be drawn: 6 and 1 give 1 to 6.
                          if (low > high) {
                              std::swap(low, high);
                          }
                          // One generator serves all scripts of the process and starts from a
                          // constant, so a new process repeats the same sequence and --seed has no
                          // influence on it. It has no lock of its own and relies on scripts
                          // running one at a time.
                          static std::mt19937 random(7);
                          return std::uniform_int_distribution<std::int32_t>(low, high)(random);
                      }});
    // The name holds a space: the two words form one entry. Pausing stops the ticks of the main
    // loop, which still moves its clock forward meanwhile, so after "dbg: play" the missed ticks
    // are not made up.
    d.Add(CommandDef{"dbg: paws", {}, [](Machine& m, const Args&) { m.GetWorld().paused = true; }});
    d.Add(CommandDef{"dbg: play", {}, [](Machine& m, const Args&) { m.GetWorld().paused = false; }});
    // Calls Tick without looking at the pause flag, so a script can move a paused world step by
    // step. With --tick-ms 0 this is the only thing that moves it.
    d.Add(CommandDef{"dbg: tock", {}, [](Machine& m, const Args&) { m.GetWorld().Tick(); }});
    d.Add(FunctionDef{"gmap", T::Int, {T::Number, T::Number}, [](Machine& m, const Args& a) -> Value {
                          return m.GetWorld().MetaroomAt(m.Float(a[0]), m.Float(a[1]));
                      }});
    d.Add(CommandDef{"cmrp", {T::Int, T::Int, T::Int}, [](Machine& m, const Args& a) {
                         m.GetWorld().cameraX = m.Int(a[0]);
                         m.GetWorld().cameraY = m.Int(a[1]);
                         // The third argument has no effect on the camera, but it is still
                         // evaluated, so a mistake in it fails the script.
                         m.Int(a[2]);
                     }});
    d.Add(CommandDef{"cmrt", {T::Int}, [](Machine& m, const Args& a) {
                         // Evaluated only for its errors, like the last argument of cmrp.
                         m.Int(a[0]);
                         const Agent& agent = m.TargAgent("cmrt");
                         // The agent's position is a float and the camera's an integer, so the
                         // fraction is cut off: 1203.7 becomes 1203.
                         m.GetWorld().cameraX = static_cast<std::int32_t>(agent.x);
                         m.GetWorld().cameraY = static_cast<std::int32_t>(agent.y);
                     }});
    d.Add(FunctionDef{
        "cmrx", T::Int, {}, [](Machine& m, const Args&) -> Value { return m.GetWorld().cameraX; }});
    d.Add(FunctionDef{
        "cmry", T::Int, {}, [](Machine& m, const Args&) -> Value { return m.GetWorld().cameraY; }});

    // Creatures.
    d.Add(FunctionDef{"gtos", T::String, {T::Int}, [](Machine& m, const Args& a) -> Value {
                          const std::int32_t slot = m.Int(a[0]);
                          const Agent& agent = m.TargAgent("gtos");
                          // Only slot 0 of a creature holds a moniker. Another slot, or a target
                          // that is not a creature, gives an empty string and no error.
                          return slot == 0 && agent.creature ? agent.creature->moniker : std::string();
                      }});
    d.Add(FunctionDef{"hist name", T::String, {T::String}, [](Machine& m, const Args& a) -> Value {
                          const Creature* creature = ByMoniker(m, a[0]);
                          // An unknown moniker gives an empty name, the same as a creature that
                          // has none, so the name alone does not tell whether the creature exists.
                          return creature ? creature->name : std::string();
                      }});
    d.Add(FunctionDef{"hist gend", T::Int, {T::String}, [](Machine& m, const Args& a) -> Value {
                          const Creature* creature = ByMoniker(m, a[0]);
                          // Here -1 marks an unknown moniker; hist gnus answers 0 in that case.
                          return creature ? creature->sex : -1;
                      }});
    d.Add(FunctionDef{"hist gnus", T::Int, {T::String}, [](Machine& m, const Args& a) -> Value {
                          const Creature* creature = ByMoniker(m, a[0]);
                          return creature ? creature->genus : 0;
                      }});
    // From here to code the functions mostly read one field of the target creature. The cast
    // selects the integer form of a value, so outv prints it as an integer and arithmetic treats
    // it as one.
    d.Add(FunctionDef{"attn", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          const Creature& c = m.TargCreature("attn");
                          return static_cast<std::int32_t>(c.attention);
                      }});
    d.Add(FunctionDef{"decn", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          const Creature& c = m.TargCreature("decn");
                          return static_cast<std::int32_t>(c.decision);
                      }});
    d.Add(FunctionDef{"drv!", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          const Creature& c = m.TargCreature("drv!");
                          std::size_t best = 0;
                          for (std::size_t i = 1; i < c.drives.size(); ++i) {
                              // Finds the position of the highest drive, not its level. The
                              // comparison is strict, so the lowest index wins a tie: levels 0.2,
                              // 0.7, 0.7 give 1, and with all drives equal the answer is 0.
                              best = c.drives[i] > c.drives[best] ? i : best;
                          }
                          return static_cast<std::int32_t>(best);
                      }});
    d.Add(FunctionDef{"cage", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          const Creature& c = m.TargCreature("cage");
                          return static_cast<std::int32_t>(c.lifeStage);
                      }});
    d.Add(FunctionDef{"tage", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          const Creature& c = m.TargCreature("tage");
                          return static_cast<std::int32_t>(c.ageTicks);
                      }});
    d.Add(FunctionDef{"dead", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          const Creature& c = m.TargCreature("dead");
                          return static_cast<std::int32_t>(Flag(c.dead));
                      }});
    d.Add(FunctionDef{"aslp", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          const Creature& c = m.TargCreature("aslp");
                          return static_cast<std::int32_t>(Flag(c.asleep));
                      }});
    d.Add(FunctionDef{"drea", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          const Creature& c = m.TargCreature("drea");
                          return static_cast<std::int32_t>(Flag(c.dreaming));
                      }});
    d.Add(FunctionDef{"uncs", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          const Creature& c = m.TargCreature("uncs");
                          return static_cast<std::int32_t>(Flag(c.unconscious));
                      }});
    d.Add(FunctionDef{"zomb", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          const Creature& c = m.TargCreature("zomb");
                          return static_cast<std::int32_t>(Flag(c.zombie));
                      }});
    d.Add(FunctionDef{"mind", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          const Creature& c = m.TargCreature("mind");
                          return static_cast<std::int32_t>(Flag(c.mind));
                      }});
    d.Add(FunctionDef{"motr", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          const Creature& c = m.TargCreature("motr");
                          return static_cast<std::int32_t>(Flag(c.motor));
                      }});
    d.Add(FunctionDef{"dirn", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          const Creature& c = m.TargCreature("dirn");
                          return static_cast<std::int32_t>(c.direction);
                      }});
    d.Add(FunctionDef{"expr", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          const Creature& c = m.TargCreature("expr");
                          return static_cast<std::int32_t>(c.expression);
                      }});
    d.Add(FunctionDef{"byit", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          const Creature& c = m.TargCreature("byit");
                          return static_cast<std::int32_t>(Flag(c.canReach));
                      }});
    d.Add(FunctionDef{"ins#", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          const Creature& c = m.TargCreature("ins#");
                          return static_cast<std::int32_t>(c.instincts);
                      }});
    // codf, codg, cods and code read the four parts of one script identifier. A client that wants
    // a matching set should ask for them in a single script, since the world may tick between two
    // scripts.
    d.Add(FunctionDef{"codf", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          const Creature& c = m.TargCreature("codf");
                          return static_cast<std::int32_t>(c.scriptFamily);
                      }});
    d.Add(FunctionDef{"codg", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          const Creature& c = m.TargCreature("codg");
                          return static_cast<std::int32_t>(c.scriptGenus);
                      }});
    d.Add(FunctionDef{"cods", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          const Creature& c = m.TargCreature("cods");
                          return static_cast<std::int32_t>(c.scriptSpecies);
                      }});
    d.Add(FunctionDef{"code", T::Int, {}, [](Machine& m, const Args&) -> Value {
                          const Creature& c = m.TargCreature("code");
                          return static_cast<std::int32_t>(c.scriptEvent);
                      }});
    // With --no-invo the word is left out of the table altogether, so to a script it is an unknown
    // word and not a function that answers 0.
    if (invo) {
        d.Add(FunctionDef{"invo", T::Int, {}, [](Machine& m, const Args&) -> Value {
                              const Creature& c = m.TargCreature("invo");
                              return static_cast<std::int32_t>(c.involuntary);
                          }});
    }
    d.Add(FunctionDef{"iitt", T::Agent, {}, [](Machine& m, const Args&) -> Value {
                          const std::uint32_t id = m.TargCreature("iitt").attentionAgent;
                          // The creature stores only the id of the agent it attends to. That agent
                          // may have been removed since, so the id is looked up and null is given
                          // if nothing is found; held does the same.
                          return m.GetWorld().Find(id) ? AgentRef{id} : AgentRef{};
                      }});
    d.Add(FunctionDef{"held", T::Agent, {}, [](Machine& m, const Args&) -> Value {
                          const std::uint32_t id = m.TargCreature("held").heldAgent;
                          return m.GetWorld().Find(id) ? AgentRef{id} : AgentRef{};
                      }});
    // Sets the flag that the function dead reads. Unlike kill, this handler leaves the agent in
    // the world, where totl still counts it.
    d.Add(CommandDef{"dead", {}, [](Machine& m, const Args&) { m.TargCreature("dead").dead = true; }});
    d.Add(FunctionDef{"driv", T::Float, {T::Int}, [](Machine& m, const Args& a) -> Value {
                          // Drives are numbered 0 to 19. The 20 appears here and in the command
                          // below, and neither may exceed the number of levels that a creature
                          // holds.
                          const std::int32_t drive = Index(m, a[0], 20, "Drive");
                          return m.TargCreature("driv").drives[static_cast<std::size_t>(drive)];
                      }});
    d.Add(CommandDef{"driv", {T::Int, T::Float}, [](Machine& m, const Args& a) {
                         const std::int32_t drive = Index(m, a[0], 20, "Drive");
                         const float change = m.Float(a[1]);
                         float& level = m.TargCreature("driv").drives[static_cast<std::size_t>(drive)];
                         // The argument is a change and not a new level, and the sum is kept
                         // within 0 and 1: 0.9 plus 0.3 gives 1, and 0.1 minus 0.5 gives 0. To set
                         // a level exactly, a script has to work out the difference first.
                         level = std::min(1.0f, std::max(0.0f, level + change));
                     }});
    d.Add(FunctionDef{"chem", T::Float, {T::Int}, [](Machine& m, const Args& a) -> Value {
                          // Chemicals are numbered 0 to 255. Reading number 0 is allowed, although
                          // the command never changes it.
                          const std::int32_t chemical = Index(m, a[0], 256, "Chemical");
                          return m.TargCreature("chem").chemicals[static_cast<std::size_t>(chemical)];
                      }});
    d.Add(CommandDef{"chem", {T::Int, T::Float}, [](Machine& m, const Args& a) {
                         const std::int32_t chemical = Index(m, a[0], 256, "Chemical");
                         const float change = m.Float(a[1]);
                         Creature& creature = m.TargCreature("chem");
                         // The test comes after both arguments and the target have been resolved,
                         // so a bad amount or a missing creature is still an error for chemical 0;
                         // only the change itself is skipped.
                         if (chemical == 0) {
                             return; // chemical 0 is none
                         }
                         float& level = creature.chemicals[static_cast<std::size_t>(chemical)];
                         // Adds and limits to 0 to 1 in the same way as the driv command.
                         level = std::min(1.0f, std::max(0.0f, level + change));
                     }});

    // Brains.
    d.Add(CommandDef{"brn: dmpb", {}, [](Machine& m, const Args&) {
                         // The dump is appended to the output like any other text, so a script can
                         // write more before and after it. Its version and the form of its sizes
                         // come from the world's configuration and hold for all creatures alike.
                         const Creature& creature = m.TargCreature("brn: dmpb");
                         const WorldConfig& config = m.GetWorld().Config();
                         m.Output() +=
                             WriteBrainSpecification(creature.brain, config.dumpVersion, config.sizeForm);
                     }});
    d.Add(CommandDef{"brn: dmpl", {T::Int}, [](Machine& m, const Args& a) {
                         const Creature& creature = m.TargCreature("brn: dmpl");
                         // The limit is the number of lobes in this creature's brain, so the valid
                         // range differs between brain sizes.
                         const std::int32_t lobe =
                             Index(m, a[0], static_cast<std::int32_t>(creature.brain.lobes.size()), "Lobe");
                         m.Output() += WriteLobeDump(creature.brain.lobes[static_cast<std::size_t>(lobe)],
                                                     m.GetWorld().Config().dumpVersion);
                     }});
    d.Add(CommandDef{"brn: dmpt", {T::Int}, [](Machine& m, const Args& a) {
                         const Creature& creature = m.TargCreature("brn: dmpt");
                         const std::int32_t tract =
                             Index(m, a[0], static_cast<std::int32_t>(creature.brain.tracts.size()), "Tract");
                         // Lobe and tract dumps depend on the configured version only; the size
                         // form concerns the specification alone.
                         m.Output() += WriteTractDump(creature.brain.tracts[static_cast<std::size_t>(tract)],
                                                      m.GetWorld().Config().dumpVersion);
                     }});
    d.Add(CommandDef{"brn: setn", {T::Int, T::Int, T::Int, T::Float}, [](Machine& m, const Args& a) {
                         Creature& creature = m.TargCreature("brn: setn");
                         const std::int32_t lobe =
                             Index(m, a[0], static_cast<std::int32_t>(creature.brain.lobes.size()), "Lobe");
                         // The lobe has to be settled first, because the number of its neurons is
                         // the limit for the next index. The reference points into the creature's
                         // brain, so the write changes the live state that a later dump shows.
                         auto& neurons = creature.brain.lobes[static_cast<std::size_t>(lobe)].neurons;
                         const std::int32_t neuron =
                             Index(m, a[1], static_cast<std::int32_t>(neurons.size()), "Neuron");
                         // A neuron has eight states, 0 to 7. The new value replaces the old one
                         // and, unlike a drive or chemical, is not limited to a range here.
                         const std::int32_t state = Index(m, a[2], 8, "Neuron state");
                         neurons[static_cast<std::size_t>(neuron)].states[static_cast<std::size_t>(state)] =
                             m.Float(a[3]);
                     }});
    d.Add(CommandDef{
        "brn: setd", {T::Int, T::Int, T::Int, T::Float}, [](Machine& m, const Args& a) {
            Creature& creature = m.TargCreature("brn: setd");
            const std::int32_t tract =
                Index(m, a[0], static_cast<std::int32_t>(creature.brain.tracts.size()), "Tract");
            // Follows the same steps as setn, with a tract in place of the lobe and its dendrites
            // in place of the neurons.
            auto& dendrites = creature.brain.tracts[static_cast<std::size_t>(tract)].dendrites;
            const std::int32_t dendrite =
                Index(m, a[1], static_cast<std::int32_t>(dendrites.size()), "Dendrite");
            // Weights are numbered 0 to 7, and the value is stored as given.
            const std::int32_t weight = Index(m, a[2], 8, "Dendrite weight");
            dendrites[static_cast<std::size_t>(dendrite)].weights[static_cast<std::size_t>(weight)] =
                m.Float(a[3]);
        }});
    return d;
}

} // namespace Standin::Caos

/*
 * Turns macro text into a reply. RunMacro compiles the text against a Dialect's grammar, a Machine
 * walks the compiled blocks, and the Dialect calls the function registered for each command, which
 * in turn asks the Machine to evaluate arguments, assign places and print. A definition in the
 * grammar holds a handler number, an index into the Dialect's function tables, so grammar and
 * tables must grow together. Errors travel as exceptions up to RunMacro, which drops the output
 * but does not undo what the macro has already changed in the World.
 */
#include "standin/classic/ClassicCaos.h"

#include <charconv>
#include <limits>

namespace Standin::Classic {
namespace {

// Statements and loop rounds are counted together against this; it is a number of steps, not a
// time.
constexpr std::uint64_t stepLimit = 50000000;

// Keeps the low 32 bits. Callers compute in 64 bits first, where the sum, difference or product of
// two 32-bit values fits, so 2147483647 + 1 arrives as 2147483648 and leaves as -2147483648.
std::int32_t Wrap(std::int64_t value) {
    // The games' variables are 32-bit integers that wrap.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// Strings compare byte by byte, not by numeric value, so "10" comes before "9".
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
    // Reached by whatever operator was not matched above, so a new operator needs its own test
    // before this line.
    return left <= right;
}

} // namespace

std::string Decimal(std::int64_t value) {
    // The longest 64-bit number, -9223372036854775808, takes 20 characters. to_chars writes no
    // terminating zero, so the string's end has to come from result.ptr.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// --- Dialect -------------------------------------------------------------------------------------------

Dialect::Dialect(int game, int build) : game_(game), build_(build) {
    Caos::LexOptions lexing;
    lexing.commasSeparate = true;
    lexing.bracketText = true;
    grammar_.SetLexing(lexing);
}

void Dialect::Command(const std::string& name, std::vector<Type> params, CommandFn run) {
    Caos::CommandDef def;
    def.name = name;
    def.params = std::move(params);
    // The size before the push is the index the new function is about to get; pushing first would
    // make each definition point one past its own handler.
    def.handler = static_cast<int>(commands_.size());
    commands_.push_back(run);
    grammar_.Add(std::move(def));
}

void Dialect::Function(const std::string& name, Type result, std::vector<Type> params, FunctionFn eval) {
    Caos::FunctionDef def;
    def.name = name;
    def.result = result;
    def.params = std::move(params);
    def.handler = static_cast<int>(functions_.size());
    functions_.push_back(eval);
    // Every function gets a slot here, empty at first, so that one handler number serves both
    // functions_ and setters_. Set reads an empty slot as "cannot be set".
    setters_.push_back(nullptr);
    grammar_.Add(std::move(def));
}

void Dialect::Setter(const std::string& name, SetterFn set) {
    const Caos::FunctionDef* existing = grammar_.FindFunction(name);
    if (existing == nullptr) {
        throw std::logic_error("Setter for an unknown function " + name);
    }
    // Works on a copy and keeps its handler number, so reading the place still reaches the same
    // function while writing goes to the setter stored under that number.
    Caos::FunctionDef def = *existing;
    def.settable = true;
    setters_[static_cast<std::size_t>(def.handler)] = set;
    grammar_.Add(std::move(def));
}

// There are three cases. With asNumber, the name reads as an integer. Without it, a name the
// grammar does not know becomes a string function with no handler, which Eval answers from
// byteStrings_. Without it, a name added earlier keeps its function, so a comparison uses that
// value while "dde: getb" prints the text.
void Dialect::ByteString(const std::string& name, ByteStringFn text, FunctionFn asNumber) {
    byteStrings_.emplace_back(name, text);
    if (asNumber != nullptr) {
        Function(name, Type::Int, {}, asNumber);
    } else if (grammar_.FindFunction(name) == nullptr) {
        Function(name, Type::String, {}, nullptr);
    }
}

void Dialect::RunCommand(Machine& machine, const Caos::CommandDef& command, const Args& args) const {
    commands_.at(static_cast<std::size_t>(command.handler))(machine, args);
}

Value Dialect::Eval(Machine& machine, const Caos::FunctionDef& function, const Args& args) const {
    const FunctionFn eval = functions_.at(static_cast<std::size_t>(function.handler));
    if (eval != nullptr) {
        return eval(machine, args);
    }
    // A byte string read as a value: its text.
    for (const auto& [name, text] : byteStrings_) {
        if (name == function.name) {
            return text(machine);
        }
    }
    throw Caos::CaosError("No value for " + function.name);
}

void Dialect::Set(Machine& machine, const Caos::FunctionDef& function, const Args& args,
                  std::int32_t value) const {
    const SetterFn set = setters_.at(static_cast<std::size_t>(function.handler));
    if (set == nullptr) {
        throw Caos::CaosError(function.name + " cannot be set");
    }
    set(machine, args, value);
}

// Looks at the expression itself and does not evaluate it, because an evaluated argument would no
// longer tell which name was written. Literals and variables therefore have no byte string.
ByteStringFn Dialect::ByteStringOf(const Expr& expr) const {
    if (expr.kind != Expr::Kind::Call) {
        return nullptr;
    }
    for (const auto& [name, text] : byteStrings_) {
        if (name == expr.function->name) {
            return text;
        }
    }
    return nullptr;
}

// --- Machine -------------------------------------------------------------------------------------------

void Machine::Count() {
    // The increment comes first, so step 50000000 still runs and the next one throws. A reps of 10
    // rounds around one command costs 1 + 10 * 2 = 21 steps: the reps statement, then a round and
    // a command each time.
    if (++steps_ > stepLimit) {
        throw Caos::CaosError("Macro ran too long");
    }
}

void Machine::RequireBuild(int minimum, const std::string& command) const {
    // Because this is checked as the command runs, a newer command in a doif branch that is not
    // taken does no harm on an older build. Commands that ran before the refusal keep their effect
    // on the world.
    if (Build() < minimum) {
        throw Refusal("Unknown command " + command);
    }
}

// Resets the stop flag and nothing else: variables, targ, output and the step count carry over if
// a Machine runs twice. RunMacro makes a new Machine for each macro, which is why a macro starts
// with zeroed variables and no targ.
void Machine::Run(const Caos::Block& block) {
    stopped_ = false;
    RunBlock(block);
}

// Nested blocks run by recursion. A stop at any depth sets stopped_, and the enclosing blocks and
// loops each check it and return, so nothing after the stop runs.
void Machine::RunBlock(const Caos::Block& block) {
    using Caos::Statement;
    for (const Statement& statement : block) {
        if (stopped_) {
            return;
        }
        Count();
        switch (statement.kind) {
        case Statement::Kind::Command:
            dialect_.RunCommand(*this, *statement.command, statement.args);
            break;
        case Statement::Kind::Stop:
            stopped_ = true;
            return;
        case Statement::Kind::Doif: {
            bool taken = false;
            // Branches are tried in order and the first true one ends the search, so later
            // conditions are not even evaluated and cannot raise an error.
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
            // The unids are gathered before the first round because the body may add or remove
            // objects, which could upset a walk over world_.objects. Objects that the body adds
            // are therefore not visited.
            std::vector<std::int32_t> matches;
            for (const auto& [unid, object] : world_.objects) {
                // Zero matches everything at its level: 4 0 0 visits every object of family 4, and
                // 0 0 0 visits every object.
                if ((family == 0 || object.family == family) && (genus == 0 || object.genus == genus) &&
                    (species == 0 || object.species == species)) {
                    matches.push_back(unid);
                }
            }
            for (const std::int32_t unid : matches) {
                if (world_.Find(unid) == nullptr) {
                    continue; // removed by an earlier round
                }
                targ_ = unid;
                RunBlock(statement.body);
                if (stopped_) {
                    return;
                }
            }
            // As in the games, targ is the macro's owner afterwards, and an injected macro has none.
            targ_ = 0;
            break;
        }
        case Statement::Kind::Reps: {
            // Evaluated once, so changing the variable inside the body does not change the number
            // of rounds. A count of 0 skips the body.
            const std::int32_t times = Int(statement.args[0]);
            if (times < 0) {
                throw Caos::CaosError("reps needs a count of 0 or more");
            }
            for (std::int32_t i = 0; i < times && !stopped_; ++i) {
                Count();
                RunBlock(statement.body);
            }
            break;
        }
        case Statement::Kind::LoopUntil:
            // The body runs before the first test, so at least once. After a stop the condition is
            // not evaluated.
            do {
                Count();
                RunBlock(statement.body);
            } while (!stopped_ && !Test(statement.until));
            break;
        case Statement::Kind::LoopEver:
            while (!stopped_) {
                // Counting the round itself makes a loop with an empty body reach the step limit
                // too; without it such a loop would spin for good.
                Count();
                RunBlock(statement.body);
            }
            break;
        }
    }
}

// Clauses combine strictly from left to right, with no precedence of "and" over "or": 1 = 1 or 1 =
// 1 and 1 = 2 is (true or true) and false, hence false. Both sides of every clause are evaluated
// even when the result is already settled, so a bad targ in a later clause is still an error. A
// condition without clauses is false.
bool Machine::Test(const Caos::Condition& condition) {
    bool result = false;
    bool first = true;
    for (const Caos::Condition::Clause& clause : condition.clauses) {
        const Value left = Eval(clause.left);
        const Value right = Eval(clause.right);
        bool value = false;
        if (std::holds_alternative<std::int32_t>(left) && std::holds_alternative<std::int32_t>(right)) {
            value = Ordered(std::get<std::int32_t>(left), clause.op, std::get<std::int32_t>(right));
        } else if (std::holds_alternative<std::string>(left) && std::holds_alternative<std::string>(right)) {
            value = Ordered(std::get<std::string>(left), clause.op, std::get<std::string>(right));
        } else {
            throw Caos::CaosError("Incompatible types in a comparison");
        }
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

Value Machine::Eval(const Expr& expr) {
    switch (expr.kind) {
    case Expr::Kind::Literal:
        return expr.literal;
    case Expr::Kind::LocalVariable:
        // The index is used unchecked and must lie in 0 to 99, the size of variables_.
        return variables_[static_cast<std::size_t>(expr.index)];
    case Expr::Kind::ObjectVariable:
        return TargObject("ov").objectVariables[static_cast<std::size_t>(expr.index)];
    case Expr::Kind::Call:
        return dialect_.Eval(*this, *expr.function, expr.args);
    }
    return {};
}

std::int32_t Machine::Int(const Expr& expr) {
    const Value value = Eval(expr);
    if (const auto* integer = std::get_if<std::int32_t>(&value)) {
        return *integer;
    }
    // The games know integers only.
    throw Caos::CaosError("Expected an integer");
}

std::string Machine::Text(const Expr& expr) {
    // Not const, so that the text can be moved out of this local copy.
    Value value = Eval(expr);
    if (auto* text = std::get_if<std::string>(&value)) {
        return std::move(*text);
    }
    throw Caos::CaosError("Expected a string");
}

void Machine::Assign(const Expr& place, std::int32_t value) {
    switch (place.kind) {
    case Expr::Kind::LocalVariable:
        variables_[static_cast<std::size_t>(place.index)] = value;
        return;
    case Expr::Kind::ObjectVariable:
        TargObject("ov").objectVariables[static_cast<std::size_t>(place.index)] = value;
        return;
    case Expr::Kind::Call:
        // The arguments go on as expressions; evaluating them is left to the setter.
        dialect_.Set(*this, *place.function, place.args, value);
        return;
    case Expr::Kind::Literal:
        break;
    }
    throw Caos::CaosError("Not a variable");
}

Object& Machine::TargObject(const char* what) {
    // targ_ is a number, not a pointer, and is looked up on each use. A target removed earlier in
    // the macro thus gives an error here instead of a dangling reference.
    Object* object = world_.Find(targ_);
    if (object == nullptr) {
        throw Caos::CaosError(std::string("Invalid targ for ") + what);
    }
    return *object;
}

Creature& Machine::TargCreature(const char* what) {
    Object& object = TargObject(what);
    if (!object.creature) {
        throw Caos::CaosError(std::string("targ is not a creature for ") + what);
    }
    return *object.creature;
}

void Machine::Put(std::string_view value) {
    output_.append(value);
    output_.push_back('|');
}

void Machine::PutNumber(std::int64_t value) {
    Put(Decimal(value));
}

std::string Machine::TakeReply() {
    std::string reply = std::move(output_);
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    output_.clear();
    // Takes off one separator at most. Printing a, b and an empty value collects "a|b||" and
    // replies "a|b|", so the empty last value can still be told apart.
    if (!reply.empty() && reply.back() == '|') {
        reply.pop_back();
    }
    return reply;
}

// --- Core commands -------------------------------------------------------------------------------------

void AddCoreCommands(Dialect& dialect) {
    // inst makes the rest of a macro one instant; a stand-in's macro is one anyway.
    dialect.Command("inst", {}, [](Machine&, const Args&) {});
    dialect.Command("setv", {Type::Variable, Type::Int},
                    [](Machine& m, const Args& a) { m.Assign(a[0], m.Int(a[1])); });
    dialect.Command("addv", {Type::Variable, Type::Int}, [](Machine& m, const Args& a) {
        m.Assign(a[0], Wrap(static_cast<std::int64_t>(m.Int(a[0])) + m.Int(a[1])));
    });
    dialect.Command("subv", {Type::Variable, Type::Int}, [](Machine& m, const Args& a) {
        m.Assign(a[0], Wrap(static_cast<std::int64_t>(m.Int(a[0])) - m.Int(a[1])));
    });
    dialect.Command("mulv", {Type::Variable, Type::Int}, [](Machine& m, const Args& a) {
        // 65536 times 65536 is 4294967296 in 64 bits, and Wrap brings it to 0.
        m.Assign(a[0], Wrap(static_cast<std::int64_t>(m.Int(a[0])) * m.Int(a[1])));
    });
    // Any number is accepted here. If no object has it, reading targ gives 0, and commands that
    // need the object fail through TargObject.
    dialect.Command("targ", {Type::Int}, [](Machine& m, const Args& a) { m.SetTarg(m.Int(a[0])); });
    dialect.Function("targ", Type::Int, {}, [](Machine& m, const Args&) -> Value {
        return m.GetWorld().Find(m.Targ()) != nullptr ? m.Targ() : 0;
    });
    dialect.Command("dde: puts", {Type::String}, [](Machine& m, const Args& a) {
        const std::string text = m.Text(a[0]);
        m.Put(text);
        // The tick-at knob: the world moves on in the middle of a macro, as a game's clock can.
        World& world = m.GetWorld();
        // Only a puts of exactly tickAt is counted, since the text is compared before the
        // increment. With tickAtNth 3 the third such puts ticks the world once; with 0 each of
        // them does. The count lives in the World, so it continues from one macro to the next.
        if (!world.tickAt.empty() && text == world.tickAt &&
            (++world.tickAtSeen == world.tickAtNth || world.tickAtNth == 0)) {
            world.Tick();
        }
    });
    dialect.Command("dde: putv", {Type::Int}, [](Machine& m, const Args& a) { m.PutNumber(m.Int(a[0])); });
    dialect.Command("dde: getb", {Type::Any}, [](Machine& m, const Args& a) {
        const ByteStringFn text = m.GetDialect().ByteStringOf(a[0]);
        if (text == nullptr) {
            throw Caos::CaosError("dde: getb needs a byte string");
        }
        m.Put(text(m));
    });
    dialect.Function("vrsn", Type::Int, {}, [](Machine& m, const Args&) -> Value { return m.Build(); });
    dialect.Function("fmly", Type::Int, {},
                     [](Machine& m, const Args&) -> Value { return m.TargObject("fmly").family; });
    dialect.Function("gnus", Type::Int, {},
                     [](Machine& m, const Args&) -> Value { return m.TargObject("gnus").genus; });
    dialect.Function("spcs", Type::Int, {},
                     [](Machine& m, const Args&) -> Value { return m.TargObject("spcs").species; });
    dialect.Function("unid", Type::Int, {},
                     [](Machine& m, const Args&) -> Value { return m.TargObject("unid").unid; });
}

MacroOutcome RunMacro(const std::string& macro, const Dialect& dialect, World& world) {
    MacroOutcome outcome;
    auto refuse = [&](const std::string& text) {
        // An empty refusal reply means that the dialect has no special answer, so the refusal
        // becomes an ordinary failure carrying the error text.
        if (dialect.RefusalReply().empty()) {
            outcome = {MacroOutcome::Kind::Failed, text};
        } else {
            outcome = {MacroOutcome::Kind::Refused, dialect.RefusalReply()};
        }
    };
    Caos::Block block;
    try {
        // Compiling the whole text before a Machine exists means that a macro with a syntax error
        // has no effect on the world.
        block = Caos::Compile(macro, dialect.Grammar());
    } catch (const Caos::CaosError& error) {
        refuse(error.what());
        return outcome;
    }
    Machine machine(dialect, world);
    try {
        machine.Run(block);
        outcome.reply = machine.TakeReply();
    } catch (const Refusal& refusal) {
        refuse(refusal.what());
    } catch (const Caos::CaosError& error) {
        // As the games do: the output so far is dropped, the reply is the error.
        outcome = {MacroOutcome::Kind::Failed, error.what()};
    }
    return outcome;
}

} // namespace Standin::Classic

#pragma once
// The stand-in's CAOS interpreter for Creatures 1 and 2 macros: the shared lexer and compiler of
// standin/caos/ with the classic way of writing (commas between commands, [text] strings), the flow
// constructs (doif/else/endi, enum/next, reps/repe, loop/untl), integer variables va00 to va99 and the
// object variables ov00 to ov99 of targ, targ itself, the "dde:" output commands, and a machine that runs a
// compiled macro against a classic World as one instant.
//
// How a dialect plugs in: a game's dialect is a function that makes a Dialect for one game and build,
// calls AddCoreCommands (the commands both games share), then adds its own commands and functions with
// Command, Function (Setter makes a function a place that setv writes) and ByteString (a text that
// "dde: getb" prints), each a plain function over the Machine. Commands that only some builds have check
// Machine::RequireBuild, so that one macro compiles on every build and a build without the command
// refuses it only when it runs. RunMacro compiles and runs one macro; the server turns its outcome into
// a reply. MakeC2Dialect (C2Dialect.cpp) is the example.
//
// Output: every value a "dde: put" command prints is followed by "|"; a command that prints a section
// of several values writes each with its "|" (PutText). The reply drops the last "|", so the values read
// "a|b|c" with no "|" after the last, as the games hand them over.

#include "standin/caos/CaosScript.h"
#include "standin/classic/ClassicWorld.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Standin::Classic {

class Machine;
using Caos::Args;
using Caos::Expr;
using Caos::Type;
using Caos::Value;

using CommandFn = void (*)(Machine&, const Args&);
using FunctionFn = Value (*)(Machine&, const Args&);
using SetterFn = void (*)(Machine&, const Args&, std::int32_t);
using ByteStringFn = std::string (*)(Machine&);

// The game refuses a macro as a whole (it shows its error dialog): a macro that does not compile, or a
// command this build does not have.
class Refusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Dialect {
public:
    Dialect(int game, int build);

    int Game() const { return game_; }
    int Build() const { return build_; }

    void Command(const std::string& name, std::vector<Type> params, CommandFn run);
    void Function(const std::string& name, Type result, std::vector<Type> params, FunctionFn eval);
    // Makes the function `name` (added before) a place that setv, addv and subv write.
    void Setter(const std::string& name, SetterFn set);
    // What "dde: getb name" prints; `name` is also added as a function (of its integer value when
    // `asNumber` is given, else of the text) so that macros can compare it.
    void ByteString(const std::string& name, ByteStringFn text, FunctionFn asNumber = nullptr);

    // What a refused macro is answered with: Creatures 2 answers "0000" and shows its error dialog;
    // empty: the refusal is a failed macro with the error text.
    void SetRefusalReply(std::string reply) { refusalReply_ = std::move(reply); }
    const std::string& RefusalReply() const { return refusalReply_; }

    const Caos::Dialect& Grammar() const { return grammar_; }
    void RunCommand(Machine& machine, const Caos::CommandDef& command, const Args& args) const;
    Value Eval(Machine& machine, const Caos::FunctionDef& function, const Args& args) const;
    void Set(Machine& machine, const Caos::FunctionDef& function, const Args& args, std::int32_t value) const;
    // The byte string of a "dde: getb" argument, or nullptr when the expression names none.
    ByteStringFn ByteStringOf(const Expr& expr) const;

private:
    int game_;
    int build_;
    std::string refusalReply_;
    Caos::Dialect grammar_;
    std::vector<CommandFn> commands_;
    std::vector<FunctionFn> functions_;
    std::vector<SetterFn> setters_;
    std::vector<std::pair<std::string, ByteStringFn>> byteStrings_;
};

// The commands and functions of both games: inst, setv, addv, subv, targ (command and function), the
// "dde: puts", "dde: putv" and "dde: getb" output commands, vrsn, and the classifier of targ (fmly, gnus,
// spcs, unid).
void AddCoreCommands(Dialect& dialect);

class Machine {
public:
    Machine(const Dialect& dialect, World& world) : dialect_(dialect), world_(world) {}

    // Runs a compiled macro; throws Caos::CaosError on a run-time error and Refusal when a command is
    // refused. A macro that runs too long is an error (the game would hang; a stand-in should not).
    void Run(const Caos::Block& block);

    World& GetWorld() { return world_; }
    const Dialect& GetDialect() const { return dialect_; }
    int Build() const { return dialect_.Build(); }
    // Refuses the running command unless the build is at least `minimum`.
    void RequireBuild(int minimum, const std::string& command) const;

    Value Eval(const Expr& expr);
    std::int32_t Int(const Expr& expr);
    std::string Text(const Expr& expr);
    // Writes a variable, an object variable of targ, or a game place such as paus.
    void Assign(const Expr& place, std::int32_t value);

    std::int32_t Targ() const { return targ_; }
    void SetTarg(std::int32_t unid) { targ_ = unid; }
    // The target object or creature, or a run-time error naming what needed it.
    Object& TargObject(const char* what);
    Creature& TargCreature(const char* what);

    // One printed value, followed by its separator.
    void Put(std::string_view value);
    void PutNumber(std::int64_t value);
    // A section that already ends each of its values with "|".
    void PutText(std::string_view text) { output_.append(text); }
    // The reply: the output without its last separator.
    std::string TakeReply();

private:
    void RunBlock(const Caos::Block& block);
    bool Test(const Caos::Condition& condition);
    void Count();

    const Dialect& dialect_;
    World& world_;
    std::array<std::int32_t, 100> variables_{};
    std::int32_t targ_ = 0;
    std::string output_;
    std::uint64_t steps_ = 0;
    bool stopped_ = false;
};

struct MacroOutcome {
    enum class Kind {
        Ran,     // `reply` is the macro's output
        Failed,  // a run-time error: `reply` is the game's error text
        Refused, // the game refused the macro: `reply` is the dialect's refusal reply, or the error text
    };
    Kind kind = Kind::Ran;
    std::string reply;
};

// Compiles and runs one macro; the caller holds the world's lock.
MacroOutcome RunMacro(const std::string& macro, const Dialect& dialect, World& world);

// Numbers as the games print them, in the C locale's form.
std::string Decimal(std::int64_t value);

} // namespace Standin::Classic

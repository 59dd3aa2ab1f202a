#pragma once
// A compiled CAOS script: statements (commands and the flow constructs doif, enum, reps and loop) whose
// arguments are expressions (literals, variables and function calls), checked against the typed
// signatures of a dialect before anything runs, as the game compiles a script before running it.

#include "standin/caos/CaosLexer.h"
#include "standin/caos/CaosValue.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Standin::Caos {

class Machine;
struct Expr;
using Args = std::vector<Expr>;

struct FunctionDef {
    std::string name;
    Type result = Type::Any;
    std::vector<Type> params;
    Value (*eval)(Machine&, const Args&) = nullptr;
    // A function that is also a place: setv game "name" 1.
    bool settable = false;
    // Dialects that another machine runs (Creatures 1 and 2) leave `eval` empty and number their functions
    // here instead.
    int handler = -1;
};

struct CommandDef {
    std::string name;
    std::vector<Type> params;
    void (*run)(Machine&, const Args&) = nullptr;
    int handler = -1; // as FunctionDef::handler
};

struct Expr {
    enum class Kind { Literal, LocalVariable, ObjectVariable, Call };
    Kind kind = Kind::Literal;
    Type type = Type::Any;
    Value literal;
    int index = 0; // va and ov number
    const FunctionDef* function = nullptr;
    Args args;
};

struct Condition {
    struct Clause {
        Expr left;
        std::string op; // = <> > < >= <=
        Expr right;
        bool orWithPrevious = false;
    };
    std::vector<Clause> clauses;
};

struct Statement;
using Block = std::vector<Statement>;

struct Statement {
    enum class Kind { Command, Doif, Enum, Reps, LoopUntil, LoopEver, Stop };
    Kind kind = Kind::Command;
    const CommandDef* command = nullptr;
    Args args;                                         // a command's, enum's three, reps' count
    std::vector<std::pair<Condition, Block>> branches; // doif and its elifs
    Block elseBlock;
    Block body; // enum, reps, loop
    Condition until;
};

// The commands and functions a script may use. Names of two words ("brn: dmpl", "hist name") are kept
// with one blank between them.
class Dialect {
public:
    void Add(CommandDef command);
    void Add(FunctionDef function);
    const CommandDef* FindCommand(const std::string& name) const;
    const FunctionDef* FindFunction(const std::string& name) const;
    // Whether a word starts a two-word name ("brn:", "hist").
    bool IsNamespace(const std::string& word) const;
    void SetLexing(const LexOptions& options) { lexing_ = options; }
    const LexOptions& Lexing() const { return lexing_; }

private:
    LexOptions lexing_;
    std::map<std::string, CommandDef> commands_;
    std::map<std::string, FunctionDef> functions_;
    std::map<std::string, int> namespaces_;
};

// Compiles a script; throws CaosError naming what is wrong (an unknown command or function, a missing or
// mistyped argument, an unclosed block).
Block Compile(const std::string& script, const Dialect& dialect);

} // namespace Standin::Caos

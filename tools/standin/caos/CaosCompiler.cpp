/*
 * Turns script text into a tree of statements, using a dialect that says which commands and
 * functions exist and what each takes. Compile tokenises the text and hands the tokens to a
 * recursive-descent Parser, whose cursor only moves forward. Blocks hold statements, statements
 * hold arguments and nested blocks, and arguments are checked against the declared types as they
 * are read. The first error throws CaosError and no partial tree is returned. The dialect must be
 * filled before compiling, because names are resolved during parsing.
 */
#include "standin/caos/CaosLexer.h"
#include "standin/caos/CaosScript.h"

#include <set>

namespace Standin::Caos {

// Registers a command under its full name. A two-word name also records its first word, which is
// how PeekName later knows to join two tokens. Adding the same name again replaces the earlier
// definition.
void Dialect::Add(CommandDef command) {
    const std::size_t blank = command.name.find(' ');
    if (blank != std::string::npos) {
        ++namespaces_[command.name.substr(0, blank)];
    }
    // The key is copied out first, so it does not depend on the object being moved from.
    std::string name = command.name;
    commands_[name] = std::move(command);
}

void Dialect::Add(FunctionDef function) {
    const std::size_t blank = function.name.find(' ');
    if (blank != std::string::npos) {
        ++namespaces_[function.name.substr(0, blank)];
    }
    std::string name = function.name;
    functions_[name] = std::move(function);
}

// Returns a pointer into the dialect's own table, or null for an unknown name, which the parser
// turns into an error.
const CommandDef* Dialect::FindCommand(const std::string& name) const {
    const auto found = commands_.find(name);
    return found == commands_.end() ? nullptr : &found->second;
}

const FunctionDef* Dialect::FindFunction(const std::string& name) const {
    const auto found = functions_.find(name);
    return found == functions_.end() ? nullptr : &found->second;
}

// A word ending in a colon counts as a namespace even if nothing is registered under it, so an
// unknown pair is reported by both words.
bool Dialect::IsNamespace(const std::string& word) const {
    return namespaces_.count(word) > 0 || (!word.empty() && word.back() == ':');
}

namespace {

// Words that only make sense as the end or middle of a block. ParseBlock consumes the ones it is
// waiting for, so any that reaches ParseStatement is out of place.
const std::set<std::string> blockWords = {"elif", "else", "endi", "next", "repe", "untl", "ever"};

std::string TypeName(Type type) {
    switch (type) {
    case Type::Int:
        return "an integer";
    case Type::Float:
        return "a float";
    case Type::Number:
        return "a number";
    case Type::String:
        return "a string";
    case Type::Agent:
        return "an agent";
    case Type::Variable:
        return "a variable";
    case Type::Any:
        break;
    }
    return "a value";
}

// Decides at compile time whether an expression may fill a parameter. The numeric types are
// interchangeable, so 1.5 passes for an Int parameter while a string literal does not.
bool Accepts(Type expected, const Expr& expr) {
    const Type actual = expr.type;
    // A Variable parameter needs something that can be assigned to, so the kind of expression
    // decides and its value type is ignored. This test must precede the Any test, or a call of
    // type Any that is not settable would pass.
    if (expected == Type::Variable) {
        return expr.kind == Expr::Kind::LocalVariable || expr.kind == Expr::Kind::ObjectVariable ||
               (expr.kind == Expr::Kind::Call && expr.function->settable);
    }
    if (expected == Type::Any || actual == Type::Any) {
        return true;
    }
    const bool numeric = actual == Type::Int || actual == Type::Float || actual == Type::Number;
    switch (expected) {
    case Type::Int:
    case Type::Float:
    case Type::Number:
        return numeric;
    default:
        return expected == actual;
    }
}

// Two-digit variable names: va00 to va99, ov00 to ov99.
bool VariableIndex(const std::string& word, const char* prefix, int& index) {
    // The length is tested first, so the indexing below stays in range. "va07" gives 0 * 10 + 7 =
    // 7, while "va7" and "va100" are refused and end up looked up as function names.
    if (word.size() != 4 || word.compare(0, 2, prefix) != 0 || word[2] < '0' || word[2] > '9' ||
        word[3] < '0' || word[3] > '9') {
        return false;
    }
    index = (word[2] - '0') * 10 + (word[3] - '0');
    return true;
}

// Deeper nesting than any script needs; the limit keeps a hostile script from exhausting the stack.
constexpr int maxDepth = 200;

class Parser {
public:
    Parser(std::vector<Token> tokens, const Dialect& dialect)
        : tokens_(std::move(tokens)), dialect_(dialect) {
        // The shared-memory interface's request may start with the word "execute".
        if (!tokens_.empty() && tokens_[0].kind == Token::Kind::Word && tokens_[0].text == "execute") {
            // Skipping the word here means a script of nothing else compiles to an empty block.
            // Anywhere later, "execute" is treated like any other word.
            pos_ = 1;
        }
    }

    Block ParseScript() {
        std::string found;
        return ParseBlock({}, found);
    }

private:
    bool AtEnd() const { return pos_ >= tokens_.size(); }
    const Token& Peek() const { return tokens_[pos_]; }
    std::string Where() const {
        const int line = AtEnd() ? (tokens_.empty() ? 1 : tokens_.back().line) : Peek().line;
        return " (line " + std::to_string(line) + ")";
    }

    // The name at the cursor, two words for a namespace; `used` tokens make it.
    std::string PeekName(std::size_t& used) const {
        const Token& first = Peek();
        used = 1;
        if (dialect_.IsNamespace(first.text) && pos_ + 1 < tokens_.size() &&
            tokens_[pos_ + 1].kind == Token::Kind::Word) {
            used = 2;
            return first.text + " " + tokens_[pos_ + 1].text;
        }
        return first.text;
    }

    // Reads statements until one of the terminators, consumes it and reports it in `found`. An
    // empty set marks the top level, where the end of the tokens is the normal way out.
    Block ParseBlock(const std::set<std::string>& terminators, std::string& found) {
        Block block;
        for (;;) {
            if (AtEnd()) {
                if (!terminators.empty()) {
                    // The set is sorted, so its last element is the closing word to name: "endi"
                    // out of elif, else and endi, and "untl" out of ever and untl.
                    throw CaosError("Missing " + *terminators.rbegin() + " at the end of the script");
                }
                return block;
            }
            const Token& token = Peek();
            if (token.kind == Token::Kind::Word && terminators.count(token.text) > 0) {
                found = token.text;
                ++pos_;
                return block;
            }
            block.push_back(ParseStatement());
        }
    }

    // Counts the nesting of blocks and expressions while a parse function runs.
    struct Nest {
        // Every statement and expression adds one level for as long as it is being parsed. A
        // command whose argument is a call with a literal argument reaches depth 3; statements
        // that follow one another add nothing.
        explicit Nest(Parser& parser) : parser_(parser) {
            if (++parser_.depth_ > maxDepth) {
                throw CaosError("Script nests too deeply" + parser_.Where());
            }
        }
        ~Nest() { --parser_.depth_; }
        Parser& parser_;
    };

    Statement ParseStatement() {
        const Nest nest(*this);
        const Token& token = Peek();
        if (token.kind != Token::Kind::Word) {
            throw CaosError(
                "Expected a command, found " +
                (token.kind == Token::Kind::String ? "\"" + token.text + "\"" : std::string("a value")) +
                Where());
        }
        Statement statement;
        const std::string word = token.text;
        if (blockWords.count(word) > 0) {
            throw CaosError("Unexpected " + word + Where());
        }
        std::string found;
        if (word == "doif") {
            ++pos_;
            statement.kind = Statement::Kind::Doif;
            // Condition and block are parsed into locals because the order in which function
            // arguments are evaluated is unspecified, and the condition must be read first.
            Condition condition = ParseCondition();
            Block block = ParseBlock({"elif", "else", "endi"}, found);
            statement.branches.emplace_back(std::move(condition), std::move(block));
            // Each ParseBlock call overwrites `found`, which drives the chain. The loop keeps a
            // long run of elif branches from adding depth.
            while (found == "elif") {
                Condition more = ParseCondition();
                Block next = ParseBlock({"elif", "else", "endi"}, found);
                statement.branches.emplace_back(std::move(more), std::move(next));
            }
            if (found == "else") {
                // Only endi is accepted from here, so an elif or a second else is reported as
                // unexpected.
                statement.elseBlock = ParseBlock({"endi"}, found);
            }
            return statement;
        }
        if (word == "enum") {
            ++pos_;
            statement.kind = Statement::Kind::Enum;
            for (int i = 0; i < 3; ++i) {
                statement.args.push_back(ParseArgument(Type::Int, "enum", i + 1));
            }
            statement.body = ParseBlock({"next"}, found);
            return statement;
        }
        if (word == "reps") {
            ++pos_;
            statement.kind = Statement::Kind::Reps;
            statement.args.push_back(ParseArgument(Type::Int, "reps", 1));
            statement.body = ParseBlock({"repe"}, found);
            return statement;
        }
        if (word == "loop") {
            ++pos_;
            // The closing word decides the kind of loop, so the kind is set after the body. The
            // condition of untl comes after that word.
            statement.body = ParseBlock({"untl", "ever"}, found);
            if (found == "untl") {
                statement.kind = Statement::Kind::LoopUntil;
                statement.until = ParseCondition();
            } else {
                statement.kind = Statement::Kind::LoopEver;
            }
            return statement;
        }
        if (word == "stop") {
            ++pos_;
            statement.kind = Statement::Kind::Stop;
            return statement;
        }
        std::size_t used = 1;
        const std::string name = PeekName(used);
        const CommandDef* command = dialect_.FindCommand(name);
        if (command == nullptr) {
            throw CaosError("Unknown command: " + name + Where());
        }
        pos_ += used;
        statement.command = command;
        // The script has no separators between arguments, so the parameter list alone decides
        // where a command ends. A surplus literal is then met as the start of a statement and
        // rejected.
        for (std::size_t i = 0; i < command->params.size(); ++i) {
            statement.args.push_back(ParseArgument(command->params[i], name, static_cast<int>(i + 1)));
        }
        return statement;
    }

    // Checks for the end of the tokens before ParseExpr, which reads the current token
    // unconditionally. Go through this method rather than calling ParseExpr directly.
    Expr ParseArgument(Type expected, const std::string& owner, int number) {
        if (AtEnd()) {
            throw CaosError("Missing argument " + std::to_string(number) + " of " + owner + ": expected " +
                            TypeName(expected) + Where());
        }
        Expr expr = ParseExpr();
        if (!Accepts(expected, expr)) {
            throw CaosError("Argument " + std::to_string(number) + " of " + owner + " must be " +
                            TypeName(expected) + Where());
        }
        return expr;
    }

    Expr ParseExpr() {
        const Nest nest(*this);
        const Token& token = Peek();
        Expr expr;
        switch (token.kind) {
        case Token::Kind::Int:
            ++pos_;
            expr.type = Type::Int;
            expr.literal = token.integer;
            return expr;
        case Token::Kind::Float:
            ++pos_;
            expr.type = Type::Float;
            expr.literal = token.real;
            return expr;
        case Token::Kind::String:
            ++pos_;
            expr.type = Type::String;
            expr.literal = token.text;
            return expr;
        case Token::Kind::ByteString:
            throw CaosError("A byte string is not accepted here" + Where());
        case Token::Kind::Word:
            break;
        }
        int index = 0;
        // Variable names are tried before the dialect, so a function with a name such as "va00"
        // could never be reached.
        if (VariableIndex(token.text, "va", index)) {
            ++pos_;
            expr.kind = Expr::Kind::LocalVariable;
            expr.index = index;
            return expr;
        }
        if (VariableIndex(token.text, "ov", index)) {
            ++pos_;
            expr.kind = Expr::Kind::ObjectVariable;
            expr.index = index;
            return expr;
        }
        std::size_t used = 1;
        const std::string name = PeekName(used);
        const FunctionDef* function = dialect_.FindFunction(name);
        if (function == nullptr) {
            throw CaosError("Unknown function: " + name + Where());
        }
        pos_ += used;
        expr.kind = Expr::Kind::Call;
        expr.function = function;
        expr.type = function->result;
        // Calls are written in prefix form without brackets, so each argument may itself be a call
        // that takes its own arguments first.
        for (std::size_t i = 0; i < function->params.size(); ++i) {
            expr.args.push_back(ParseArgument(function->params[i], name, static_cast<int>(i + 1)));
        }
        return expr;
    }

    // Builds a flat list of clauses, each marked with how it joins the one before. "a = 1 or b = 2
    // and c = 3" gives the flags false, true, false; no grouping is recorded here.
    Condition ParseCondition() {
        Condition condition;
        bool orWithPrevious = false;
        for (;;) {
            Condition::Clause clause;
            clause.orWithPrevious = orWithPrevious;
            clause.left = ParseArgument(Type::Any, "the condition", 1);
            if (AtEnd() || Peek().kind != Token::Kind::Word) {
                throw CaosError("Expected a comparison operator" + Where());
            }
            // Both spellings of an operator map to the symbol, so users of the tree need to handle
            // only six.
            static const std::map<std::string, std::string> operators = {
                {"=", "="}, {"eq", "="}, {"<>", "<>"}, {"ne", "<>"}, {">", ">"},   {"gt", ">"},
                {"<", "<"}, {"lt", "<"}, {">=", ">="}, {"ge", ">="}, {"<=", "<="}, {"le", "<="},
            };
            const auto op = operators.find(Peek().text);
            if (op == operators.end()) {
                throw CaosError("Expected a comparison operator, found " + Peek().text + Where());
            }
            ++pos_;
            clause.op = op->second;
            clause.right = ParseArgument(Type::Any, "the condition", 2);
            condition.clauses.push_back(std::move(clause));
            // Any word other than and/or ends the condition and is left for the caller, which is
            // why a doif body needs no opening word.
            if (!AtEnd() && Peek().kind == Token::Kind::Word &&
                (Peek().text == "and" || Peek().text == "or")) {
                orWithPrevious = Peek().text == "or";
                ++pos_;
                continue;
            }
            return condition;
        }
    }

    std::vector<Token> tokens_;
    // Held by reference, and the finished tree points at its definitions, so the dialect must
    // outlive both the parser and the compiled block.
    const Dialect& dialect_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

} // namespace

Block Compile(const std::string& script, const Dialect& dialect) {
    Parser parser(Tokenise(script, dialect.Lexing()), dialect);
    return parser.ParseScript();
}

} // namespace Standin::Caos

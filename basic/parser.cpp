/*
 * Turns program text into a Program whose statements, expression nodes, operand lists, constants
 * and variable slots refer to one another by index. The text is split into lines first, sorted and
 * merged when the program is numbered; each line is then read by recursive descent through a lexer
 * that lives just for that line. Forward jumps are left open and filled in when the matching
 * statement, the end of the line or the end of the program is reached. A statement that cannot be
 * read becomes an Error statement in its place, and reading goes on with the next line.
 */
#include "basic/parser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "basic/basic_error.h"
#include "basic/lexer.h"

namespace tessaro {

namespace {

// A line number as written, for matching jumps to lines; a number no line
// can have (a fraction, or past any line) matches none.
std::string lineNumberText(double n) {
    // Written as a negated range test so that a NaN fails too; the upper bound keeps the cast to
    // long within range.
    if (!(n >= 0 && n <= 1e9) || n != std::floor(n)) return "-";
    return std::to_string(static_cast<long>(n));
}

// A statement that cannot be read; it becomes an Error statement.
struct ParseFailure {
    int code;
};

// BASIC reads a program line into a buffer of 255 characters.
constexpr std::size_t kLineBuffer = 255;

// Nesting is counted where an operand holds another (a parenthesis, a sign,
// NOT) and where a one-line IF holds statements: at most two steps a
// character, so that whatever fits in a line is read, as BASIC reads it; the
// bound is the parser's own guard against running out of stack ("Out of
// memory").
constexpr int kMostNesting = 2 * static_cast<int>(kLineBuffer) + 8;

// Ties a function's word to its operation and argument count; primary searches the table and
// refuses a call whose count does not fit.
struct FunctionInfo {
    const char* word;
    Op op;
    int arguments;  // -1: RND's optional one; MID$ takes 2 or 3
};

constexpr FunctionInfo kFunctions[] = {
    {"INKEY$", Op::Inkey, 0}, {"TIMER", Op::Timer, 0},  {"RND", Op::Rnd, -1},    {"INT", Op::Int, 1},
    {"FIX", Op::Fix, 1},      {"ABS", Op::Abs, 1},      {"SGN", Op::Sgn, 1},     {"SQR", Op::Sqr, 1},
    {"SIN", Op::Sin, 1},      {"COS", Op::Cos, 1},      {"CHR$", Op::Chr, 1},    {"ASC", Op::Asc, 1},
    {"STR$", Op::Str, 1},     {"VAL", Op::Val, 1},      {"LEN", Op::Len, 1},     {"LEFT$", Op::Left, 2},
    {"MID$", Op::Mid, 3},     {"RIGHT$", Op::Right, 2}, {"POINT", Op::Point, 2},
};

// Statements a program may not carry out here: files, memory, ports, programs.
constexpr const char* kRefused[] = {"OPEN",  "KILL",    "SHELL", "CHDIR", "MKDIR",  "RMDIR",  "NAME",  "FILES",
                                    "POKE",  "OUT",     "BLOAD", "BSAVE", "SAVE",   "LOAD",   "RUN",   "CHAIN",
                                    "MERGE", "ENVIRON", "CALL",  "WAIT",  "SYSTEM", "LPRINT", "LLIST", "RESET",
                                    "CLOSE", "FIELD",   "LSET",  "RSET",  "COM",    "MOTOR",  "IOCTL", "DEF"};
constexpr const char* kRefusedFunctions[] = {"PEEK", "INP", "USR", "VARPTR", "VARPTR$", "EOF", "LOC", "LOF", "FRE"};

template <typename List>
bool listed(const List& list, const std::string& word) {
    return std::any_of(std::begin(list), std::end(list), [&](const char* w) { return word == w; });
}

struct SourceLine {
    int number;  // the number of "in N"
    std::string text;
    bool numbered;
};

// Holds the state of one parse: the growing Program, the current line's lexer, and stacks of
// constructs still open. An instance is good for one run, which moves the Program out at its end
// and leaves the maps and stacks filled.
class Parser {
public:
    Program run(std::string_view source);

private:
    // Lines and their statements.
    void line(const SourceLine& l);
    void statements(bool inIf);
    void statement();
    Stmt& emit(StmtKind kind);
    int here() const { return static_cast<int>(p_.statements.size()); }
    void expectSymbol(const char* s);
    bool acceptSymbol(const char* s);
    bool endOfStatement();
    void jumpTo(Stmt& s, int index);
    void jumpTarget(int stmtIndex);

    void ifStatement();
    void forStatement();
    void nextStatement();
    void dimStatement();
    void dataStatement();
    void printStatement();
    void assignment();
    void defType(BasicType type);
    void graphicsStatement(const std::string& word);
    int coordinates(Stmt& s, int stepBit);
    // The array GET fills and PUT draws, with its element subscripts if given.
    void pictureArray(Stmt& s);
    void optionalArgs(Stmt& s, int most);

    // Expressions.
    int expression(int level = 0);
    int unary();
    int power();
    int primary();
    int node(Op op, std::initializer_list<int> operands = {}, int index = 0);
    int constant(Value v);
    int lvalue();
    int variableSlot(const Token& name, bool array);
    BasicType typeOf(const Token& name) const;

    // Counts one level of recursion for as long as it lives, so an exception unwinds the count
    // with the stack. A parenthesis costs two levels, one in unary and one in primary.
    struct Nesting {
        Parser& p;
        explicit Nesting(Parser& parser) : p(parser) {
            // A constructor that throws gets no destructor call, so the count is taken back here
            // before the throw.
            if (++p.depth_ > kMostNesting) {
                --p.depth_;
                throw ParseFailure{kBasicOutOfMemory};
            }
        }
        ~Nesting() { --p.depth_; }
    };

    // An IF whose branches span lines. openIf is the If statement whose false jump still needs a
    // target, or -1 after ELSE; ends are the Jumps that close finished branches and must lead past
    // END IF.
    struct BlockIf {
        int openIf;
        std::vector<int> ends;
        int line;
    };
    // A jump whose label may be defined further down, so it is resolved in run after the last line
    // is read.
    struct PendingJump {
        int stmt;
        std::string label;
    };

    Program p_;
    LineLexer* lx_ = nullptr;
    int line_ = 0;
    bool numbered_ = false;
    int depth_ = 0;
    // The type of an unmarked name by its first letter, A at 0; DEFINT and its kin change it for
    // names read afterwards.
    BasicType defTypes_[26];
    std::map<std::string, int> scalarSlots_, arraySlots_;
    std::map<std::string, int> targets_;  // line numbers and labels to statement indices
    std::map<std::string, int> labelLines_;
    std::vector<PendingJump> pending_;
    std::vector<int> lineJumps_;  // jumps of one-line IFs of this line, patched at its end
    std::vector<BlockIf> blockIfs_;
    // Indices of WHILE, DO and FOR statements not yet closed, innermost last.
    std::vector<int> whiles_, dos_, fors_;
};

// The program text ends at the end of the file or at a Ctrl+Z.
std::size_t textEnd(std::string_view source) {
    return std::min(source.find('\x1a'), source.size());
}

// Where the line from `start` ends: at CR, LF or the end of the text, as
// BASIC reads a program file.
std::size_t lineEnd(std::string_view source, std::size_t start, std::size_t stop) {
    const std::size_t end = source.find_first_of("\r\n", start);
    return std::min(end, stop);
}

// The start of the line after the one ending at `end`; CR LF is one line end.
std::size_t nextLine(std::string_view source, std::size_t end, std::size_t stop) {
    if (end >= stop) return stop;
    return end + (source[end] == '\r' && end + 1 < stop && source[end + 1] == '\n' ? 2 : 1);
}

// Cuts the text into lines counted from 1. When every line that is not blank starts with a digit,
// the result is rebuilt in number order without the blank lines; a single line without a number
// keeps the whole text in its written order, and leading numbers are then read as labels by line.
std::vector<SourceLine> splitLines(std::string_view source) {
    std::vector<SourceLine> lines;
    std::size_t start = 0;
    int number = 0;
    bool allNumbered = true, any = false;
    const std::size_t stop = textEnd(source);
    while (start < stop) {
        const std::size_t end = lineEnd(source, start, stop);
        std::string text(source.substr(start, end - start));
        ++number;
        lines.push_back({number, text, false});
        const auto first = text.find_first_not_of(" \t");
        if (first != std::string::npos) {
            any = true;
            if (!std::isdigit(static_cast<unsigned char>(text[first]))) allNumbered = false;
        }
        start = nextLine(source, end, stop);
    }
    if (!any || !allNumbered) return lines;
    // A numbered program runs in the order of its numbers, a later line of a
    // number replacing an earlier one, as BASIC keeps it.
    std::map<long, std::string> byNumber;
    for (const SourceLine& l : lines) {
        const auto first = l.text.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        std::size_t i = first;
        long n = 0;
        while (i < l.text.size() && std::isdigit(static_cast<unsigned char>(l.text[i]))) {
            // The cap is applied at each digit, so a long run of digits cannot overflow n.
            n = std::min(n * 10 + (l.text[i] - '0'), 100000L);
            ++i;
        }
        if (i < l.text.size() && l.text[i] == ' ') ++i;
        byNumber[n] = l.text.substr(i);
    }
    std::vector<SourceLine> numbered;
    for (auto& [n, text] : byNumber) numbered.push_back({static_cast<int>(n), text, true});
    return numbered;
}

// Where the first line too long for BASIC's line buffer starts (npos when
// none is): more than 255 characters before its line end, or 255 with the
// text ending there, as BASIC then cannot tell that the line is whole.
std::size_t overlongLineAt(std::string_view source) {
    const std::size_t stop = textEnd(source);
    std::size_t start = 0;
    while (start < stop) {
        const std::size_t end = lineEnd(source, start, stop);
        const std::size_t length = end - start;
        if (length > kLineBuffer || (length == kLineBuffer && end == stop)) return start;
        start = nextLine(source, end, stop);
    }
    return std::string_view::npos;
}

Program Parser::run(std::string_view source) {
    if (const std::size_t overlong = overlongLineAt(source); overlong != std::string_view::npos) {
        // BASIC has read the lines before it, and told the overflows of
        // their numbers, when it refuses the whole program.
        Program refused;
        // The part before the overlong line stops after a line end and has no overlong line of its
        // own, so this inner run goes one level deep. A fresh Parser keeps its statements out of
        // the refused Program.
        refused.literalOverflows = Parser().run(source.substr(0, overlong)).literalOverflows;
        refused.loadError = kLineBufferOverflow;
        return refused;
    }
    std::fill(std::begin(defTypes_), std::end(defTypes_), BasicType::Single);
    const std::vector<SourceLine> lines = splitLines(source);
    numbered_ = !lines.empty() && lines.front().numbered;
    for (const SourceLine& l : lines) line(l);
    // A block IF left open gets an Error statement after the last line, and both its false jump
    // and the ends of its finished branches lead there.
    for (const BlockIf& b : blockIfs_) {
        const int error = here();
        Stmt& e = emit(StmtKind::Error);
        e.aux = kBlockIfWithoutEndIf;
        e.line = b.line;
        if (b.openIf >= 0) p_.statements[b.openIf].jump = error;
        for (int j : b.ends) p_.statements[j].jump = error;
    }
    for (int d : dos_) {
        Stmt& e = emit(StmtKind::Error);
        e.aux = kDoWithoutLoop;
        e.line = p_.statements[d].line;
        p_.statements[d].jump = here() - 1;
    }
    // By now targets_ holds the labels of all lines. An unknown label does not stop the parse: the
    // jump statement carries the undefined line error in aux.
    for (const PendingJump& j : pending_) {
        const auto found = targets_.find(j.label);
        Stmt& s = p_.statements[j.stmt];
        if (found == targets_.end()) s.aux = kUndefinedLine;
        else s.jump = found->second;
    }
    // p_ is a member, so without the move it would be copied.
    return std::move(p_);
}

// Reads one line's label and statements. The label is registered before the first statement is
// read, so it points to the statement emitted next, even when that comes from a later line because
// this one is empty.
void Parser::line(const SourceLine& l) {
    line_ = l.number;
    p_.lines.push_back(l.number);
    LineLexer lexer(l.text);
    lx_ = &lexer;
    lineJumps_.clear();
    const int first = here();
    const std::string number = std::to_string(l.number);
    if (l.numbered) {
        targets_.emplace(number, first);
    } else if (!lexer.atEnd()) {
        // A label: a number, or a name and a colon, first on the line.
        const Token& t = lexer.peek();
        if (t.kind == TokenKind::Number) {
            const std::string label = lineNumberText(t.number.number);
            lexer.next();
            targets_.emplace(label, first);
            labelLines_.emplace(label, l.number);
        } else if (t.kind == TokenKind::Name && t.sigil == 0) {
            // The colon is looked for in the raw text because it has to touch the name: with a
            // blank between them, the name is read as the start of an assignment.
            const std::string rest(l.text);
            const auto at = rest.find_first_not_of(" \t");
            std::size_t i = at;
            while (i < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[i])) || rest[i] == '.')) ++i;
            if (i < rest.size() && rest[i] == ':') {
                const std::string label = lexer.next().text;
                lexer.next();
                // emplace keeps an entry already there, so of two equal labels the first one
                // counts.
                targets_.emplace(label, first);
                labelLines_.emplace(label, l.number);
            }
        }
    }
    // A failure ends the line but keeps the statements already emitted, and the Error stands right
    // after them.
    try {
        statements(false);
        if (!lexer.atEnd()) throw ParseFailure{kSyntaxError};
    } catch (const ParseFailure& f) {
        emit(StmtKind::Error).aux = f.code;
    }
    // An If without an ELSE, and a Jump over an ELSE part, lead past the last statement of the
    // line, including an Error just emitted. An If with an ELSE already has its jump and is left
    // alone.
    for (int j : lineJumps_)
        if (p_.statements[j].jump < 0) p_.statements[j].jump = here();
    lx_ = nullptr;
}

// Appends a statement stamped with the current line. Code that needs the statement later keeps its
// index from here() and not this reference, because adding another statement may move the stored
// ones.
Stmt& Parser::emit(StmtKind kind) {
    Stmt& s = p_.statements.emplace_back();
    s.kind = kind;
    s.line = line_;
    return s;
}

void Parser::expectSymbol(const char* s) {
    if (!lx_->peek().isSymbol(s)) throw ParseFailure{kSyntaxError};
    lx_->next();
}

bool Parser::acceptSymbol(const char* s) {
    if (!lx_->peek().isSymbol(s)) return false;
    lx_->next();
    return true;
}

// ELSE counts as an end so that a statement inside a one-line IF stops before it and leaves it to
// ifStatement.
bool Parser::endOfStatement() {
    const Token& t = lx_->peek();
    return t.kind == TokenKind::End || t.isSymbol(":") || t.isSymbol("'") || t.is("ELSE");
}

// Reads statements separated by colons. With inIf set, an ELSE is left unread for the ifStatement
// that called. Without it, an ELSE where a statement may start is read as a statement of its own
// if a block IF is open, and otherwise stays unread so that line reports a syntax error.
void Parser::statements(bool inIf) {
    Nesting n(*this);
    for (;;) {
        const Token& t = lx_->peek();
        if (t.kind == TokenKind::End) return;
        if (t.is("ELSE") && (inIf || blockIfs_.empty())) return;
        statement();
        const Token& after = lx_->peek();
        if (after.kind == TokenKind::End) return;
        if (after.isSymbol("'")) {
            lx_->rest();
            return;
        }
        if (after.is("ELSE") && inIf) return;
        if (!after.isSymbol(":")) throw ParseFailure{kSyntaxError};
        lx_->next();
    }
}

// Queues the label for run to resolve. Names are accepted only in an unnumbered program, since
// line registers no name labels in a numbered one.
void Parser::jumpTarget(int stmtIndex) {
    const Token t = lx_->next();
    if (t.kind == TokenKind::Number) pending_.push_back({stmtIndex, lineNumberText(t.number.number)});
    else if (t.kind == TokenKind::Name && !numbered_) pending_.push_back({stmtIndex, t.text});
    else throw ParseFailure{kSyntaxError};
}

// Reads one statement, chosen by its first word. A name first is an assignment without LET; a
// keyword not known here goes on to graphicsStatement, which raises the syntax error if it does
// not know it either.
void Parser::statement() {
    const Token& t = lx_->peek();
    if (t.isSymbol(":")) return;
    if (t.isSymbol("'")) {
        lx_->rest();
        return;
    }
    if (t.kind == TokenKind::Name) return assignment();
    if (t.kind != TokenKind::Keyword) throw ParseFailure{kSyntaxError};
    const std::string word = lx_->next().text;
    if (word == "REM") {
        lx_->rest();
    } else if (word == "PRINT") {
        printStatement();
    } else if (word == "LET") {
        assignment();
    } else if (word == "IF") {
        ifStatement();
    } else if (word == "ELSEIF") {
        if (blockIfs_.empty()) throw ParseFailure{kSyntaxError};
        BlockIf& b = blockIfs_.back();
        // The branch before ends with a Jump past END IF. The previous condition's false jump gets
        // the next statement index, which will be the new If, because reading a condition adds
        // expression nodes and no statements.
        b.ends.push_back(here());
        emit(StmtKind::Jump);
        if (b.openIf >= 0) p_.statements[b.openIf].jump = here();
        const int cond = expression();
        if (!lx_->next().is("THEN")) throw ParseFailure{kSyntaxError};
        b.openIf = here();
        emit(StmtKind::If).a = cond;
    } else if (word == "ELSE") {
        if (blockIfs_.empty()) throw ParseFailure{kSyntaxError};
        BlockIf& b = blockIfs_.back();
        b.ends.push_back(here());
        emit(StmtKind::Jump);
        if (b.openIf >= 0) p_.statements[b.openIf].jump = here();
        // With no condition left open, END IF has just the branch ends to patch.
        b.openIf = -1;
    } else if (word == "END") {
        if (lx_->peek().is("IF")) {
            lx_->next();
            if (blockIfs_.empty()) throw ParseFailure{kSyntaxError};
            const BlockIf b = blockIfs_.back();
            blockIfs_.pop_back();
            if (b.openIf >= 0) p_.statements[b.openIf].jump = here();
            for (int j : b.ends) p_.statements[j].jump = here();
        } else {
            emit(StmtKind::End);
        }
    } else if (word == "FOR") {
        forStatement();
    } else if (word == "NEXT") {
        nextStatement();
    } else if (word == "WHILE") {
        const int cond = expression();
        whiles_.push_back(here());
        emit(StmtKind::While).a = cond;
    } else if (word == "WEND") {
        // Wend leads back to the While, and the While leads to the statement after the Wend. A
        // WEND with no open WHILE is still emitted, its jump left as created.
        Stmt& w = emit(StmtKind::Wend);
        if (!whiles_.empty()) {
            w.jump = whiles_.back();
            p_.statements[whiles_.back()].jump = here();
            whiles_.pop_back();
        }
    } else if (word == "DO" || word == "LOOP") {
        // The condition may stand at either end of the loop, so DO and LOOP share this reading; -1
        // means none, and flag tells UNTIL from WHILE.
        int cond = -1, until = 0;
        if (lx_->peek().is("WHILE") || lx_->peek().is("UNTIL")) {
            until = lx_->next().text == "UNTIL";
            cond = expression();
        }
        if (word == "DO") {
            dos_.push_back(here());
            Stmt& s = emit(StmtKind::Do);
            s.a = cond;
            s.flag = until;
        } else {
            if (dos_.empty()) throw ParseFailure{kLoopWithoutDo};
            Stmt& s = emit(StmtKind::Loop);
            s.a = cond;
            s.flag = until;
            s.jump = dos_.back();
            p_.statements[dos_.back()].jump = here();
            dos_.pop_back();
        }
    } else if (word == "GOTO" || word == "GOSUB") {
        const int at = here();
        emit(word == "GOTO" ? StmtKind::Jump : StmtKind::Gosub);
        jumpTarget(at);
    } else if (word == "RETURN") {
        emit(StmtKind::Return);
    } else if (word == "STOP") {
        emit(StmtKind::Stop);
    } else if (word == "DIM") {
        dimStatement();
    } else if (word == "DEFINT") {
        defType(BasicType::Integer);
    } else if (word == "DEFSNG") {
        defType(BasicType::Single);
    } else if (word == "DEFDBL") {
        defType(BasicType::Double);
    } else if (word == "DEFSTR") {
        defType(BasicType::String);
    } else if (word == "READ") {
        // Built apart and added when complete, so a bad target leaves no half-read READ in the
        // program.
        Stmt s;
        do s.targets.push_back(lvalue());
        while (acceptSymbol(","));
        s.kind = StmtKind::Read;
        s.line = line_;
        p_.statements.push_back(std::move(s));
    } else if (word == "DATA") {
        dataStatement();
    } else if (word == "RESTORE") {
        Stmt& s = emit(StmtKind::Restore);
        if (!endOfStatement()) {
            const Token target = lx_->next();
            if (target.kind == TokenKind::Number) {
                s.flag = 1;
                const double n = target.number.number;
                s.aux = n >= 0 && n <= 1e9 ? static_cast<int>(n) : -1;
                if (!numbered_) {
                    const auto found = labelLines_.find(std::to_string(s.aux));
                    s.aux = found == labelLines_.end() ? -1 : found->second;
                }
            } else if (target.kind == TokenKind::Name && !numbered_) {
                const auto found = labelLines_.find(target.text);
                s.flag = 1;
                s.aux = found == labelLines_.end() ? -1 : found->second;
            } else {
                throw ParseFailure{kSyntaxError};
            }
        }
    } else if (word == "RANDOMIZE") {
        const int seed = endOfStatement() ? -1 : expression();
        emit(StmtKind::Randomize).a = seed;
    } else if (listed(kRefused, word)) {
        // The refusal becomes an Error statement at this place, so the lines around it are still
        // read.
        lx_->rest();
        throw ParseFailure{kIllegalFunction};
    } else {
        graphicsStatement(word);
    }
}

// Reads an IF of either form. Nothing after THEN but a comment opens a block IF, closed later by
// END IF. Otherwise the IF is one line long: the THEN part follows the If directly, and the If's
// jump is the place to go when the condition is false.
void Parser::ifStatement() {
    const int cond = expression();
    const int at = here();
    if (lx_->peek().is("GOTO")) {
        lx_->next();
        emit(StmtKind::If).a = cond;
        lineJumps_.push_back(at);
        const int go = here();
        emit(StmtKind::Jump);
        jumpTarget(go);
    } else {
        if (!lx_->next().is("THEN")) throw ParseFailure{kSyntaxError};
        const Token& t = lx_->peek();
        if (t.kind == TokenKind::End || t.isSymbol("'") || t.is("REM")) {
            lx_->rest();
            emit(StmtKind::If).a = cond;
            blockIfs_.push_back({at, {}, line_});
            return;
        }
        emit(StmtKind::If).a = cond;
        lineJumps_.push_back(at);
        if (lx_->peek().kind == TokenKind::Number) {
            const int go = here();
            emit(StmtKind::Jump);
            jumpTarget(go);
        } else {
            statements(true);
        }
    }
    // In IF A THEN IF B THEN 10 ELSE 20, the inner call gets here first, so the ELSE goes with the
    // nearest IF.
    if (!lx_->peek().is("ELSE")) return;
    lx_->next();
    // This Jump closes the THEN part by skipping the ELSE part. With the If at index 4 and one
    // THEN statement at 5, the Jump is 6 and the If leads to 7, where the ELSE part starts.
    const int skip = here();
    emit(StmtKind::Jump);
    lineJumps_.push_back(skip);
    p_.statements[at].jump = here();
    if (lx_->peek().kind == TokenKind::Number) {
        const int go = here();
        emit(StmtKind::Jump);
        jumpTarget(go);
    } else {
        statements(true);
    }
}

// Start, limit and step are read before the index is pushed, so a FOR that cannot be read leaves
// no open loop for a NEXT to close. A missing STEP is kept as -1.
void Parser::forStatement() {
    const Token name = lx_->next();
    if (name.kind != TokenKind::Name) throw ParseFailure{kSyntaxError};
    const int var = node(Op::Variable, {}, variableSlot(name, false));
    if (!lx_->next().isSymbol("=")) throw ParseFailure{kSyntaxError};
    const int from = expression();
    if (!lx_->next().is("TO")) throw ParseFailure{kSyntaxError};
    const int to = expression();
    int step = -1;
    if (lx_->peek().is("STEP")) {
        lx_->next();
        step = expression();
    }
    fors_.push_back(here());
    Stmt& s = emit(StmtKind::For);
    s.target = var;
    s.a = from;
    s.b = to;
    s.c = step;
}

void Parser::nextStatement() {
    auto close = [&] {
        if (fors_.empty()) return;
        p_.statements[fors_.back()].jump = here();
        fors_.pop_back();
    };
    if (endOfStatement()) {
        emit(StmtKind::Next);
        close();
        return;
    }
    do {
        const Token name = lx_->next();
        if (name.kind != TokenKind::Name) throw ParseFailure{kSyntaxError};
        const int var = node(Op::Variable, {}, variableSlot(name, false));
        emit(StmtKind::Next).target = var;
        close();
    } while (acceptSymbol(","));
}

// Emits one Dim statement per array, with its bounds in args as pairs of low and high; a low of -1
// means no TO was written. DIM A(5, 1 TO 3) gives -1, 5, 1, 3, where the bounds stand for
// expression indices.
void Parser::dimStatement() {
    do {
        const Token name = lx_->next();
        if (name.kind != TokenKind::Name) throw ParseFailure{kSyntaxError};
        if (!lx_->peek().isSymbol("(")) {
            // A plain variable needs just its slot and no statement. In a do loop, continue goes
            // on to the condition, so the comma after the name is still taken.
            variableSlot(name, false);
            continue;
        }
        lx_->next();
        Stmt s;
        s.kind = StmtKind::Dim;
        s.line = line_;
        s.a = variableSlot(name, true);
        do {
            int low = -1, high = expression();
            if (lx_->peek().is("TO")) {
                lx_->next();
                low = high;
                high = expression();
            }
            s.args.push_back(low);
            s.args.push_back(high);
        } while (acceptSymbol(","));
        if (!acceptSymbol(")")) throw ParseFailure{kSyntaxError};
        p_.statements.push_back(std::move(s));
    } while (acceptSymbol(","));
}

// Takes raw text from the lexer, because items are not expressions, and cuts it at commas. At
// least one item results: DATA alone gives an empty one, and a comma at the end adds an empty one
// after it.
void Parser::dataStatement() {
    const std::string raw = lx_->dataRest();
    // emplace keeps the first entry, so a line with two DATA statements stays mapped to its first
    // item.
    p_.dataOfLine.emplace(line_, static_cast<int>(p_.data.size()));
    std::size_t i = 0;
    for (;;) {
        while (i < raw.size() && raw[i] == ' ') ++i;
        DataItem item{{}, false, line_};
        if (i < raw.size() && raw[i] == '"') {
            // A quoted item may hold commas and keeps its blanks; without a closing quote it takes
            // the text to the end. What stands between the closing quote and the next comma is
            // dropped.
            const std::size_t close = raw.find('"', i + 1);
            item.text = raw.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
            item.quoted = true;
            i = close == std::string::npos ? raw.size() : close + 1;
            while (i < raw.size() && raw[i] != ',') ++i;
        } else {
            const std::size_t comma = std::min(raw.find(',', i), raw.size());
            item.text = raw.substr(i, comma - i);
            while (!item.text.empty() && item.text.back() == ' ') item.text.pop_back();
            i = comma;
        }
        p_.data.push_back(std::move(item));
        if (i >= raw.size()) break;
        ++i;
    }
}

// Items are kept in written order, a separator as -1 with its character and an expression with 0.
// No separator is demanded between two expressions, so PRINT "A" B has two items.
void Parser::printStatement() {
    Stmt s;
    s.kind = StmtKind::Print;
    s.line = line_;
    while (!endOfStatement()) {
        if (acceptSymbol(";")) s.printItems.push_back({-1, ';'});
        else if (acceptSymbol(",")) s.printItems.push_back({-1, ','});
        else s.printItems.push_back({expression(), 0});
    }
    p_.statements.push_back(std::move(s));
}

void Parser::assignment() {
    const int target = lvalue();
    if (!lx_->next().isSymbol("=")) throw ParseFailure{kSyntaxError};
    const int value = expression();
    Stmt& s = emit(StmtKind::Assign);
    s.target = target;
    s.a = value;
}

// Sets the default type for letters or ranges such as A-F. It takes effect while the text is being
// read and emits no statement, so it counts for names further down the text wherever the running
// program goes. A range written backwards changes nothing.
void Parser::defType(BasicType type) {
    do {
        const Token from = lx_->next();
        if (from.kind != TokenKind::Name || from.text.size() != 1 || from.sigil) throw ParseFailure{kSyntaxError};
        char last = from.text[0];
        if (acceptSymbol("-")) {
            const Token to = lx_->next();
            if (to.kind != TokenKind::Name || to.text.size() != 1 || to.sigil) throw ParseFailure{kSyntaxError};
            last = to.text[0];
        }
        for (char c = from.text[0]; c <= last; ++c) defTypes_[c - 'A'] = type;
    } while (acceptSymbol(","));
}

// Appends x and y to args, so the order of calls fixes where a point's values are found. stepBit
// is set in flag when STEP stands before the point: 1 for the first point, 2 for the second.
int Parser::coordinates(Stmt& s, int stepBit) {
    if (lx_->peek().is("STEP")) {
        lx_->next();
        s.flag |= stepBit;
    }
    expectSymbol("(");
    s.args.push_back(expression());
    expectSymbol(",");
    s.args.push_back(expression());
    expectSymbol(")");
    return 0;
}

// Up to `most` more arguments, each after a comma and each may be left out.
void Parser::optionalArgs(Stmt& s, int most) {
    // Stops at the first missing comma, so args can end up shorter than the limit; callers that
    // need fixed places resize afterwards.
    for (int i = 0; i < most && acceptSymbol(","); ++i) {
        const Token& t = lx_->peek();
        s.args.push_back(t.isSymbol(",") || endOfStatement() ? -1 : expression());
    }
}

void Parser::pictureArray(Stmt& s) {
    const Token name = lx_->next();
    if (name.kind != TokenKind::Name) throw ParseFailure{kSyntaxError};
    // The slot goes to a; subscripts are appended to args behind the coordinates, so they start at
    // index 4 for GET and 2 for PUT.
    s.a = variableSlot(name, true);
    if (acceptSymbol("(")) {
        do s.args.push_back(expression());
        while (acceptSymbol(","));
        expectSymbol(")");
    }
}

// Reads the screen statements into a local Stmt that is added once the whole is read, so a failure
// part-way leaves nothing of it behind.
void Parser::graphicsStatement(const std::string& word) {
    Stmt s;
    s.line = line_;
    auto optionalFirst = [&](int most) {
        // With nothing before the first comma, -1 goes in and the comma is left for optionalArgs:
        // LOCATE ,5 gives -1 and the node of 5.
        s.args.push_back(endOfStatement() || lx_->peek().isSymbol(",") ? -1 : expression());
        optionalArgs(s, most - 1);
    };
    if (word == "SCREEN") {
        s.kind = StmtKind::Screen;
        optionalFirst(4);
    } else if (word == "CLS") {
        s.kind = StmtKind::Cls;
        if (!endOfStatement()) s.args.push_back(expression());
    } else if (word == "COLOR") {
        s.kind = StmtKind::Color;
        optionalFirst(3);
    } else if (word == "LOCATE") {
        s.kind = StmtKind::Locate;
        optionalFirst(5);
    } else if (word == "PSET" || word == "PRESET") {
        s.kind = StmtKind::Pset;
        s.aux = word == "PRESET";
        coordinates(s, 1);
        optionalArgs(s, 1);
    } else if (word == "LINE") {
        s.kind = StmtKind::Line;
        if (!lx_->peek().isSymbol("-")) {
            coordinates(s, 1);
            // Bit 4 tells that a first point was written; without it, two -1 entries hold its
            // places so the second point stays at 2 and 3.
            s.flag |= 4;
        } else {
            s.args.push_back(-1);
            s.args.push_back(-1);
        }
        expectSymbol("-");
        coordinates(s, 2);
        // Sets places 4 and 5, for the colour and the value after the box letter, to -1. LINE
        // -(X,Y),,B ends with aux 1 and both still -1.
        s.args.resize(6, -1);
        if (acceptSymbol(",")) {
            const Token& t = lx_->peek();
            if (!t.isSymbol(",") && !endOfStatement()) s.args[4] = expression();
            if (acceptSymbol(",")) {
                const Token& box = lx_->peek();
                if (box.kind == TokenKind::Name && !box.sigil && (box.text == "B" || box.text == "BF")) {
                    s.aux = box.text == "B" ? 1 : 2;
                    lx_->next();
                } else if (!box.isSymbol(",")) {
                    throw ParseFailure{kSyntaxError};
                }
                if (acceptSymbol(",")) s.args[5] = expression();
            }
        }
    } else if (word == "CIRCLE") {
        s.kind = StmtKind::Circle;
        coordinates(s, 1);
        expectSymbol(",");
        s.args.push_back(expression());
        optionalArgs(s, 4);
        // Centre, radius and up to four more values, the missing ones as -1, fill seven places.
        s.args.resize(7, -1);
    } else if (word == "PAINT") {
        s.kind = StmtKind::Paint;
        coordinates(s, 1);
        optionalArgs(s, 2);
        s.args.resize(4, -1);
    } else if (word == "GET") {
        s.kind = StmtKind::Get;
        coordinates(s, 1);
        expectSymbol("-");
        coordinates(s, 2);
        expectSymbol(",");
        pictureArray(s);
    } else if (word == "PUT") {
        s.kind = StmtKind::Put;
        coordinates(s, 1);
        expectSymbol(",");
        pictureArray(s);
        s.aux = static_cast<int>(PutAction::Xor);
        if (acceptSymbol(",")) {
            const Token manner = lx_->next();
            if (manner.is("PSET")) s.aux = static_cast<int>(PutAction::Pset);
            else if (manner.is("PRESET")) s.aux = static_cast<int>(PutAction::Preset);
            else if (manner.is("AND")) s.aux = static_cast<int>(PutAction::And);
            else if (manner.is("OR")) s.aux = static_cast<int>(PutAction::Or);
            else if (manner.is("XOR")) s.aux = static_cast<int>(PutAction::Xor);
            else throw ParseFailure{kSyntaxError};
        }
    } else {
        throw ParseFailure{kSyntaxError};
    }
    p_.statements.push_back(std::move(s));
}

// Expressions, lowest precedence first: IMP, EQV, XOR, OR, AND, NOT, the
// comparisons, + and -, MOD, \, * and /, negation, ^.
int Parser::expression(int level) {
    static constexpr const char* kLogical[] = {"IMP", "EQV", "XOR", "OR", "AND"};
    static constexpr Op kLogicalOps[] = {Op::Imp, Op::Eqv, Op::Xor, Op::Or, Op::And};
    // The words stand in order of level, so levels 0 to 4 share this code. Reading the right side
    // one level up and looping makes equal operators group from the left.
    if (level < 5) {
        int left = expression(level + 1);
        while (lx_->peek().is(kLogical[level])) {
            lx_->next();
            left = node(kLogicalOps[level], {left, expression(level + 1)});
        }
        return left;
    }
    if (level == 5) {
        if (lx_->peek().is("NOT")) {
            lx_->next();
            Nesting n(*this);
            // Staying at level 5 lets NOT NOT A through and takes in a whole comparison: NOT A = B
            // means NOT (A = B).
            return node(Op::Not, {expression(5)});
        }
        return expression(6);
    }
    if (level == 6) {
        int left = expression(7);
        for (;;) {
            const Token& t = lx_->peek();
            Op op;
            if (t.isSymbol("=")) op = Op::Equal;
            else if (t.isSymbol("<>")) op = Op::NotEqual;
            else if (t.isSymbol("<")) op = Op::Less;
            else if (t.isSymbol(">")) op = Op::Greater;
            else if (t.isSymbol("<=")) op = Op::LessEqual;
            else if (t.isSymbol(">=")) op = Op::GreaterEqual;
            else return left;
            lx_->next();
            left = node(op, {left, expression(7)});
        }
    }
    if (level == 7) {
        int left = expression(8);
        for (;;) {
            const Token& t = lx_->peek();
            // Op::Constant here just means that no operator of this level follows.
            const Op op = t.isSymbol("+") ? Op::Add : t.isSymbol("-") ? Op::Subtract : Op::Constant;
            if (op == Op::Constant) return left;
            lx_->next();
            // 10 - 4 - 3 is built as (10 - 4) - 3, since left takes in the finished node before
            // the next turn.
            left = node(op, {left, expression(8)});
        }
    }
    if (level == 8) {
        int left = expression(9);
        while (lx_->peek().is("MOD")) {
            lx_->next();
            left = node(Op::Mod, {left, expression(9)});
        }
        return left;
    }
    if (level == 9) {
        int left = expression(10);
        while (lx_->peek().isSymbol("\\")) {
            lx_->next();
            left = node(Op::IntDivide, {left, expression(10)});
        }
        return left;
    }
    int left = unary();
    for (;;) {
        const Token& t = lx_->peek();
        const Op op = t.isSymbol("*") ? Op::Multiply : t.isSymbol("/") ? Op::Divide : Op::Constant;
        if (op == Op::Constant) return left;
        lx_->next();
        left = node(op, {left, unary()});
    }
}

// A sign binds less tightly than ^, because its operand is read through power: -2 ^ 2 is -(2 ^ 2).
int Parser::unary() {
    Nesting n(*this);
    if (acceptSymbol("-")) return node(Op::Negate, {unary()});
    if (acceptSymbol("+")) return unary();
    // NOT may start any operand, as BASIC reads it: it takes in what binds
    // tighter than itself, the comparisons and the arithmetic.
    if (lx_->peek().is("NOT")) {
        lx_->next();
        return node(Op::Not, {expression(6)});
    }
    return power();
}

// Groups from the left: 2 ^ 3 ^ 2 becomes (2 ^ 3) ^ 2, which is 64. One sign may stand before an
// exponent and covers that operand alone, so 2 ^ -1 ^ 2 is (2 ^ -1) ^ 2.
int Parser::power() {
    int left = primary();
    while (acceptSymbol("^")) {
        Nesting n(*this);
        int right;
        if (acceptSymbol("-")) right = node(Op::Negate, {primary()});
        else {
            acceptSymbol("+");
            right = primary();
        }
        left = node(Op::Power, {left, right});
    }
    return left;
}

// Reads a literal, variable, array element, function call or parenthesis and returns its node's
// index. A parenthesis gets no node of its own; the shape of the tree already holds the grouping.
int Parser::primary() {
    Nesting n(*this);
    const Token t = lx_->next();
    switch (t.kind) {
    case TokenKind::Number:
        // The token's text carries two marks: one fails the statement with an overflow error, the
        // other is counted for the program while the value is kept.
        if (t.text == "overflow") throw ParseFailure{kOverflow};
        if (t.text == kLiteralOverflow) ++p_.literalOverflows;
        return constant(t.number);
    case TokenKind::String: return constant(Value::string(t.text));
    case TokenKind::Name: {
        if (!lx_->peek().isSymbol("(")) return node(Op::Variable, {}, variableSlot(t, false));
        lx_->next();
        // Subscripts are gathered locally first, because nested expressions add their own operands
        // to p_.args and this element's must lie side by side.
        std::vector<int> subscripts;
        do subscripts.push_back(expression());
        while (acceptSymbol(","));
        expectSymbol(")");
        const int first = static_cast<int>(p_.args.size());
        p_.args.insert(p_.args.end(), subscripts.begin(), subscripts.end());
        p_.exprs.push_back({Op::Element, variableSlot(t, true), first, static_cast<int>(subscripts.size())});
        return static_cast<int>(p_.exprs.size()) - 1;
    }
    case TokenKind::Symbol:
        if (t.text == "(") {
            const int inner = expression();
            expectSymbol(")");
            return inner;
        }
        throw ParseFailure{kSyntaxError};
    case TokenKind::Keyword: {
        for (const FunctionInfo& f : kFunctions) {
            if (t.text != f.word) continue;
            std::vector<int> operands;
            // A function without arguments leaves a parenthesis unread; RND may stand with or
            // without one.
            if (f.arguments != 0 && lx_->peek().isSymbol("(")) {
                lx_->next();
                do operands.push_back(expression());
                while (acceptSymbol(","));
                expectSymbol(")");
            }
            const int count = static_cast<int>(operands.size());
            const bool fits = f.arguments == -1 ? count <= 1
                              : f.op == Op::Mid ? (count == 2 || count == 3)
                                                : count == f.arguments;
            if (!fits) throw ParseFailure{kSyntaxError};
            const int first = static_cast<int>(p_.args.size());
            p_.args.insert(p_.args.end(), operands.begin(), operands.end());
            p_.exprs.push_back({f.op, 0, first, count});
            return static_cast<int>(p_.exprs.size()) - 1;
        }
        if (listed(kRefusedFunctions, t.text)) throw ParseFailure{kIllegalFunction};
        throw ParseFailure{kSyntaxError};
    }
    case TokenKind::End: throw ParseFailure{kMissingOperand};
    }
    throw ParseFailure{kSyntaxError};
}

// Adds an expression whose operands are already nodes, so operands have lower indices than the
// node using them. The entry keeps where its operands start in p_.args and how many there are;
// index is a slot for a variable or a place in p_.constants for a constant.
int Parser::node(Op op, std::initializer_list<int> operands, int index) {
    const int first = static_cast<int>(p_.args.size());
    p_.args.insert(p_.args.end(), operands.begin(), operands.end());
    p_.exprs.push_back({op, index, first, static_cast<int>(operands.size())});
    return static_cast<int>(p_.exprs.size()) - 1;
}

int Parser::constant(Value v) {
    p_.constants.push_back(std::move(v));
    return node(Op::Constant, {}, static_cast<int>(p_.constants.size()) - 1);
}

// Once a name is known to come first, primary can give just a variable or an array element, the
// two things that can be assigned to.
int Parser::lvalue() {
    const Token& t = lx_->peek();
    if (t.kind != TokenKind::Name) throw ParseFailure{kSyntaxError};
    const int e = primary();
    return e;
}

// A type mark on the name wins; otherwise its first letter looks up defTypes_, which needs a
// capital letter from A to Z.
BasicType Parser::typeOf(const Token& name) const {
    switch (name.sigil) {
    case '%': return BasicType::Integer;
    case '!': return BasicType::Single;
    case '#': return BasicType::Double;
    case '$': return BasicType::String;
    default: return defTypes_[name.text[0] - 'A'];
    }
}

// Gives the variable's place in the Program's list, adding it at first sight. The type's number is
// part of the key, so A% and A$ are separate variables, and arrays have their own map and list.
// The list's size is the next free slot; emplace ignores it for a known key.
int Parser::variableSlot(const Token& name, bool array) {
    const BasicType type = typeOf(name);
    const std::string key = name.text + static_cast<char>('0' + static_cast<int>(type));
    auto& slots = array ? arraySlots_ : scalarSlots_;
    auto& list = array ? p_.arrays : p_.scalars;
    const auto [at, added] = slots.emplace(key, static_cast<int>(list.size()));
    if (added) list.push_back({name.text, type});
    return at->second;
}

}  // namespace

Program parseBasic(std::string_view source) {
    return Parser().run(source);
}

}  // namespace tessaro

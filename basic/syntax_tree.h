#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "basic/basic_value.h"

namespace tessaro {

// PUT's actions: PRESET puts the picture's complement.
enum class PutAction : uint8_t { Pset, Preset, And, Or, Xor };

// Operators and built-in functions of an expression node.
enum class Op : uint8_t {
    Constant,  // value: constants[index]
    Variable,  // slot: the scalar's index
    Element,   // slot: the array's index; args: the subscripts
    Negate,
    Not,
    Power,
    Multiply,
    Divide,
    IntDivide,
    Mod,
    Add,
    Subtract,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    And,
    Or,
    Xor,
    Eqv,
    Imp,
    // Functions.
    Inkey,
    Timer,
    Rnd,
    Int,
    Fix,
    Abs,
    Sgn,
    Sqr,
    Sin,
    Cos,
    Chr,
    Asc,
    Str,
    Val,
    Len,
    Left,
    Mid,
    Right,
    Point,
};

// One node of an expression; its operands are nodes too, listed by index.
struct Expr {
    Op op;
    int index = 0;  // the constant, the scalar or the array
    int first = 0;  // operands: args[first .. first + count)
    int count = 0;
};

// Statement kinds; each names its operands in Stmt's fields.
enum class StmtKind : uint8_t {
    Nothing,
    Print,   // items: (expr, separator) in printItems
    Assign,  // target, a
    If,      // a: condition; jump: where a false condition goes
    Jump,    // jump (a GOTO, or the end of a THEN part)
    Gosub,   // jump
    Return,
    For,    // target: the variable, a, b, c (c < 0: step 1); jump: past the NEXT
    Next,   // targets: the variables (none: the innermost loop)
    While,  // a; jump: past the WEND
    Wend,   // jump: its WHILE
    Do,     // a: condition or -1; flag: UNTIL; jump: past the LOOP
    Loop,   // a: condition or -1; flag: UNTIL; jump: its DO
    End,
    Stop,
    Dim,      // targets: one array each, its bounds in args
    Read,     // targets
    Restore,  // jump: the DATA item to go to, or -1
    Screen,   // args
    Cls,
    Color,  // args
    Pset,   // args: x, y, colour; flag: STEP; preset in aux
    Line,  // args: x1, y1, x2, y2, colour, style; flag bits: STEP first, STEP second, first given; aux: 0 line, 1 B, 2 BF
    Circle,     // args: x, y, r, colour, start, end, aspect; flag: STEP
    Paint,      // args: x, y, paint, border; flag: STEP
    Get,        // args: x1, y1, x2, y2, then the element; flag bits: STEP first, STEP second
    Put,        // args: x, y, the element; aux: manner; flag: STEP
    Locate,     // args: row, column
    Randomize,  // a or -1
    Error,      // aux: the error it raises when it is reached
};

struct PrintItem {
    int expr;        // -1 for a separator alone
    char separator;  // ';', ',' or 0
};

struct Stmt {
    StmtKind kind = StmtKind::Nothing;
    int line = 0;  // the number of "in N"
    int a = -1, b = -1, c = -1;
    int target = -1;  // an lvalue expression
    int jump = -1;
    int aux = 0;
    int flag = 0;
    std::vector<int> args;     // expressions, -1 where left out
    std::vector<int> targets;  // lvalue expressions
    std::vector<PrintItem> printItems;
};

// A scalar or an array, by name and type.
struct VariableInfo {
    std::string name;
    BasicType type;
};

// A DATA item: its text as written, and the statement it follows.
struct DataItem {
    std::string text;
    bool quoted;
    int line;
};

// A parsed program: statements in order, one list of expression nodes, the
// constants, the variables and arrays named, and the DATA items.
struct Program {
    std::vector<Stmt> statements;
    std::vector<Expr> exprs;
    std::vector<int> args;
    std::vector<Value> constants;
    std::vector<VariableInfo> scalars;
    std::vector<VariableInfo> arrays;
    std::vector<DataItem> data;
    // Where RESTORE n starts reading: the first DATA item at or after line n.
    std::map<int, int> dataOfLine;
    // Number literals past their type's largest: BASIC says "Overflow" for
    // each as it reads the program, before the run.
    int literalOverflows = 0;
    // An error BASIC gives as it reads the program text (0 when none): then
    // nothing of the program runs, and the message has no line.
    int loadError = 0;
    // The numbers of the lines, in order.
    std::vector<int> lines;
};

}  // namespace tessaro

#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "basic/basic_value.h"
#include "basic/program_run.h"
#include "basic/syntax_tree.h"

namespace tessaro {

// The stop key or a close ended the run.
struct BreakRequested {};

// Runs one parsed program on a screen: the statements in turn, the values
// of the variables and arrays, the FOR and GOSUB stacks, the DATA pointer.
class Interpreter {
public:
    Interpreter(Program program, ScreenDevice& screen, const BasicLimits& limits, std::string* printed);
    BasicEnd run();

private:
    struct Array {
        bool dimensioned = false;
        std::vector<int> low, extent;
        std::vector<double> numbers;
        std::vector<MbfDouble> doubles;  // the elements of a double array
        std::vector<std::string> texts;
    };
    struct ForFrame {
        int slot;
        int body;
        double limit, step;
    };

    void execute(const Stmt& s);
    void controlStep(const Stmt& s);
    bool stepEnds(const ForFrame& f);

    // Expressions.
    Value eval(int e);
    // A numeric expression's value; "Type mismatch" for a string.
    Value numeric(int e);
    double number(int e);
    // A number made single as BASIC makes a coordinate, a condition or RND's
    // argument single: a double rounded on its carry byte, a soft Overflow
    // past the largest single.
    double singleNumber(int e);
    int integer(int e);
    std::string text(int e);
    Value binary(Op op, Value l, Value r);
    Value function(const Expr& x);
    Value element(const Expr& x);
    std::size_t elementIndex(const Expr& x, Array*& array);
    void assign(int target, Value v);
    Value convert(Value v, BasicType to);
    Value softError(int code, bool negative, BasicType type = BasicType::Single);

    // Statements of their own files.
    void print(const Stmt& s);
    void printString(const std::string& text, bool lineEnd, bool fit = false);
    void printMessage(const std::string& text);
    void newLine();
    // HOME, CLS and the four arrows among the printed characters: the
    // cursor moved as BASIC's screen moves it.
    void cursorControl(char c);
    void graphics(const Stmt& s);
    void screenStatement(const Stmt& s);
    void getPut(const Stmt& s);
    void dim(const Stmt& s);
    void allocate(int array, std::vector<int> low, std::vector<int> extent);
    void read(const Stmt& s);
    void randomize(const Stmt& s);
    void chargeMemory(long long bytes);
    double rnd(const Expr& x);

    void poll();
    std::string takeKey();
    int column() const;

    Program p_;
    ScreenDevice& screen_;
    BasicLimits limits_;
    std::string* printed_;
    std::vector<Value> scalars_;
    std::vector<Array> arrays_;
    std::vector<ForFrame> fors_;
    std::vector<int> gosubs_;
    std::deque<std::string> keys_;
    std::size_t dataNext_ = 0;
    int dataLine_ = -1;  // the line of the last DATA item read
    long long memory_ = 0;
    std::size_t pc_ = 0;
    unsigned sincePoll_ = 0;
    double lastPoll_ = 0;
    bool ended_ = false;
    uint32_t seed_ = 5228370;
    double lastPointX_ = 0, lastPointY_ = 0;
    int outputColumn_ = 1;
};

}  // namespace tessaro

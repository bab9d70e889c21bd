/*
 * Runs a loaded BASIC program from its first statement to its end, an error or a break. run steps
 * pc_ through the statements and hands each to execute, which passes drawing to graphics and flow
 * to controlStep; a jump is nothing more than a new value in pc_. Errors and breaks travel as
 * exceptions, which run turns into the closing message with its line. GOSUB and FOR keep their own
 * stacks, READ and RESTORE share a place in the DATA, and memory is charged against a limit before
 * arrays are made.
 */
#include "basic/interpreter.h"

#include <algorithm>
#include <cmath>

#include "basic/basic_error.h"
#include "basic/number_rules.h"
#include "device/device_error.h"
#include "device/keys.h"

namespace tessaro {

namespace {

// GOSUBs deeper than this are "Out of memory", as BASIC's stack is full.
constexpr std::size_t kMostGosubs = 2000;
// Checked when FOR adds a frame; one more open loop is out of memory.
constexpr std::size_t kMostFors = 2000;
// The run looks at the keyboard after this many statements, or sooner when
// a display frame's time has passed, so that Esc stops any loop.
constexpr unsigned kStatementsPerPoll = 4096;
// Reading the clock costs time too, so it is done once in 256 statements; 4096 is 16 of those
// looks.
constexpr unsigned kStatementsPerClockLook = 256;
constexpr double kFrameSeconds = 1.0 / 60;

// Sizes as charged to the program's memory, not those of the C++ storage. A string element counts
// 3 bytes whatever its length.
std::size_t bytesOf(BasicType t) {
    switch (t) {
    case BasicType::Integer: return 2;
    case BasicType::Single: return 4;
    case BasicType::Double: return 8;
    case BasicType::String: return 3;
    }
    return 4;
}

}  // namespace

// Gives each scalar an empty string or a zero of its own type, then charges 8 bytes a scalar and
// 16 an array: 10 scalars and 2 arrays cost 112. Too small a limit makes the constructor itself
// throw, before run could turn the error into a message.
Interpreter::Interpreter(Program program, ScreenDevice& screen, const BasicLimits& limits, std::string* printed)
    : p_(std::move(program)), screen_(screen), limits_(limits), printed_(printed) {
    scalars_.reserve(p_.scalars.size());
    for (const VariableInfo& v : p_.scalars)
        scalars_.push_back(v.type == BasicType::String ? Value::string({}) : Value{v.type, 0, {}});
    arrays_.resize(p_.arrays.size());
    chargeMemory(static_cast<long long>(p_.scalars.size() * 8 + p_.arrays.size() * 16));
}

// A refused charge is taken back before the throw, so the total stays what it was. Reaching the
// limit exactly is allowed.
void Interpreter::chargeMemory(long long bytes) {
    memory_ += bytes;
    if (memory_ > static_cast<long long>(limits_.memoryBytes)) {
        memory_ -= bytes;
        throw BasicError{kBasicOutOfMemory};
    }
}

// The flag in the result is true for a break and false for an error or a normal end.
BasicEnd Interpreter::run() {
    lastPoll_ = screen_.secondsToday();
    for (int i = 0; i < p_.literalOverflows; ++i) printMessage(basicErrorText(kOverflow));
    if (p_.loadError != 0) return {basicErrorText(p_.loadError), false};
    try {
        while (pc_ < p_.statements.size()) {
            const Stmt& s = p_.statements[pc_];
            try {
                // Advanced before the statement runs, so that a jump can overwrite it and GOSUB
                // and FOR can store it as the place to come back to.
                ++pc_;
                execute(s);
            } catch (const BasicError& e) {
                // An error may carry its own line, as READ's does, take that of the running
                // statement, or have none, in which case the message ends without one.
                if (e.line == BasicError::kNoLine) return {basicErrorText(e.code), false};
                const int line = e.line == BasicError::kStatementLine ? s.line : e.line;
                return {basicErrorText(e.code) + " in " + std::to_string(line), false};
            } catch (const DeviceError& e) {
                const int code = e.number() == kOutOfMemory ? kBasicOutOfMemory : kIllegalFunction;
                return {basicErrorText(code) + " in " + std::to_string(s.line), false};
            } catch (const std::bad_alloc&) {
                return {basicErrorText(kBasicOutOfMemory) + " in " + std::to_string(s.line), false};
            } catch (const BreakRequested&) {
                return {"Break in " + std::to_string(s.line), true};
            }
            // Tested before the keyboard is looked at, so an Esc still waiting cannot turn a
            // finished program into a break.
            if (ended_) break;
            // The clock can bring the poll forward, but the count forces one even if the clock
            // seems to stand still.
            if (++sincePoll_ % kStatementsPerClockLook == 0) {
                if (sincePoll_ >= kStatementsPerPoll || screen_.secondsToday() - lastPoll_ >= kFrameSeconds) {
                    try {
                        poll();
                    } catch (const BreakRequested&) {
                        // pc_ has already moved on, so this break names the line of the statement
                        // about to run. After the last statement there is none, and the last one's
                        // line is used.
                        const std::size_t at = pc_ < p_.statements.size() ? pc_ : p_.statements.size() - 1;
                        return {"Break in " + std::to_string(p_.statements[at].line), true};
                    }
                }
            }
        }
    } catch (const std::bad_alloc&) {
        // Catches memory running out outside a statement, such as while a key is queued or an
        // error text is built.
        return {basicErrorText(kBasicOutOfMemory), false};
    }
    return {"Ok", false};
}

// Takes what waits at the keyboard: Esc (or a close) stops the run, other
// keys wait for INKEY$.
void Interpreter::poll() {
    sincePoll_ = 0;
    lastPoll_ = screen_.secondsToday();
    std::string key = screen_.pollKey();
    if (key.empty()) return;
    if (key == "\x1b" || screen_.keyWasClose()) throw BreakRequested{};
    // With 64 keys waiting, a new one is dropped and the older ones are kept.
    if (keys_.size() < 64) keys_.push_back(std::move(key));
}

// Queued keys go first, so they come out in the order they were typed. With none queued the device
// is asked directly, which counts as a poll and so resets the count and clock; Esc breaks here as
// it does in poll. An empty result means no key.
std::string Interpreter::takeKey() {
    if (keys_.empty()) {
        sincePoll_ = 0;
        lastPoll_ = screen_.secondsToday();
        std::string key = screen_.pollKey();
        if (key == "\x1b" || (!key.empty() && screen_.keyWasClose())) throw BreakRequested{};
        return key;
    }
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void Interpreter::execute(const Stmt& s) {
    switch (s.kind) {
    case StmtKind::Nothing: return;
    case StmtKind::Assign: assign(s.target, eval(s.a)); return;
    case StmtKind::Print: print(s); return;
    case StmtKind::Dim: dim(s); return;
    case StmtKind::Read: read(s); return;
    case StmtKind::Randomize: randomize(s); return;
    // The error belongs to the statement and is raised when it is reached, so the statements
    // before it still run.
    case StmtKind::Error: throw BasicError{s.aux};
    case StmtKind::Screen:
    case StmtKind::Cls:
    case StmtKind::Color:
    case StmtKind::Pset:
    case StmtKind::Line:
    case StmtKind::Circle:
    case StmtKind::Paint:
    case StmtKind::Get:
    case StmtKind::Put:
    case StmtKind::Locate: graphics(s); return;
    default: controlStep(s); return;
    }
}

// pc_ already points at the following statement, so a case that returns without setting it simply
// goes on there.
void Interpreter::controlStep(const Stmt& s) {
    const auto go = [&](int target) {
        if (target < 0) throw BasicError{kUndefinedLine};
        pc_ = static_cast<std::size_t>(target);
    };
    switch (s.kind) {
    case StmtKind::If: {
        // BASIC tests an IF's condition made single.
        if (singleNumber(s.a) == 0) pc_ = static_cast<std::size_t>(s.jump);
        return;
    }
    case StmtKind::Jump:
        // A target that could not be found fails when the jump is carried out, not when the
        // program starts.
        if (s.aux == kUndefinedLine) throw BasicError{kUndefinedLine};
        go(s.jump);
        return;
    case StmtKind::Gosub:
        if (s.aux == kUndefinedLine) throw BasicError{kUndefinedLine};
        if (gosubs_.size() >= kMostGosubs) throw BasicError{kBasicOutOfMemory};
        // This is the statement after the GOSUB, exactly where RETURN puts pc_ back.
        gosubs_.push_back(static_cast<int>(pc_));
        go(s.jump);
        return;
    case StmtKind::Return:
        if (gosubs_.empty()) throw BasicError{kReturnWithoutGosub};
        pc_ = static_cast<std::size_t>(gosubs_.back());
        gosubs_.pop_back();
        return;
    case StmtKind::For: {
        // The counter is known by its place among the scalars; the loop's frame and NEXT both go
        // by that number.
        const int slot = p_.exprs[s.target].index;
        const BasicType type = p_.scalars[slot].type;
        if (type == BasicType::String) throw BasicError{kTypeMismatch};
        const Value start = convert(eval(s.a), type);
        // BASIC counts only in integers and singles.
        if (type == BasicType::Double) throw BasicError{kTypeMismatch};
        const Value limit = convert(eval(s.b), type);
        const Value step = s.c < 0 ? convert(Value::integer(1), type) : convert(eval(s.c), type);
        if (s.jump < 0) throw BasicError{kForWithoutNext};
        scalars_[slot] = start;
        // Starting a loop again on the same counter replaces its frame, so a program that leaves
        // loops by GOTO and comes back does not fill the stack.
        std::erase_if(fors_, [&](const ForFrame& f) { return f.slot == slot; });
        const ForFrame frame{slot, static_cast<int>(pc_), limit.number, step.number};
        const bool skip = step.number >= 0 ? start.number > limit.number : limit.number > start.number;
        // A loop that does not run still counts once, as its NEXT would, so
        // that FOR I = 5 TO 1 leaves I at 6; with STEP 0 that count never
        // ends it and the body runs.
        if (skip && stepEnds(frame)) {
            pc_ = static_cast<std::size_t>(s.jump);
            return;
        }
        if (fors_.size() >= kMostFors) throw BasicError{kBasicOutOfMemory};
        fors_.push_back(frame);
        return;
    }
    case StmtKind::Next: {
        if (fors_.empty()) throw BasicError{kNextWithoutFor};
        if (s.target >= 0) {
            const int slot = p_.exprs[s.target].index;
            while (!fors_.empty() && fors_.back().slot != slot) fors_.pop_back();
            if (fors_.empty()) throw BasicError{kNextWithoutFor};
        }
        const ForFrame& f = fors_.back();
        // The frame goes when the loop is over; otherwise pc_ returns to the statement after the
        // FOR, which is not evaluated again.
        if (stepEnds(f)) fors_.pop_back();
        else pc_ = static_cast<std::size_t>(f.body);
        return;
    }
    case StmtKind::While: {
        if (number(s.a) == 0) {
            // A missing WEND matters when the condition is false; while it is true the body is
            // simply entered.
            if (s.jump < 0) throw BasicError{kWhileWithoutWend};
            pc_ = static_cast<std::size_t>(s.jump);
        }
        return;
    }
    case StmtKind::Wend:
        if (s.jump < 0) throw BasicError{kWendWithoutWhile};
        pc_ = static_cast<std::size_t>(s.jump);
        return;
    case StmtKind::Do:
        if (s.a >= 0) {
            // The flag is the outcome that leaves the loop: set, it leaves when the condition is
            // true; clear, when it is false.
            if ((number(s.a) != 0) == (s.flag != 0)) pc_ = static_cast<std::size_t>(s.jump);
        }
        return;
    case StmtKind::Loop: {
        if (s.a < 0) {
            pc_ = static_cast<std::size_t>(s.jump);
            return;
        }
        // The reverse of DO's test, since here a match means going on past the loop. With the flag
        // set and a condition of 0 the two differ, so the body is repeated.
        if ((number(s.a) != 0) != (s.flag != 0)) pc_ = static_cast<std::size_t>(s.jump) + 1;
        return;
    }
    // END finishes with Ok, while STOP takes the path of Esc and reports a break in its own line.
    case StmtKind::End: ended_ = true; return;
    case StmtKind::Stop: throw BreakRequested{};
    case StmtKind::Restore: {
        if (!s.flag) {
            // Back to the first item, with no line read yet, so a bad first item is reported
            // without a line number.
            dataNext_ = 0;
            dataLine_ = BasicError::kNoLine;
            return;
        }
        // Finds the first DATA at or after the line: with DATA in 100 and 300, RESTORE 200 reads
        // from 300. A line past the last DATA is undefined.
        const auto at = p_.dataOfLine.lower_bound(s.aux);
        if (s.aux < 0 || at == p_.dataOfLine.end()) {
            if (s.aux < 0 || p_.dataOfLine.empty() || s.aux > p_.dataOfLine.rbegin()->first)
                throw BasicError{kUndefinedLine};
        }
        // Reading starts at line n, so that a bad item there is told in the
        // line before it.
        const auto line = std::lower_bound(p_.lines.begin(), p_.lines.end(), s.aux);
        dataLine_ = line == p_.lines.begin() ? BasicError::kNoLine : *std::prev(line);
        dataNext_ = at == p_.dataOfLine.end() ? p_.data.size() : static_cast<std::size_t>(at->second);
        return;
    }
    default: return;
    }
}

// Adds the step to the counter, as NEXT does: true when the loop is over
// (past the limit; with a step of 0, when the limit is above the counter).
bool Interpreter::stepEnds(const ForFrame& f) {
    Value& v = scalars_[f.slot];
    v = convert(binary(Op::Add, v, Value{v.type, f.step, {}}), v.type);
    return f.step > 0 ? v.number > f.limit : f.limit > v.number;
}

void Interpreter::dim(const Stmt& s) {
    Array& a = arrays_[s.a];
    if (a.dimensioned) throw BasicError{kDuplicateDefinition};
    std::vector<int> low, extent;
    long long count = 1;
    // Bounds come in pairs, low then high, and an omitted low is 0: DIM A(10) has the 11 elements
    // 0 to 10.
    for (std::size_t i = 0; i + 1 < s.args.size(); i += 2) {
        const int lo = s.args[i] < 0 ? 0 : integer(s.args[i]);
        const int hi = integer(s.args[i + 1]);
        if (hi < lo) throw BasicError{kSubscriptOutOfRange};
        low.push_back(lo);
        extent.push_back(hi - lo + 1);
        count *= hi - lo + 1;
        // Checked after each dimension, so that the product is refused before a long list of
        // dimensions could overflow it.
        if (count > (1LL << 31)) throw BasicError{kBasicOutOfMemory};
    }
    allocate(s.a, std::move(low), std::move(extent));
}

void Interpreter::allocate(int array, std::vector<int> low, std::vector<int> extent) {
    Array& a = arrays_[array];
    const BasicType type = p_.arrays[array].type;
    long long count = 1;
    for (int e : extent) count *= e;
    // Charged before the array is touched, so one that does not fit stays undimensioned. An 11 by
    // 11 array of singles costs 484 bytes.
    chargeMemory(count * static_cast<long long>(bytesOf(type)));
    a.dimensioned = true;
    a.low = std::move(low);
    a.extent = std::move(extent);
    // One of the three stores is filled, by type; integers and singles share numbers, which is
    // where getPut finds its picture.
    if (type == BasicType::String) a.texts.assign(static_cast<std::size_t>(count), {});
    else if (type == BasicType::Double) a.doubles.assign(static_cast<std::size_t>(count), {});
    else a.numbers.assign(static_cast<std::size_t>(count), 0.0);
}

void Interpreter::read(const Stmt& s) {
    // Targets are filled one at a time, in order, so READ N, A(N) uses the N just read.
    for (int target : s.targets) {
        if (dataNext_ >= p_.data.size()) throw BasicError{kOutOfData};
        const DataItem& item = p_.data[dataNext_];
        const Expr& x = p_.exprs[target];
        const BasicType type = x.op == Op::Variable ? p_.scalars[x.index].type : p_.arrays[x.index].type;
        // A string variable takes the item's text as it is, quoted or not, even if it looks like a
        // number.
        if (type == BasicType::String) {
            assign(target, Value::string(item.text));
            ++dataNext_;
            dataLine_ = item.line;
            continue;
        }
        // A DATA item that is no number is BASIC's syntax error, told in the
        // line where reading DATA had got to: the last item read.
        const BasicError bad{kSyntaxError, dataLine_};
        // Quotes make an item text, so "12" cannot be read into a numeric variable.
        if (item.quoted) throw bad;
        if (!isNumberText(item.text)) throw bad;
        bool overflow = false;
        Value value = numberOfText(item.text, overflow);
        if (overflow) value = softError(kOverflow, value.number < 0, value.type);
        assign(target, std::move(value));
        ++dataNext_;
        dataLine_ = item.line;
    }
}

}  // namespace tessaro

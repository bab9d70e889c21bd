#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "device/input_event.h"

namespace tessaro {

// One step of a headless key script.
struct ScriptKey {
    std::string key;     // the key string pollKey returns
    bool shift = false;  // Shift is held while the key is handled
};
struct ScriptPointer {
    PointerEvent event;
};
struct ScriptShot {
    std::string path;  // .png: the graphics screen, .txt: the text screen
};
struct ScriptWait {
    double seconds = 0;
};
struct ScriptIdle {
    long polls = 0;
};
using ScriptStep = std::variant<ScriptKey, ScriptPointer, ScriptShot, ScriptWait, ScriptIdle>;

// The farthest a pointer step may lie from the screen's corner, either way.
inline constexpr int kMostPointerCoordinate = 9999;

// The most polls one idle step may stand for.
inline constexpr long kMaxIdlePolls = 10'000'000;

// The steps of a script in four bytes each, so that a script of millions of
// keys stays small: a key is held as its code and Shift, an idle step as its
// count, and pointer steps, shots and waits as places in tables of their own.
class KeyScript {
public:
    // Throws std::invalid_argument for a key string that no key gives (one
    // character, or NUL and a scan code), an idle count past kMaxIdlePolls
    // or a pointer step farther than kMostPointerCoordinate.
    void push_back(const ScriptStep& step);
    ScriptStep operator[](std::size_t i) const;
    std::size_t size() const { return steps_.size(); }
    bool empty() const { return steps_.empty(); }

private:
    std::vector<std::uint32_t> steps_;
    std::vector<PointerEvent> pointerEvents_;
    std::vector<std::string> shotPaths_;
    std::vector<double> waitSeconds_;
};

// A script that cannot be run.
class KeyScriptError : public std::runtime_error {
public:
    // A fault at a place in the script; line and column count from 1.
    KeyScriptError(int line, int column, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what),
          line_(line),
          column_(column) {}
    // A script that cannot be read at all: no place in it (line and column 0).
    explicit KeyScriptError(const std::string& what) : std::runtime_error(what), line_(0), column_(0) {}
    // The same fault, named by the script it is in.
    KeyScriptError(const std::string& scriptName, const KeyScriptError& fault)
        : std::runtime_error(scriptName + ", " + fault.what()), line_(fault.line_), column_(fault.column_) {}
    int line() const { return line_; }
    int column() const { return column_; }

private:
    int line_, column_;
};

// Parses the whole script before anything runs; throws KeyScriptError.
KeyScript parseKeyScript(const std::string& text);

}  // namespace tessaro

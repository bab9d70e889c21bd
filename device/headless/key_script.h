#pragma once

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace tessaro {

// One step of a headless key script.
struct ScriptKey {
    std::string key;     // the key string pollKey returns
    bool shift = false;  // Shift is held while the key is handled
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
using ScriptStep = std::variant<ScriptKey, ScriptShot, ScriptWait, ScriptIdle>;
using KeyScript = std::vector<ScriptStep>;

// The most polls one idle step may stand for.
inline constexpr long kMaxIdlePolls = 10'000'000;

// A script that cannot be run; line and column count from 1.
class KeyScriptError : public std::runtime_error {
public:
    KeyScriptError(int line, int column, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what),
          line_(line), column_(column) {}
    int line() const { return line_; }
    int column() const { return column_; }

private:
    int line_, column_;
};

// Parses the whole script before anything runs; throws KeyScriptError.
KeyScript parseKeyScript(const std::string& text);

}  // namespace tessaro

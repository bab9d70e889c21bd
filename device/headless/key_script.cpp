#include "device/headless/key_script.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

#include "device/ascii.h"
#include "device/keys.h"

namespace tessaro {

namespace {

// Key names, matched regardless of case, and the key strings they stand for.
const std::map<std::string, std::string>& namedKeys() {
    static const std::map<std::string, std::string> keys = [] {
        std::map<std::string, std::string> k{
            {"enter", ordinaryKey(kKeyEnter)}, {"esc", ordinaryKey(kKeyEsc)}, {"tab", ordinaryKey(kKeyTab)},
            {"backspace", ordinaryKey(kKeyBackspace)}, {"space", " "},
            {"up", extendedKey(kScanUp)}, {"down", extendedKey(kScanDown)}, {"left", extendedKey(kScanLeft)}, {"right", extendedKey(kScanRight)},
            {"home", extendedKey(kScanHome)}, {"end", extendedKey(kScanEnd)}, {"pgup", extendedKey(kScanPgUp)}, {"pgdn", extendedKey(kScanPgDn)},
            {"ins", extendedKey(kScanIns)}, {"del", extendedKey(kScanDel)}};
        for (int f = 1; f <= 10; ++f) k["f" + std::to_string(f)] = extendedKey(functionKeyScan(f));
        return k;
    }();
    return keys;
}

std::optional<std::string> keyOf(const std::string& token) {
    const std::string name = asciiLower(token);
    if (auto it = namedKeys().find(name); it != namedKeys().end()) return it->second;
    if (name.size() == 6 && name.compare(0, 5, "ctrl+") == 0 && name[5] >= 'a' && name[5] <= 'z')
        return ordinaryKey(controlKey(asciiUpper(name[5])));
    if (token.size() == 1 && static_cast<unsigned char>(token[0]) >= 32 && static_cast<unsigned char>(token[0]) < 127)
        return token;
    return std::nullopt;
}

// A count of idle polls: digits only, at most kMaxIdlePolls.
std::optional<long> idleCountOf(const std::string& digits) {
    if (digits.empty()) return std::nullopt;
    long n = 0;
    for (char d : digits) {
        if (d < '0' || d > '9') return std::nullopt;
        n = n * 10 + (d - '0');
        if (n > kMaxIdlePolls) return std::nullopt;
    }
    return n;
}

std::optional<ScriptStep> stepOf(const std::string& token, std::string& problem) {
    const std::string name = asciiLower(token);
    if (name.compare(0, 5, "shot:") == 0) {
        const std::string path = token.substr(5);
        if (path.empty() || !(endsWithNoCase(path, ".png") || endsWithNoCase(path, ".txt"))) {
            problem = "shot: needs a path ending in .png or .txt";
            return std::nullopt;
        }
        return ScriptShot{path};
    }
    if (name.compare(0, 5, "wait:") == 0) {
        const std::string number = token.substr(5);
        char* end = nullptr;
        const double seconds = std::strtod(number.c_str(), &end);
        if (number.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0) {
            problem = "wait: needs a number of seconds, 0 or more";
            return std::nullopt;
        }
        return ScriptWait{seconds};
    }
    if (name.compare(0, 5, "idle:") == 0) {
        const auto polls = idleCountOf(token.substr(5));
        if (!polls) {
            problem = "idle: needs a whole number of polls from 0 to " + std::to_string(kMaxIdlePolls);
            return std::nullopt;
        }
        return ScriptIdle{*polls};
    }
    if (name.size() > 6 && name.compare(0, 6, "shift+") == 0) {
        if (auto key = keyOf(token.substr(6))) return ScriptKey{*key, true};
    } else if (auto key = keyOf(token)) {
        return ScriptKey{*key, false};
    }
    problem = "unknown key " + quotedForMessage(token);
    return std::nullopt;
}

}  // namespace

KeyScript parseKeyScript(const std::string& text) {
    KeyScript script;
    int line = 1, column = 1;
    size_t i = 0;
    auto advance = [&] {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
        ++i;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            advance();
        } else if (c == '#') {
            while (i < text.size() && text[i] != '\n') advance();
        } else if (c == '"') {
            const int startLine = line, startColumn = column;
            advance();
            std::string typed;
            while (i < text.size() && text[i] != '"' && text[i] != '\n') {
                typed += text[i];
                advance();
            }
            if (i >= text.size() || text[i] != '"') throw KeyScriptError(startLine, startColumn, "unterminated quote");
            advance();
            for (char t : typed) script.push_back(ScriptKey{std::string(1, t), false});
        } else {
            const int startColumn = column;
            std::string token;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '#') {
                token += text[i];
                advance();
            }
            std::string problem;
            auto step = stepOf(token, problem);
            if (!step) throw KeyScriptError(line, startColumn, problem);
            script.push_back(*step);
        }
    }
    return script;
}

}  // namespace tessaro

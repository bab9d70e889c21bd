/*
 * Turns the text of a key script into a list of steps and gives them back one by one. The parser
 * cuts the text into words and quoted runs, works out the step each word stands for and appends
 * it, and the first word it cannot read ends the parse with an error naming its line and column.
 * Appending packs a step into one 32-bit word, and what does not fit there goes into a side table
 * that the word points into by index. Reading a step reverses this, so the packing and unpacking
 * code must agree on every bit.
 */
#include "device/headless/key_script.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "device/ascii.h"
#include "device/keys.h"

namespace tessaro {

namespace {

// A step word: the kind in the top two bits, what the kind needs below.
constexpr std::uint32_t kKindShift = 30;
constexpr std::uint32_t kPayloadMask = (std::uint32_t{1} << kKindShift) - 1;
// The four kinds use up both kind bits, so a fifth would need another layout. Pointer steps
// therefore share the key kind and are told apart by a payload bit.
enum StepKind : std::uint32_t { kKeyStep, kShotStep, kWaitStep, kIdleStep };
// A key's payload: the character or scan code, and two flags.
constexpr std::uint32_t kExtendedBit = 1u << 8;
constexpr std::uint32_t kShiftBit = 1u << 9;
// A key step with this bit is a pointer step; the rest is its place.
constexpr std::uint32_t kPointerBit = 1u << 29;

// The size is checked before narrowing, since a larger payload would spill into the kind bits.
// Wait step 5 becomes 2 << 30 | 5, which is 0x80000005.
std::uint32_t stepWord(StepKind kind, std::size_t payload) {
    if (payload > kPayloadMask) throw std::length_error("key script too long");
    return (static_cast<std::uint32_t>(kind) << kKindShift) | static_cast<std::uint32_t>(payload);
}

}  // namespace

// For steps kept in a side table the word takes the table's size before the append, which is the
// index the new entry then gets.
void KeyScript::push_back(const ScriptStep& step) {
    if (const auto* key = std::get_if<ScriptKey>(&step)) {
        const std::string& k = key->key;
        std::uint32_t payload = 0;
        if (k.size() == 1) {
            // Through unsigned char, as a negative char would be sign-extended over the flag bits.
            payload = static_cast<unsigned char>(k[0]);
        } else if (k.size() == 2 && k[0] == '\0') {
            payload = static_cast<unsigned char>(k[1]) | kExtendedBit;
        } else {
            throw std::invalid_argument("no key gives this key string");
        }
        // Shift+Up, whose key string is NUL and 'H' (0x48), is stored as 0x48 | 0x100 | 0x200 =
        // 0x348.
        steps_.push_back(stepWord(kKeyStep, payload | (key->shift ? kShiftBit : 0)));
    } else if (const auto* pointer = std::get_if<ScriptPointer>(&step)) {
        const PointerEvent& e = pointer->event;
        if (std::abs(e.x) > kMostPointerCoordinate || std::abs(e.y) > kMostPointerCoordinate)
            throw std::invalid_argument("pointer step out of range");
        // stepWord would not catch this overflow: an index that reaches bit 29 merges with the
        // pointer bit and would silently name an earlier event.
        if (pointerEvents_.size() >= kPointerBit) throw std::length_error("key script too long");
        steps_.push_back(stepWord(kKeyStep, kPointerBit | pointerEvents_.size()));
        pointerEvents_.push_back(e);
    } else if (const auto* shot = std::get_if<ScriptShot>(&step)) {
        steps_.push_back(stepWord(kShotStep, shotPaths_.size()));
        shotPaths_.push_back(shot->path);
    } else if (const auto* wait = std::get_if<ScriptWait>(&step)) {
        steps_.push_back(stepWord(kWaitStep, waitSeconds_.size()));
        waitSeconds_.push_back(wait->seconds);
    } else {
        const long polls = std::get<ScriptIdle>(step).polls;
        if (polls < 0 || polls > kMaxIdlePolls) throw std::invalid_argument("idle count out of range");
        // The count itself is the payload; no side table is involved.
        steps_.push_back(stepWord(kIdleStep, static_cast<std::size_t>(polls)));
    }
}

// The step is rebuilt on each call and returned by value. The side tables are indexed without a
// check, relying on words that only push_back has written.
ScriptStep KeyScript::operator[](std::size_t i) const {
    const std::uint32_t word = steps_.at(i);
    const std::uint32_t payload = word & kPayloadMask;
    switch (static_cast<StepKind>(word >> kKindShift)) {
    case kKeyStep: {
        // Must come before the key is decoded: the word of pointer event 97 would otherwise read
        // as the character "a".
        if (payload & kPointerBit) return ScriptPointer{pointerEvents_[payload & ~kPointerBit]};
        const char code = static_cast<char>(payload & 0xFF);
        // The braces make a two-character string that keeps the leading NUL; the parentheses make
        // one character repeated once.
        ScriptKey key{(payload & kExtendedBit) ? std::string{'\0', code} : std::string(1, code),
                      (payload & kShiftBit) != 0};
        return key;
    }
    case kShotStep: return ScriptShot{shotPaths_[payload]};
    case kWaitStep: return ScriptWait{waitSeconds_[payload]};
    case kIdleStep: break;
    }
    return ScriptIdle{static_cast<long>(payload)};
}

namespace {

// Key names, matched regardless of case, and the key strings they stand for.
const std::map<std::string, std::string, std::less<>>& namedKeys() {
    static const std::map<std::string, std::string, std::less<>> keys = [] {
        std::map<std::string, std::string, std::less<>> k{{"enter", ordinaryKey(kKeyEnter)},
                                                          {"esc", ordinaryKey(kKeyEsc)},
                                                          {"tab", ordinaryKey(kKeyTab)},
                                                          {"backspace", ordinaryKey(kKeyBackspace)},
                                                          {"space", " "},
                                                          {"up", extendedKey(kScanUp)},
                                                          {"down", extendedKey(kScanDown)},
                                                          {"left", extendedKey(kScanLeft)},
                                                          {"right", extendedKey(kScanRight)},
                                                          {"home", extendedKey(kScanHome)},
                                                          {"end", extendedKey(kScanEnd)},
                                                          {"pgup", extendedKey(kScanPgUp)},
                                                          {"pgdn", extendedKey(kScanPgDn)},
                                                          {"ins", extendedKey(kScanIns)},
                                                          {"del", extendedKey(kScanDel)}};
        // Names stop at f10, so a script's "f11" is reported as an unknown key.
        for (int f = 1; f <= 10; ++f) k["f" + std::to_string(f)] = extendedKey(functionKeyScan(f));
        return k;
    }();
    return keys;
}

// The longest key name; a longer token is no key and is not folded.
constexpr std::size_t kLongestKeyName = 9;

// Names are tried first, then Ctrl with a letter, then a single printable ASCII character. The
// last is taken from the token and not from its folded copy, so "A" stays a capital.
std::optional<std::string> keyOf(std::string_view token) {
    if (token.size() > kLongestKeyName) return std::nullopt;
    const std::string name = asciiLower(token);
    if (auto it = namedKeys().find(name); it != namedKeys().end()) return it->second;
    if (name.size() == 6 && name.compare(0, 5, "ctrl+") == 0 && name[5] >= 'a' && name[5] <= 'z')
        return ordinaryKey(controlKey(asciiUpper(name[5])));
    if (token.size() == 1 && static_cast<unsigned char>(token[0]) >= 32 && static_cast<unsigned char>(token[0]) < 127)
        return std::string(token);
    return std::nullopt;
}

// Digits only, standing for at most `most`.
std::optional<long> wholeNumberOf(std::string_view digits, long most) {
    if (digits.empty()) return std::nullopt;
    long n = 0;
    for (char d : digits) {
        if (d < '0' || d > '9') return std::nullopt;
        n = n * 10 + (d - '0');
        // Checked after each digit, so n never grows past most * 10 + 9; that value has to fit in
        // a long.
        if (n > most) return std::nullopt;
    }
    return n;
}

// "X,Y": two whole numbers, each at most kMostPointerCoordinate from 0.
std::optional<std::pair<int, int>> pointOf(std::string_view text) {
    // Takes one optional minus sign and no plus. A lone "-" leaves no digits and is refused.
    const auto number = [](std::string_view digits) -> std::optional<int> {
        const bool negative = !digits.empty() && digits[0] == '-';
        if (negative) digits.remove_prefix(1);
        // No more digits than the farthest place has.
        if (digits.size() > std::to_string(kMostPointerCoordinate).size()) return std::nullopt;
        const auto n = wholeNumberOf(digits, kMostPointerCoordinate);
        if (!n) return std::nullopt;
        return static_cast<int>(negative ? -*n : *n);
    };
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    // Only the first comma divides the text: in "1,2,3" the second part is "2,3", which fails as a
    // number.
    const auto x = number(text.substr(0, comma)), y = number(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return std::pair{*x, *y};
}

struct PointerWord {
    std::string_view prefix;
    PointerAction action;
    PointerButton button;
};
// Prefixes are compared from the start of the word, so "press:" does not match "rightpress:" and
// the order of the entries is free. A move also carries Left, as the field needs some value.
constexpr PointerWord kPointerWords[] = {{"press:", PointerAction::Press, PointerButton::Left},
                                         {"rightpress:", PointerAction::Press, PointerButton::Right},
                                         {"move:", PointerAction::Move, PointerButton::Left},
                                         {"release:", PointerAction::Release, PointerButton::Left},
                                         {"rightrelease:", PointerAction::Release, PointerButton::Right}};

// The modifiers a pointer step may be prefixed with, in any order, each
// once: "Ctrl+Shift+press:X,Y".
struct Modifiers {
    bool shift = false, ctrl = false, alt = false;
};

// Passes repeat until one strips nothing, which is what allows any order. A modifier already held
// is not stripped again, so "shift+shift+press:1,2" keeps "shift+press:1,2", matches no pointer
// word and ends as an unknown key.
std::string_view withoutModifiers(std::string_view token, Modifiers& held) {
    for (bool more = true; more;) {
        more = false;
        for (auto [name, flag] : {std::pair{std::string_view("shift+"), &held.shift},
                                  std::pair{std::string_view("ctrl+"), &held.ctrl},
                                  std::pair{std::string_view("alt+"), &held.alt}}) {
            if (*flag || !startsWithNoCase(token, name)) continue;
            *flag = more = true;
            token.remove_prefix(name.size());
        }
    }
    return token;
}

// An empty result has two meanings: with problem still empty the token is no pointer step and may
// be something else; with problem set it is one with a bad place.
std::optional<ScriptStep> pointerStepOf(std::string_view token, std::string& problem) {
    Modifiers held;
    const std::string_view word = withoutModifiers(token, held);
    for (const PointerWord& w : kPointerWords) {
        if (!startsWithNoCase(word, w.prefix)) continue;
        const auto point = pointOf(word.substr(w.prefix.size()));
        if (!point) {
            problem = std::string(w.prefix) + " needs a place X,Y, each a whole number from -" +
                      std::to_string(kMostPointerCoordinate) + " to " + std::to_string(kMostPointerCoordinate);
            return std::nullopt;
        }
        return ScriptPointer{{w.action, w.button, point->first, point->second, held.shift, held.ctrl, held.alt}};
    }
    return std::nullopt;
}

// The caller passes an empty problem, since its content after the pointer attempt decides whether
// to go on. Each empty result leaves a message in it.
std::optional<ScriptStep> stepOf(std::string_view token, std::string& problem) {
    if (auto pointer = pointerStepOf(token, problem)) return pointer;
    if (!problem.empty()) return std::nullopt;
    if (startsWithNoCase(token, "shot:")) {
        const std::string path(token.substr(5));
        if (path.empty() || !(endsWithNoCase(path, ".png") || endsWithNoCase(path, ".txt"))) {
            problem = "shot: needs a path ending in .png or .txt";
            return std::nullopt;
        }
        return ScriptShot{path};
    }
    if (startsWithNoCase(token, "wait:")) {
        const std::string number(token.substr(5));
        char* end = nullptr;
        const double seconds = std::strtod(number.c_str(), &end);
        // strtod reads nothing from an empty string and leaves end on its terminator, hence the
        // separate test. The test of *end refuses "5s", and isfinite refuses the "inf" and "nan"
        // that strtod accepts.
        if (number.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0) {
            problem = "wait: needs a number of seconds, 0 or more";
            return std::nullopt;
        }
        return ScriptWait{seconds};
    }
    if (startsWithNoCase(token, "idle:")) {
        const auto polls = wholeNumberOf(token.substr(5), kMaxIdlePolls);
        if (!polls) {
            problem = "idle: needs a whole number of polls from 0 to " + std::to_string(kMaxIdlePolls);
            return std::nullopt;
        }
        return ScriptIdle{*polls};
    }
    // Shift is only recorded beside the key, so "Shift+a" gives "a" with shift held, not "A".
    if (token.size() > 6 && startsWithNoCase(token, "shift+")) {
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
    // The scan position moves only here, which keeps line and column in step with it. Columns
    // count bytes, so a tab is one column.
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
            // Kept so that an unterminated quote is reported where it opens, not at the line end
            // where the search stops.
            const int startLine = line, startColumn = column;
            advance();
            const size_t start = i;
            while (i < text.size() && text[i] != '"' && text[i] != '\n') advance();
            if (i >= text.size() || text[i] != '"') throw KeyScriptError(startLine, startColumn, "unterminated quote");
            // Each byte becomes a key without shift, capitals included. There are no escapes, and
            // spaces and # are plain keys here.
            for (size_t t = start; t < i; ++t) script.push_back(ScriptKey{std::string(1, text[t]), false});
            advance();
        } else {
            const int startColumn = column;
            const size_t start = i;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '#') advance();
            std::string problem;
            auto step = stepOf(std::string_view(text).substr(start, i - start), problem);
            // A word holds no newline, so line is still the one it began on; only the column had
            // to be saved.
            if (!step) throw KeyScriptError(line, startColumn, problem);
            script.push_back(*step);
        }
    }
    return script;
}

}  // namespace tessaro
